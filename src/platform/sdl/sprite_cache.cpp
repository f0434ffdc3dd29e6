#include "platform/sdl/sprite_cache.h"

#include <algorithm>
#include <cmath>

#include "platform/resources.h"

namespace platform::sdl {

const Sprite* SpriteCache::Get(const std::string& path) {
  auto it = pictures_.find(path);
  if (it == pictures_.end()) {
    std::unique_ptr<Sprite> sprite;
    if (std::shared_ptr<const Picture> picture = LoadPicture(path)) {  // a miss logs once: remembered below
      sprite = std::make_unique<Sprite>(MakeSprite(*picture));
      // A picture without pixels is stored as null too, so callers get nullptr for it just as for
      // an unknown path.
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
  // stretched from itself: a copy would hold megabytes and look the same. An opaque one (the
  // middle of a panel) gets its copy: drawn over and over under what moves on the panel, a
  // plain copy of pixels costs a fraction of stretching, and hides what lies under it.
  const size_t copyBytes = static_cast<size_t>(w) * static_cast<size_t>(h) * sizeof(uint32_t);
  if (copyBytes > kLargeCopyBytes && w > part.w * kMaxEnlargement && h > part.h * kMaxEnlargement && !OpaquePart(source, part)) {
    return source;
  }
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
  if (dropUnused_) DropUnused();
  auto sprite = std::make_unique<Sprite>(ResampleSprite(*source, part, w, h));
  if (sprite->pixels.empty()) return source;
  resampledBytes_ += sprite->bytes();
  Sized s;
  s.lastUsed = frame_;
  s.sprite = std::move(sprite);
  return sized_.emplace(key, std::move(s)).first->second.sprite.get();
}

bool SpriteCache::OpaquePart(const Sprite* source, const IRect& part) {
  const PartKey key{source, part.x, part.y, part.w, part.h};
  if (auto it = opaqueParts_.find(key); it != opaqueParts_.end()) return it->second;
  bool opaque = true;
  for (int y = part.y; opaque && !source->opaque && y < part.y + part.h; ++y) {
    const uint32_t* row = source->row(y);
    opaque = std::all_of(row + part.x, row + part.x + part.w, [](uint32_t p) { return (p >> 24) == 0xff; });
  }
  return opaqueParts_.emplace(key, opaque).first->second;
}

const Sprite* SpriteCache::Tinted(const Sprite* sprite, Tint tint) {
  if (sprite == nullptr || tint.identity() || tint.invisible() || sprite->pixels.empty() ||
      sprite->width * sprite->height > kMaxTintedPixels) {
    return nullptr;
  }
  // Keyed by serial, not address: the sprite may be a resampled copy that EndFrame frees, and its
  // address could be reused.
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

const SpriteCache::Turned* SpriteCache::TurnedCopy(const Sprite* source, float w, float h, float degrees, int folds, float fx,
                                                   float fy) {
  if (source == nullptr || source->pixels.empty() || folds < 1 || w <= 0 || h <= 0 || w > kMaxTurnedSide || h > kMaxTurnedSide) {
    return nullptr;
  }
  const float period = 360.0f / static_cast<float>(folds);
  float a = std::fmod(degrees, period);
  if (a < 0) a += period;
  const int step = static_cast<int>(std::lround(a / period * kTurnSteps)) % kTurnSteps;
  const TurnKey key{source->serial,
                    static_cast<int>(std::lround(w * 16)),
                    static_cast<int>(std::lround(h * 16)),
                    static_cast<int>(std::lround(fx * 64)),
                    static_cast<int>(std::lround(fy * 64)),
                    folds,
                    step};
  if (auto it = turned_.find(key); it != turned_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  // Turned into a clear square about its centre (as the turned blit would draw it there),
  // then cut to the pixels it covers.
  const int side = static_cast<int>(std::ceil(std::hypot(w, h))) + 4, half = side / 2;
  if (turnedBytes_ + static_cast<size_t>(side) * static_cast<size_t>(side) * 4 > kTurnedBudgetBytes) return nullptr;
  std::vector<uint32_t> square(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
  const Frame frame{square.data(), side, side, side};
  Placement at;
  at.x = static_cast<float>(half) + fx - w * 0.5f;
  at.y = static_cast<float>(half) + fy - h * 0.5f;
  at.w = w;
  at.h = h;
  at.degrees = static_cast<float>(step) * period / kTurnSteps;
  at.pivotX = w * 0.5f;
  at.pivotY = h * 0.5f;
  BlitTransformed(frame, *source, IRect{0, 0, source->width, source->height}, at, Tint{}, frame.bounds());
  int x0 = side, y0 = side, x1 = -1, y1 = -1;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (square[static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) x0 = y0 = x1 = y1 = 0;  // nothing shows: one clear pixel
  const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
  std::vector<uint32_t> cut(static_cast<size_t>(cw) * static_cast<size_t>(ch));
  for (int y = 0; y < ch; ++y) {
    const uint32_t* from = &square[static_cast<size_t>(y0 + y) * static_cast<size_t>(side) + static_cast<size_t>(x0)];
    std::copy(from, from + cw, &cut[static_cast<size_t>(y) * static_cast<size_t>(cw)]);
  }
  Turned t;
  t.sprite = std::make_unique<Sprite>(MakeSprite(cw, ch, std::move(cut)));
  t.x = x0 - half;
  t.y = y0 - half;
  t.lastUsed = frame_;
  turnedBytes_ += t.sprite->bytes();
  return &turned_.emplace(key, std::move(t)).first->second;
}

void SpriteCache::DropUnused() {
  dropUnused_ = false;
  for (auto it = sized_.begin(); it != sized_.end();) {
    if (it->second.lastUsed == frame_) {
      ++it;
      continue;
    }
    // Made at once again when it comes back (a new screen shows it at its first size).
    resampledParts_.erase(PartKey{it->first.source, it->first.px, it->first.py, it->first.pw, it->first.ph});
    resampledBytes_ -= it->second.sprite->bytes();
    it = sized_.erase(it);
  }
  for (auto it = tinted_.begin(); it != tinted_.end();) {
    if (it->second.lastUsed == frame_) {
      ++it;
      continue;
    }
    tintedBytes_ -= it->second.sprite->bytes();
    it = tinted_.erase(it);
  }
}

void SpriteCache::EndFrame() {
  if (dropUnused_) DropUnused();
  ++frame_;
  for (auto it = turned_.begin(); it != turned_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      turnedBytes_ -= it->second.sprite->bytes();
      it = turned_.erase(it);
    } else {
      ++it;
    }
  }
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
  for (auto it = opaqueParts_.begin(); it != opaqueParts_.end();) {
    it = it->first.source == source ? opaqueParts_.erase(it) : std::next(it);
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
