#include "content/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/random.h"

namespace content::synth {
namespace {

constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;
constexpr float kTwoPi = 6.28318530717958f;

// Built on the first call and shared from then on. The extra last entry closes the cycle, so
// interpolation from entry 4095 has a right-hand neighbour.
const std::array<float, kTableSize + 1>& SineTable() {
  static const std::array<float, kTableSize + 1> table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[static_cast<size_t>(i)] = std::sin(kTwoPi * static_cast<float>(i) / kTableSize);
    return t;
  }();
  return table;
}

inline float Lookup(const float* t, uint32_t phase) {
  const uint32_t i = phase >> (32 - kTableBits);
  const float frac =
      static_cast<float>(phase & ((1u << (32 - kTableBits)) - 1)) * (1.0f / static_cast<float>(1u << (32 - kTableBits)));
  return t[i] + (t[i + 1] - t[i]) * frac;
}

inline float Sine(uint32_t phase) { return Lookup(SineTable().data(), phase); }

}  // namespace

std::vector<float> HarmonicWave(std::initializer_list<float> amplitudes) {
  std::vector<float> t(kTableSize + 1, 0.0f);
  int h = 1;
  for (float a : amplitudes) {
    for (int i = 0; i <= kTableSize; ++i)
      t[static_cast<size_t>(i)] += a * std::sin(kTwoPi * static_cast<float>(h * i) / kTableSize);
    ++h;
  }
  return t;
}

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

std::vector<float> Buffer(int rate, float seconds) {
  return std::vector<float>(static_cast<size_t>(std::ceil(seconds * static_cast<float>(rate))) + 1, 0.0f);
}

void Render(std::vector<float>& buf, int rate, const Voice& v, bool wrap) {
  const auto n = static_cast<int64_t>(v.length * static_cast<float>(rate));
  const auto start = static_cast<int64_t>(v.start * static_cast<float>(rate));
  const auto size = static_cast<int64_t>(buf.size());
  if (n <= 0 || size == 0) return;
  const float fr = static_cast<float>(rate);
  static const std::vector<Partial> kPure = {Partial{}};
  const std::vector<Partial>& partials = v.partials.empty() ? kPure : v.partials;
  const float* table = v.wave != nullptr ? v.wave->data() : SineTable().data();
  constexpr size_t kMaxPartials = 8;
  const size_t np = std::min(partials.size(), kMaxPartials);
  std::array<uint32_t, kMaxPartials> phase{}, incU{};
  std::array<double, kMaxPartials> inc{};
  std::array<float, kMaxPartials> level{}, fall{};
  for (size_t k = 0; k < np; ++k) {
    inc[k] = static_cast<double>(v.freq * partials[k].ratio) / fr * 4294967296.0;
    incU[k] = static_cast<uint32_t>(inc[k]);
    level[k] = partials[k].amp;
    fall[k] = static_cast<float>(std::exp(-static_cast<double>(partials[k].decay) / fr));
  }
  const auto glideN = static_cast<int64_t>((v.glide > 0 ? v.glide : v.length) * fr);
  const double glideStep =
      v.freqEnd > 0 ? std::pow(static_cast<double>(v.freqEnd / v.freq), 1.0 / static_cast<double>(std::max<int64_t>(glideN, 1)))
                    : 1.0;
  const bool modulated = glideStep != 1.0 || v.vibratoDepth > 0;
  double pitch = 1.0;
  const auto attackN = std::max<int64_t>(1, static_cast<int64_t>(v.attack * fr));
  const auto releaseN = std::max<int64_t>(1, static_cast<int64_t>(v.release * fr));
  const float invAttack = 1.0f / static_cast<float>(attackN), invRelease = 1.0f / static_cast<float>(releaseN);
  const auto vibInc = static_cast<uint32_t>(static_cast<double>(v.vibratoHz) / fr * 4294967296.0);
  uint32_t vibPhase = 0;
  // The voice into a scratch buffer, one partial at a time (a tight loop), then the envelope.
  thread_local std::vector<float> tmp;
  tmp.assign(static_cast<size_t>(n), 0.0f);
  float* out = tmp.data();
  if (!modulated) {
    for (size_t k = 0; k < np; ++k) {
      uint32_t ph = 0;
      float lv = level[k];
      const uint32_t step = incU[k];
      const float fk = fall[k];
      for (int64_t i = 0; i < n; ++i) {
        out[i] += lv * Lookup(table, ph);
        ph += step;
        lv *= fk;
      }
    }
  } else {
    for (int64_t i = 0; i < n; ++i) {
      double f = pitch;
      if (v.vibratoDepth > 0) {
        f *= 1.0 + static_cast<double>(v.vibratoDepth * Sine(vibPhase));
        vibPhase += vibInc;
      }
      float s = 0;
      for (size_t k = 0; k < np; ++k) {
        s += level[k] * Lookup(table, phase[k]);
        phase[k] += static_cast<uint32_t>(inc[k] * f);
        level[k] *= fall[k];
      }
      out[i] = s;
      if (i < glideN) pitch *= glideStep;
    }
  }
  for (int64_t i = 0; i < n; ++i) {
    int64_t at = start + i;
    if (at >= size) {
      if (!wrap) break;
      at %= size;
    }
    float env = v.amp;
    if (i < attackN) env *= static_cast<float>(i) * invAttack;
    if (i >= n - releaseN) env *= static_cast<float>(n - 1 - i) * invRelease;
    buf[static_cast<size_t>(at)] += env * out[i];
  }
}

