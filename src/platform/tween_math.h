#pragma once
// Pure tween math: easing curves, loop timing, and a small tween value type. No engine here;
// the tween system (tween.h) drives these from the frame clock.
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/math.h"

namespace platform {

// Easing curves. Each maps progress in [0, 1] to eased progress, exactly 0 at 0 and 1 at 1;
// the back and elastic curves overshoot in between.
enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  OutQuint,
  OutBounce,
  InBack,
  OutBack,
  InOutBack,
  InOutSine,
  OutCirc,
  OutElastic,
};
// The curve a tween gets unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);
const char* EaseName(Ease ease);

enum class LoopType : uint8_t {
  Restart,  // every repetition runs from the start value to the end value
  Yoyo,     // repetitions alternate forwards and backwards
};

// A tween that has at most this much left to run counts as complete, so that a duration is
// met on the expected tick despite float frame steps (e.g. 3 x 0.1 s against 0.3 s).
inline constexpr double kTweenTimeEpsilon = 1e-6;

// Where a tween stands after `elapsed` seconds (delay included).
struct TweenSample {
  bool started = false;   // the delay is over
  bool finished = false;  // every repetition has run (never for endless loops)
  int loop = 0;           // index of the repetition in progress (or the last one when finished)
  float progress = 0;     // eased progress of the value: 0 = start value, 1 = end value
};

struct TweenTiming {
  float duration = 0;
  float delay = 0;
  int loops = 1;  // repetitions; -1 repeats forever
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;

  bool Endless() const { return loops < 0; }
  // Delay plus every repetition; infinity for endless loops.
  double TotalLength() const {
    if (Endless()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * static_cast<double>(loops < 1 ? 1 : loops);
  }
  TweenSample At(double elapsed) const;
  // The eased progress when the last repetition ends (0 after an even number of yoyo runs).
  float EndProgress() const;
};

inline float Interpolate(float a, float b, float p) { return a + (b - a) * p; }
inline Vec3 Interpolate(Vec3 a, Vec3 b, float p) {
  return {Interpolate(a.x, b.x, p), Interpolate(a.y, b.y, p), Interpolate(a.z, b.z, p)};
}
inline Color Interpolate(Color a, Color b, float p) {
  return {Interpolate(a.r, b.r, p), Interpolate(a.g, b.g, p), Interpolate(a.b, b.b, p), Interpolate(a.a, b.a, p)};
}

// A tween as a value: from, to and timing; ask it for the value at any elapsed time.
template <class T>
struct Tweener {
  T from{};
  T to{};
  TweenTiming timing;

  T At(double elapsed) const {
    const TweenSample s = timing.At(elapsed);
    return Interpolate(from, to, s.progress);
  }
  bool Finished(double elapsed) const { return timing.At(elapsed).finished; }
};

}  // namespace platform
