#include "platform/tween_math.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1: n equals d squared, so the first arc reaches 1 at t = 1/d, and
// each offset lifts the next arc back to 1 at its ends (0.25 + 0.75 for the second).
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::OutQuint: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u * u * u;
    }
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case Ease::InOutBack: {
      constexpr float s = kBack * 1.525f;
      const float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
      const float v = u - 2.0f;
      return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
    }
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::OutCirc: {
      const float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::OutElastic: {
      constexpr float period = 0.3f;
      constexpr float shift = period / 4.0f;
      return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * (2.0f * kPi) / period) + 1.0f;
    }
  }
  return t;
}

const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::OutQuint: return "OutQuint";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InOutSine: return "InOutSine";
    case Ease::OutCirc: return "OutCirc";
    case Ease::OutElastic: return "OutElastic";
  }
  return "?";
}

float TweenTiming::EndProgress() const {
  const int runs = loops < 1 ? 1 : loops;
  // An even number of yoyo runs finishes back at the start value.
  if (loopType == LoopType::Yoyo && runs % 2 == 0) return 0.0f;
  return 1.0f;
}

TweenSample TweenTiming::At(double elapsed) const {
  TweenSample s;
  const double active = elapsed - static_cast<double>(delay);
  if (active < 0.0) return s;
  s.started = true;
  const double total = TotalLength();
  // Tested before the loop arithmetic, so the last frame gets the exact end progress however far
  // it overshoots.
  if (!Endless() && elapsed >= total - kTweenTimeEpsilon) {
    s.finished = true;
    s.loop = (loops < 1 ? 1 : loops) - 1;
    s.progress = EndProgress();
    return s;
  }
  if (!(duration > 0.0f)) {
    // Endless zero-length tween: it sits at its end value.
    s.progress = 1.0f;
    return s;
  }
  const double d = static_cast<double>(duration);
  double loopIndex = std::floor(active / d);
  // With duration 0.5 and active 1.0 this gives loop 2, within 0; the correction below makes it
  // loop 1, within 0.5, so a boundary frame shows the end of a run.
  double within = active - loopIndex * d;
  if (d - within <= kTweenTimeEpsilon) {  // the end of a repetition, not the start of the next
    within = d;
  } else if (loopIndex >= 1.0 && within <= kTweenTimeEpsilon) {
    // exactly on a boundary: the previous repetition has just ended
    loopIndex -= 1.0;
    within = d;
  }
  // Capped because converting a double beyond int's range is undefined.
  s.loop = loopIndex > 2e9 ? 2000000000 : static_cast<int>(loopIndex);
  float raw = static_cast<float>(within / d);
  // Mirrored before easing, so odd runs retrace the same curve backwards.
  if (loopType == LoopType::Yoyo && (s.loop % 2) == 1) raw = 1.0f - raw;
  s.progress = Evaluate(ease, raw);
  return s;
}

}  // namespace platform
