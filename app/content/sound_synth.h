#pragma once
// A small additive synthesizer for the generated sounds: table oscillators with exponential
// glides and per-partial decay, filtered noise, and the final normalisation to 16-bit PCM.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "content/sound.h"

namespace content::synth {

struct Partial {
  float ratio = 1;  // of the voice frequency
  float amp = 1;
  float decay = 0;  // exponential decay rate per second (0 = sustained)
};

struct Voice {
  float start = 0;      // seconds
  float length = 0.2f;  // seconds, release included
  float freq = 440;
  float freqEnd = 0;  // exponential glide target (0 = none)
  float glide = 0;    // glide duration in seconds (0 = the whole length)
  float amp = 1;
  float attack = 0.004f;
  float release = 0.03f;                     // linear fade to silence at the end
  float vibratoHz = 0, vibratoDepth = 0;     // depth as a frequency ratio, e.g. 0.004
  std::vector<Partial> partials;             // empty: one pure sine
  const std::vector<float>* wave = nullptr;  // single-cycle table (HarmonicWave) instead of a sine
};

// A single-cycle waveform of harmonics 1, 2, 3, ... with the given amplitudes.
std::vector<float> HarmonicWave(std::initializer_list<float> amplitudes);

// Adds the voice into `buf`; with `wrap`, samples past the end continue at the start (loops).
void Render(std::vector<float>& buf, int rate, const Voice& v, bool wrap = false);

// Band-passed noise whose centre glides from fLow to fHigh (Hz), with a linear attack and fade.
struct NoiseBurst {
  float start = 0, length = 0.1f, amp = 1;
  float fFrom = 1000, fTo = 1000, q = 1.2f;
  float attack = 0.003f, release = 0.05f;
  uint32_t seed = 1;
};
void Render(std::vector<float>& buf, int rate, const NoiseBurst& n);

// Buffer long enough for `seconds`.
std::vector<float> Buffer(int rate, float seconds);

// Scales to `peak` (of full scale), guarantees silence at both ends (unless looping) and
// converts to 16-bit.
SoundClip Finish(const std::vector<float>& buf, int rate, float peak, bool loop = false);

// Equal-tempered frequency of a MIDI note number.
float Midi(float note);

}  // namespace content::synth
