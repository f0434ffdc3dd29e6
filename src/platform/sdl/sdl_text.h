#pragma once
// Texts with SDL2_ttf: the DejaVu fonts (regular and bold) opened per pixel size, and a cache of
// rendered texts as sprites. Texts are rendered white and tinted when drawn, so a fade or a
// colour change does not render again. Entries unused for a while are dropped.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/raster.h"

// SDL and SDL_ttf types, kept out of the users of this header.
struct SDL_Surface;
struct _TTF_Font;

namespace platform::sdl {

// Finds a font file: $TUBESORT_FONT_DIR, fontconfig's DejaVu Sans, the usual DejaVu folders,
// then fontconfig's sans-serif face. Empty when none is found.
std::string FindFontFile(bool bold);

enum class TextAlign { Left, Center, Right };

class TextCache {
 public:
  struct Rendered {
    Sprite sprite;      // white, premultiplied
    int pixelSize = 0;  // the font size it was rendered at (after shrinking to fit)
  };

  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Whether a font could be opened (else texts are not drawn; logged once).
  bool available() const { return !regularPath_.empty(); }

  // The texture of `text` at `pixelSize`. With a box (maxWidth / maxHeight > 0) a text wider
  // than the box wraps at its width, and a text that still does not fit is rendered smaller
  // (down to 55 % of the size). nullptr for an empty text or when no font is available.
  const Rendered* Get(const std::string& text, int pixelSize, bool bold, TextAlign align, int maxWidth, int maxHeight);

  // Drops texts unused for kKeepFrames frames; after DropWhatThisFrameDoesNotUse, also those
  // this frame did not draw (a new screen).
  void EndFrame();
  void DropWhatThisFrameDoesNotUse() { dropUnused_ = true; }
  size_t size() const { return entries_.size(); }

  static constexpr int64_t kKeepFrames = 120;

 private:
  struct Key {
    std::string text;
    int pixelSize;
    int maxWidth;
    int maxHeight;
    bool bold;
    TextAlign align;
    bool operator==(const Key& o) const {
      return pixelSize == o.pixelSize && maxWidth == o.maxWidth && maxHeight == o.maxHeight && bold == o.bold &&
             align == o.align && text == o.text;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<std::string>()(k.text) ^ (static_cast<size_t>(k.pixelSize) << 1) ^ (static_cast<size_t>(k.maxWidth) << 9) ^
             (static_cast<size_t>(k.maxHeight) << 21) ^ (k.bold ? 0x9e3779b9u : 0u) ^ (static_cast<size_t>(k.align) << 30);
    }
  };
  struct Entry {
    std::unique_ptr<Rendered> rendered;  // null: nothing to draw
    int64_t lastUsed = 0;
  };

  // The cache (text_cache.cpp): the entry of `key`, marked used this frame, or nullptr; and a
  // new entry of white premultiplied pixels (none when the size is empty).
  Entry* Find(const Key& key);
  const Rendered* Store(Key key, int width, int height, std::vector<uint32_t> pixels, int pixelSize);

  _TTF_Font* Font(int pixelSize, bool bold);
  SDL_Surface* Render(const std::string& text, int pixelSize, bool bold, TextAlign align, int wrapWidth);

  std::string regularPath_;
  std::string boldPath_;
  // One font a face, set to the size each text asks for: a face opened once holds its tables
  // once (a font opened per size holds them per size).
  struct Face {
    _TTF_Font* font = nullptr;
    int size = 0;
    bool tried = false;
  };
  Face faces_[2];  // regular, bold
  std::unordered_map<Key, Entry, KeyHash> entries_;
  int64_t frame_ = 1;
  bool ttfReady_ = false;
  bool dropUnused_ = false;
};

}  // namespace platform::sdl
