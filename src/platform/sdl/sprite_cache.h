#pragma once
// The registered pictures (resources.h) as premultiplied sprites, made on first use and kept for
// the run, and their copies resampled to the sizes they are drawn at.
//
// A picture drawn at the same pixel size in two frames running gets a copy resampled to that
// size (filtered for the scale), so a still sprite is a plain blit at whole pixels; the first
// size a picture (or a nine-slice piece of it) is ever drawn at is resampled at once (a new
// screen shows many pictures for the first time). Sizes that change every frame (a tween on the scale) are drawn stretched
// from the original, and so is a small picture blown up to a large one (more than four times and
// more than 2 MB) unless it is opaque. Resampled copies unused for a while, or beyond the budget, are dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/sdl/raster.h"

namespace platform::sdl {

class SpriteCache {
 public:
  // The picture's sprite; nullptr when no picture has that path (looked up once).
  const Sprite* Get(const std::string& path);
  // The best sprite for drawing `source` at w x h pixels: the resampled copy when ready (or the
  // size held since the last frame), else `source` itself.
  const Sprite* ForSize(const Sprite* source, int w, int h);
  // The same for a part of the source drawn at w x h (nine-slice pieces).
  const Sprite* ForSize(const Sprite* source, const IRect& part, int w, int h);

  // `sprite` with `tint` multiplied into its pixels, to be drawn untinted (the same pixels as
  // drawing `sprite` tinted; opaque parts become plain copies). Made when the same pair is
  // asked for in two frames running and the sprite is at most kMaxTintedPixels; until then
  // nullptr.
  const Sprite* Tinted(const Sprite* sprite, Tint tint);

  // A picture that looks the same turned by 360 / folds degrees (rays, a star), drawn w x h
  // (`source` resampled to that size) turned by `degrees` clockwise about its centre, the centre
  // at the fraction (fx, fy) of a pixel: a copy turned to the nearest of kTurnSteps angles over
  // that period, cropped to its visible pixels, which a plain blit draws. `x`, `y`: its top-left
  // corner from the centre's whole pixel. nullptr beyond kMaxTurnedSide or kTurnedBudgetBytes.
  struct Turned {
    std::unique_ptr<Sprite> sprite;
    int x = 0, y = 0;
    int64_t lastUsed = 0;
  };
  const Turned* TurnedCopy(const Sprite* source, float w, float h, float degrees, int folds, float fx, float fy);

  // Frame bookkeeping: drops copies unused for kKeepFrames frames, keeps the total in budget.
  void EndFrame();
  // A new screen: the copies it does not draw go before it makes copies of its own (so the two
  // screens' copies are not held at once), or at the end of its first frame.
  void DropWhatTheNextFrameDoesNotUse() { dropUnused_ = true; }
  // Forgets the copies made from `source` (it is going away).
  void Forget(const Sprite* source);

  size_t resampledBytes() const { return resampledBytes_; }
  size_t resampledCount() const { return sized_.size(); }
  size_t pictureCount() const { return pictures_.size(); }
  size_t tintedCount() const { return tinted_.size(); }
  size_t turnedCount() const { return turned_.size(); }
  void SetResampling(bool on) { resampling_ = on; }

  static constexpr int64_t kKeepFrames = 180;
  static constexpr size_t kBudgetBytes = size_t{48} << 20;
  static constexpr int kMaxSide = 4096;
  // No copy larger than kLargeCopyBytes that enlarges its source more than kMaxEnlargement times.
  static constexpr size_t kLargeCopyBytes = size_t{2} << 20;
  static constexpr int kMaxEnlargement = 4;
  static constexpr int kMaxTintedPixels = 256 * 256;
  static constexpr size_t kTintedBudgetBytes = size_t{8} << 20;
  // 24 turned copies of the 260-pixel rays behind the level-complete box take 6.6 MB.
  static constexpr int kTurnSteps = 24;
  static constexpr int kMaxTurnedSide = 300;
  static constexpr size_t kTurnedBudgetBytes = size_t{8} << 20;

 private:
  struct Key {
    const Sprite* source;
    int px, py, pw, ph;  // part
    int w, h;
    bool operator==(const Key& o) const {
      return source == o.source && px == o.px && py == o.py && pw == o.pw && ph == o.ph && w == o.w && h == o.h;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      size_t h = std::hash<const void*>()(k.source);
      for (int v : {k.px, k.py, k.pw, k.ph, k.w, k.h}) h = h * 1000003u ^ static_cast<size_t>(v);
      return h;
    }
  };
  struct Sized {
    std::unique_ptr<Sprite> sprite;
    int64_t lastUsed = 0;
  };

  std::unordered_map<std::string, std::unique_ptr<Sprite>> pictures_;  // null: missing
  std::unordered_map<Key, Sized, KeyHash> sized_;
  std::unordered_map<Key, int64_t, KeyHash> requests_;  // frame of the last request
  struct PartKey {
    const Sprite* source;
    int x, y, w, h;
    bool operator==(const PartKey& o) const { return source == o.source && x == o.x && y == o.y && w == o.w && h == o.h; }
  };
  struct PartHash {
    size_t operator()(const PartKey& k) const {
      size_t h = std::hash<const void*>()(k.source);
      for (int v : {k.x, k.y, k.w, k.h}) h = h * 1000003u ^ static_cast<size_t>(v);
      return h;
    }
  };
  std::unordered_set<PartKey, PartHash> resampledParts_;     // resampled at some size already
  std::unordered_map<PartKey, bool, PartHash> opaqueParts_;  // every pixel of the part opaque
  bool OpaquePart(const Sprite* source, const IRect& part);
  struct TintKey {
    uint64_t serial;  // of the sprite tinted (a dropped copy's entries just age out)
    uint16_t r, g, b, a;
    bool operator==(const TintKey& o) const { return serial == o.serial && r == o.r && g == o.g && b == o.b && a == o.a; }
  };
  struct TintHash {
    size_t operator()(const TintKey& k) const {
      uint64_t h = k.serial * 0x9e3779b97f4a7c15ull;
      for (uint16_t v : {k.r, k.g, k.b, k.a}) h = (h ^ v) * 1099511628211ull;
      return static_cast<size_t>(h);
    }
  };
  std::unordered_map<TintKey, Sized, TintHash> tinted_;
  std::unordered_map<TintKey, int64_t, TintHash> tintRequests_;  // frame of the last request
  struct TurnKey {
    uint64_t serial;  // of the source (a dropped copy's entries just age out)
    int w, h;         // drawn size, 1/16 pixel
    int fx, fy;       // the centre's fraction of a pixel, 1/64
    int folds, step;
    bool operator==(const TurnKey& o) const {
      return serial == o.serial && w == o.w && h == o.h && fx == o.fx && fy == o.fy && folds == o.folds && step == o.step;
    }
  };
  struct TurnHash {
    size_t operator()(const TurnKey& k) const {
      uint64_t h = k.serial * 0x9e3779b97f4a7c15ull;
      for (int v : {k.w, k.h, k.fx, k.fy, k.folds, k.step}) h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
      return static_cast<size_t>(h);
    }
  };
  std::unordered_map<TurnKey, Turned, TurnHash> turned_;
  size_t turnedBytes_ = 0;
  size_t tintedBytes_ = 0;
  size_t resampledBytes_ = 0;
  int64_t frame_ = 1;
  bool resampling_ = true;
  bool dropUnused_ = false;
  void DropUnused();  // the copies not yet used in this frame
};

}  // namespace platform::sdl
