#include "content/art.h"

#include <unordered_map>

#include "content/art_raster.h"

namespace content {

ArtImage BackgroundThumbnail(const ArtImage& background) {
  return raster::Resize(background, paths::kBackgroundThumbWidth, paths::kBackgroundThumbHeight);
}

ArtMap GenerateArt(const ArtOptions& options) {
  ArtMap out;
  if (options.skins) {
    AddSkins(out);
    AddSymbols(out);
  }
  if (options.backgrounds) {
    for (int i = 0; i < 18; ++i) {
      ArtImage bg = GenerateBackground(i);
      out[paths::BackgroundThumbnail(i)] = BackgroundThumbnail(bg);
      out[paths::Background(i)] = std::move(bg);
    }
  }
  if (options.sprites) AddSprites(out);
  return out;
}

struct ArtLibrary::State {
  enum class Kind { SkinShape, SkinDetail, SkinThumb, Symbol, Background, BackgroundThumb, Sprite };
  struct Source {
    Kind kind = Kind::Sprite;
    int index = 0;
  };
  // Filled by the constructor and only read afterwards; `drawn` is the part that grows.
  std::unordered_map<std::string, Source> sources;
  ArtMap drawn;

  ArtImage Draw(const Source& s) {
    switch (s.kind) {
      case Kind::SkinShape: return SkinShapeImage(static_cast<ShapeType>(s.index));
      case Kind::SkinDetail: return SkinDetailImage(static_cast<ShapeType>(s.index));
      case Kind::SkinThumb: return SkinThumbnailImage(static_cast<ShapeType>(s.index));
      case Kind::Symbol: return SymbolImage(s.index);
      case Kind::Background: return GenerateBackground(s.index);
      case Kind::BackgroundThumb: {
        // The thumbnail comes from the full picture; keep that too, it is likely wanted next.
        auto it = drawn.find(paths::Background(s.index));
        if (it == drawn.end()) it = drawn.emplace(paths::Background(s.index), GenerateBackground(s.index)).first;
        return BackgroundThumbnail(it->second);
      }
      case Kind::Sprite: return SpriteMakers()[static_cast<size_t>(s.index)].make();
    }
    return {};
  }
};

ArtLibrary::ArtLibrary() : state_(std::make_unique<State>()) {
  auto& src = state_->sources;
  for (int v = 0; v < kShapeTypeCount; ++v) {
    const auto type = static_cast<ShapeType>(v);
    src[paths::SkinShape(type)] = {State::Kind::SkinShape, v};
    src[paths::SkinDetail(type)] = {State::Kind::SkinDetail, v};
    src[paths::BallThumbnail(type)] = {State::Kind::SkinThumb, v};
  }
  for (int c = 0; c < kColorCount; ++c) src[paths::Symbol(static_cast<ColorCode>(c))] = {State::Kind::Symbol, c};
  for (int i = 0; i < 18; ++i) {
    src[paths::Background(i)] = {State::Kind::Background, i};
    src[paths::BackgroundThumbnail(i)] = {State::Kind::BackgroundThumb, i};
  }
  const auto& makers = SpriteMakers();
  for (size_t i = 0; i < makers.size(); ++i) src[std::string(makers[i].path)] = {State::Kind::Sprite, static_cast<int>(i)};
}

ArtLibrary::~ArtLibrary() = default;

const ArtImage* ArtLibrary::Find(std::string_view path) {
  if (auto it = state_->drawn.find(path); it != state_->drawn.end()) return &it->second;
  auto src = state_->sources.find(std::string(path));
  if (src == state_->sources.end()) return nullptr;
  ArtImage img = state_->Draw(src->second);
  // Map entries do not move when others are added, so pointers returned earlier stay valid while
  // the library lives.
  return &state_->drawn.emplace(std::string(path), std::move(img)).first->second;
}

ArtImage ArtLibrary::Take(std::string_view path) {
  if (auto it = state_->drawn.find(path); it != state_->drawn.end()) {
    ArtImage image = std::move(it->second);
    state_->drawn.erase(it);
    return image;
  }
  auto src = state_->sources.find(std::string(path));
  return src == state_->sources.end() ? ArtImage{} : state_->Draw(src->second);
}

bool ArtLibrary::Knows(std::string_view path) const { return state_->sources.count(std::string(path)) != 0; }

void ArtLibrary::Prepare(const std::vector<std::string>& paths) {
  for (const std::string& p : paths) Find(p);
}

size_t ArtLibrary::DrawnCount() const { return state_->drawn.size(); }

}  // namespace content
