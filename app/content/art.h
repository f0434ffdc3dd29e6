#pragma once
// The game's pictures, drawn by code: ball skins, backgrounds, board pieces, reward pictures,
// icons, buttons and panels. Paths are listed in art_paths.h.
//
// GenerateArt() draws everything at once (tools, tests). A front end that wants a quick start
// uses ArtLibrary instead, which draws each picture on its first request.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/color_code.h"
#include "content/art_image.h"
#include "content/art_palette.h"
#include "content/art_paths.h"

namespace content {

using ArtMap = std::map<std::string, ArtImage, std::less<>>;

struct ArtOptions {
  bool skins = true;        // SpriteTypes/* and BallsThumbnails/*
  bool backgrounds = true;  // Backgrounds/* and BackGroundThumbnails/*
  bool sprites = true;      // Sprites/* and GDPR/*
};

// Every picture, by resource path.
ArtMap GenerateArt(const ArtOptions& options = {});

// Pictures on demand. Not thread-safe: use it from one thread (the main loop).
class ArtLibrary {
 public:
  ArtLibrary();
  ~ArtLibrary();
  ArtLibrary(const ArtLibrary&) = delete;
  ArtLibrary& operator=(const ArtLibrary&) = delete;

  // The picture, drawn now if it was not yet; nullptr for a path no generator makes.
  const ArtImage* Find(std::string_view path);
  // The same picture handed over, not kept (an empty image for a path no generator makes).
  ArtImage Take(std::string_view path);
  bool Knows(std::string_view path) const;
  // Draws the listed pictures now (e.g. those of the first screen).
  void Prepare(const std::vector<std::string>& paths);
  size_t DrawnCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The pieces.
ArtImage SkinShapeImage(ShapeType type);          // greyscale body
ArtImage SkinDetailImage(ShapeType type);         // pattern and gloss
ArtImage SkinThumbnailImage(ShapeType type);      // coloured preview
ArtImage SymbolImage(int colour);                 // the colour's mark, kSkinSize square
ArtImage GenerateBackground(int backgroundType);  // 0..17, kBackgroundWidth x kBackgroundHeight, opaque
ArtImage BackgroundThumbnail(const ArtImage& background);
void AddSkins(ArtMap& out);
void AddSymbols(ArtMap& out);
void AddSprites(ArtMap& out);

struct SpriteMaker {
  std::string_view path;
  ArtImage (*make)();
};
const std::vector<SpriteMaker>& SpriteMakers();

}  // namespace content
