#include "platform/sdl/sprite_cache.h"

#include "platform/resources.h"

namespace platform::sdl {

const Sprite* SpriteCache::Get(const std::string& path) {
  auto it = pictures_.find(path);
  if (it == pictures_.end()) {
    std::unique_ptr<Sprite> sprite;
    if (std::shared_ptr<const Picture> picture = LoadPicture(path)) {  // a miss logs once: remembered below
      sprite = std::make_unique<Sprite>(MakeSprite(*picture));
      if (sprite->pixels.empty()) sprite.reset();
    }
    it = pictures_.emplace(path, std::move(sprite)).first;
  }
  return it->second.get();
}

const Sprite* SpriteCache::ForSize(const Sprite* source, int w, int h) {
  if (source == nullptr) return nullptr;
  return ForSize(source, IRect{0, 0, source->width, source->height}, w, h);
}

const Sprite* SpriteCache::ForSize(const Sprite* source, const IRect& part, int w, int h) {
  if (source == nullptr || !resampling_) return source;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return source;
  // A small soft picture blown up past kMaxEnlargement (a glow, rays under a title) is drawn
  // stretched from itself: a copy would hold megabytes and look the same.
  const size_t copyBytes = static_cast<size_t>(w) * static_cast<size_t>(h) * sizeof(uint32_t);
  if (copyBytes > kLargeCopyBytes && w > part.w * kMaxEnlargement && h > part.h * kMaxEnlargement) return source;
  if (part.x == 0 && part.y == 0 && part.w == source->width && part.h == source->height && w == source->width &&
      h == source->height) {
    return source;
  }
  const Key key{source, part.x, part.y, part.w, part.h, w, h};
  if (auto it = sized_.find(key); it != sized_.end()) {
    it->second.lastUsed = frame_;
    return it->second.sprite.get();
  }
  // The first size a picture is drawn at is made at once (a new screen: everything is new);
  // another size must be held for two frames running.
  const bool firstSize = resampledParts_.insert(PartKey{source, part.x, part.y, part.w, part.h}).second;
  if (!firstSize) {
    auto request = requests_.find(key);
    if (request == requests_.end()) {
      requests_.emplace(key, frame_);
      return source;
    }
    if (request->second != frame_ - 1) {
      request->second = frame_;
      return source;
    }
    requests_.erase(request);
  }
  auto sprite = std::make_unique<Sprite>(ResampleSprite(*source, part, w, h));
  if (sprite->pixels.empty()) return source;
  resampledBytes_ += sprite->bytes();
  Sized s;
  s.lastUsed = frame_;
  s.sprite = std::move(sprite);
  return sized_.emplace(key, std::move(s)).first->second.sprite.get();
}

const Sprite* SpriteCache::Tinted(const Sprite* sprite, Tint tint) {
  if (sprite == nullptr || tint.identity() || tint.invisible() || sprite->pixels.empty() ||
      sprite->width * sprite->height > kMaxTintedPixels) {
    return nullptr;
  }
  const TintKey key{sprite->serial, tint.r, tint.g, tint.b, tint.a};
  if (auto it = tinted_.find(key); it != tinted_.end()) {
    it->second.lastUsed = frame_;
    return it->second.sprite.get();
  }
  // A tint that changes every frame (a fade) is drawn as it is.
  auto request = tintRequests_.find(key);
  if (request == tintRequests_.end()) {
    tintRequests_.emplace(key, frame_);
    return nullptr;
  }
  if (request->second != frame_ - 1) {
    request->second = frame_;
    return nullptr;
  }
  tintRequests_.erase(request);
  Sized s;
  s.lastUsed = frame_;
  s.sprite = std::make_unique<Sprite>(TintSprite(*sprite, tint));
  tintedBytes_ += s.sprite->bytes();
  return tinted_.emplace(key, std::move(s)).first->second.sprite.get();
}

void SpriteCache::EndFrame() {
  ++frame_;
  for (auto it = tintRequests_.begin(); it != tintRequests_.end();) {
    it = it->second < frame_ - 1 ? tintRequests_.erase(it) : std::next(it);
  }
  for (auto it = tinted_.begin(); it != tinted_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames || tintedBytes_ > kTintedBudgetBytes) {
      tintedBytes_ -= it->second.sprite->bytes();
      it = tinted_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = requests_.begin(); it != requests_.end();) {
    it = it->second < frame_ - 1 ? requests_.erase(it) : std::next(it);
  }
  auto drop = [this](auto it) {
    resampledBytes_ -= it->second.sprite->bytes();
    return sized_.erase(it);
  };
  for (auto it = sized_.begin(); it != sized_.end();) {
    it = frame_ - it->second.lastUsed > kKeepFrames ? drop(it) : std::next(it);
  }
  while (resampledBytes_ > kBudgetBytes && !sized_.empty()) {
    auto oldest = sized_.begin();
    for (auto it = sized_.begin(); it != sized_.end(); ++it) {
      if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    }
    drop(oldest);
  }
}

void SpriteCache::Forget(const Sprite* source) {
  for (auto it = resampledParts_.begin(); it != resampledParts_.end();) {
    it = it->source == source ? resampledParts_.erase(it) : std::next(it);
  }
  for (auto it = sized_.begin(); it != sized_.end();) {
    if (it->first.source == source) {
      resampledBytes_ -= it->second.sprite->bytes();
      it = sized_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = requests_.begin(); it != requests_.end();) {
    it = it->first.source == source ? requests_.erase(it) : std::next(it);
  }
}

}  // namespace platform::sdl