void Render(std::vector<float>& buf, int rate, const NoiseBurst& nb) {
  const auto n = static_cast<int64_t>(nb.length * static_cast<float>(rate));
  const auto start = static_cast<int64_t>(nb.start * static_cast<float>(rate));
  const auto attackN = std::max<int64_t>(1, static_cast<int64_t>(nb.attack * static_cast<float>(rate)));
  const auto releaseN = std::max<int64_t>(1, static_cast<int64_t>(nb.release * static_cast<float>(rate)));
  platform::RandomSource noise(nb.seed);
  float low = 0, band = 0;
  const float damp = 1.0f / nb.q;
  for (int64_t i = 0; i < n && start + i < static_cast<int64_t>(buf.size()); ++i) {
    const float white = noise.Range(-1.0f, 1.0f);
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float fc = nb.fFrom * std::pow(nb.fTo / nb.fFrom, t);
    // Coefficient of a state-variable filter, capped to keep it stable; at 44100 Hz the cap takes
    // over at about 9 kHz.
    const float f = std::min(1.2f, 2.0f * std::sin(3.14159265f * fc / static_cast<float>(rate)));
    // The order of these updates is part of the filter: low uses the previous sample's band, high
    // the new low, and band the new high.
    low += f * band;
    const float high = white - low - damp * band;
    band += f * high;
    float env = nb.amp;
    if (i < attackN) env *= static_cast<float>(i) / static_cast<float>(attackN);
    if (i >= n - releaseN) env *= static_cast<float>(n - 1 - i) / static_cast<float>(releaseN);
    buf[static_cast<size_t>(start + i)] += env * band;
  }
}

SoundClip Finish(const std::vector<float>& buf, int rate, float peak, bool loop) {
  SoundClip clip;
  clip.sampleRate = rate;
  clip.loop = loop;
  size_t end = buf.size();
  if (!loop) {
    // Trim trailing silence.
    while (end > 1 && std::abs(buf[end - 1]) < 1e-5f) --end;
  }
  // The tiny floor avoids a division by zero when the buffer is silent.
  float maxAbs = 1e-9f;
  for (size_t i = 0; i < end; ++i) maxAbs = std::max(maxAbs, std::abs(buf[i]));
  const float gain = peak * 32767.0f / maxAbs;
  clip.samples.resize(end);
  // Capped at a quarter of the clip so that the two fades can't meet; 44100 Hz gives 88 samples. A
  // loop gets no fades, as they would be heard at the seam.
  const size_t guard = loop ? 0 : std::min<size_t>(end / 4, static_cast<size_t>(rate / 500));  // 2 ms
  for (size_t i = 0; i < end; ++i) {
    float s = buf[i] * gain;
    if (guard > 0) {
      if (i < guard) s *= static_cast<float>(i) / static_cast<float>(guard);
      if (i + guard >= end) s *= static_cast<float>(end - 1 - i) / static_cast<float>(guard);
    }
    s = std::clamp(s, -32767.0f, 32767.0f);
    clip.samples[i] = static_cast<int16_t>(s >= 0 ? s + 0.5f : s - 0.5f);
  }
  return clip;
}

}  // namespace content::synth
