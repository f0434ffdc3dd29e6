// The sound cues and the music loop. Each cue is a few additive voices; pitches are chosen from
// one major scale so that cues heard together do not clash.
#include "content/sound.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "content/sound_synth.h"

namespace content {
namespace {

using synth::Buffer;
using synth::Finish;
using synth::Midi;
using synth::NoiseBurst;
using synth::Partial;
using synth::Render;
using synth::Voice;

// Rate of the effects. Music() has its own 22050 Hz: its 24 s of 16-bit mono take about 1.06 MB
// there and would take twice that at this rate.
constexpr int kRate = 44100;

// Timbres.
std::vector<Partial> Bell(float decay) {
  return {{1, 1, decay}, {2, 0.42f, decay * 1.6f}, {3, 0.18f, decay * 2.4f}, {4.2f, 0.08f, decay * 3.5f}};
}
std::vector<Partial> Glass(float decay) { return {{1, 1, decay}, {2.76f, 0.34f, decay * 1.8f}, {5.4f, 0.12f, decay * 3.0f}}; }
std::vector<Partial> Soft(float decay) {  // rounded square: odd harmonics, low
  return {{1, 1, decay}, {3, 0.22f, decay * 1.5f}, {5, 0.07f, decay * 2.0f}};
}
std::vector<Partial> Pure(float decay) { return {{1, 1, decay}}; }

// Fills in the fields that voices share, with times in seconds. A cue whose pitch moves sets
// freqEnd, and often glide, on the result before rendering it. The attack is short but not zero,
// because a wave that jumps straight to full level clicks.
Voice Note(float start, float freq, float length, float amp, std::vector<Partial> partials, float attack = 0.004f,
           float release = 0.03f) {
  Voice v;
  v.start = start;
  v.freq = freq;
  v.length = length;
  v.amp = amp;
  v.partials = std::move(partials);
  v.attack = attack;
  v.release = release;
  return v;
}

SoundClip GemCollect() {
  auto b = Buffer(kRate, 0.6f);
  Render(b, kRate, Note(0.0f, Midi(88), 0.45f, 0.8f, Bell(9)));     // E6
  Render(b, kRate, Note(0.07f, Midi(95), 0.5f, 0.75f, Bell(8)));    // B6
  Render(b, kRate, Note(0.13f, Midi(100), 0.4f, 0.3f, Glass(12)));  // E7 sparkle
  return Finish(b, kRate, 0.8f);
}

SoundClip BottomClick() {
  auto b = Buffer(kRate, 0.12f);
  Voice v = Note(0, 520, 0.1f, 1, {{1, 1, 38}, {2.6f, 0.3f, 70}}, 0.002f, 0.03f);
  // The pitch falls from 520 to 360 Hz within 0.06 s, while the 12 ms noise burst below gives the
  // tap its hard edge.
  v.freqEnd = 360;
  v.glide = 0.06f;
  Render(b, kRate, v);
  NoiseBurst n;
  n.length = 0.012f, n.amp = 0.5f, n.fFrom = 3000, n.fTo = 2000, n.q = 1.0f, n.attack = 0.001f, n.release = 0.008f;
  Render(b, kRate, n);
  return Finish(b, kRate, 0.6f);
}

SoundClip BoosterClick() {
  auto b = Buffer(kRate, 0.24f);
  Voice v = Note(0, Midi(67), 0.2f, 1, Soft(10), 0.003f, 0.06f);
  // Slides up exactly one octave, from note 67 to 79 (392 to 784 Hz). The bell enters at 0.06 s,
  // before the 0.1 s slide has arrived.
  v.freqEnd = Midi(79);
  v.glide = 0.1f;
  Render(b, kRate, v);
  Render(b, kRate, Note(0.06f, Midi(86), 0.16f, 0.35f, Bell(16), 0.003f, 0.05f));
  return Finish(b, kRate, 0.5f);
}

SoundClip LevelComplete() {
  auto b = Buffer(kRate, 1.9f);
  const float notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    const float t = 0.1f * static_cast<float>(i);
    Render(b, kRate, Note(t, Midi(notes[i]), 0.35f, 0.6f, Soft(6), 0.004f, 0.1f));
    Render(b, kRate, Note(t, Midi(notes[i] + 12), 0.3f, 0.25f, Bell(9), 0.003f, 0.1f));
  }
  for (float n : {84.0f, 88.0f, 91.0f, 96.0f}) {  // final chord, let ring
    Render(b, kRate, Note(0.42f, Midi(n), 1.4f, n == 96.0f ? 0.18f : 0.38f, Bell(2.6f), 0.01f, 0.5f));
  }
  const float sparkle[] = {100, 103, 105, 108, 103, 107};
  for (int i = 0; i < 6; ++i)
    Render(b, kRate, Note(0.5f + 0.07f * static_cast<float>(i), Midi(sparkle[i]), 0.25f, 0.12f, Glass(14)));
  return Finish(b, kRate, 0.85f);
}

SoundClip NewTubeAdd() {
  auto b = Buffer(kRate, 0.75f);
  NoiseBurst n;
  n.length = 0.32f, n.amp = 0.9f, n.fFrom = 500, n.fTo = 3500, n.q = 2.5f, n.attack = 0.15f, n.release = 0.15f;
  Render(b, kRate, n);
  Render(b, kRate, Note(0.2f, Midi(91), 0.5f, 0.55f, Glass(7)));    // G6
  Render(b, kRate, Note(0.27f, Midi(98), 0.45f, 0.35f, Glass(8)));  // D7
  return Finish(b, kRate, 0.7f);
}

// Tone and noise both sweep downwards, the reverse of RewardPanelOpen's rising noise.
SoundClip PanelClose() {
  auto b = Buffer(kRate, 0.25f);
  Voice v = Note(0, 720, 0.2f, 1, Soft(8), 0.003f, 0.08f);
  v.freqEnd = 300;
  v.glide = 0.16f;
  Render(b, kRate, v);
  NoiseBurst n;
  n.length = 0.16f, n.amp = 0.35f, n.fFrom = 2200, n.fTo = 600, n.q = 1.5f, n.attack = 0.02f, n.release = 0.1f;
  Render(b, kRate, n);
  return Finish(b, kRate, 0.42f);
}

SoundClip RandomUnlock() {
  auto b = Buffer(kRate, 1.2f);
  const float run[] = {79, 81, 84, 86, 88, 91, 93, 96};  // G major pentatonic upwards
  for (int i = 0; i < 8; ++i) {
    const float t = 0.06f * static_cast<float>(i);
    // Each note is a little louder than the one before, from 0.45 to 0.73, so the run builds
    // towards the closing chime at 0.5 s.
    Render(b, kRate, Note(t, Midi(run[i]), 0.5f, 0.45f + 0.04f * static_cast<float>(i), Bell(6)));
  }
  Render(b, kRate, Note(0.5f, Midi(103), 0.6f, 0.25f, Glass(5)));
  return Finish(b, kRate, 0.75f);
}

SoundClip RewardPanelOpen() {
  auto b = Buffer(kRate, 0.8f);
  NoiseBurst n;
  n.length = 0.35f, n.amp = 0.6f, n.fFrom = 400, n.fTo = 2800, n.q = 3.0f, n.attack = 0.2f, n.release = 0.12f;
  Render(b, kRate, n);
  for (float note : {69.0f, 73.0f, 76.0f, 81.0f}) {  // A major swell
    // An attack of 0.12 s instead of the usual few milliseconds makes the chord swell in under the
    // noise rather than strike.
    Voice v = Note(0.05f, Midi(note), 0.7f, 0.3f, Bell(3.5f), 0.12f, 0.3f);
    Render(b, kRate, v);
  }
  return Finish(b, kRate, 0.7f);
}

SoundClip Reward() {
  auto b = Buffer(kRate, 1.2f);
  Render(b, kRate, Note(0.0f, Midi(79), 0.16f, 0.7f, Soft(8), 0.003f, 0.05f));  // G5
  Render(b, kRate, Note(0.12f, Midi(84), 0.2f, 0.7f, Soft(8), 0.003f, 0.05f));  // C6
  for (float note : {84.0f, 88.0f, 91.0f}) Render(b, kRate, Note(0.24f, Midi(note), 0.9f, 0.42f, Bell(3.2f), 0.006f, 0.35f));
  for (int i = 0; i < 5; ++i)
    Render(b, kRate,
           Note(0.3f + 0.06f * static_cast<float>(i), Midi(100.0f + 2.0f * static_cast<float>(i % 3)), 0.22f, 0.12f, Glass(14)));
  return Finish(b, kRate, 0.85f);
}

SoundClip Rotation() {
  auto b = Buffer(kRate, 1.5f);
  // Ticks that speed up and rise, then a landing chime.
  float t = 0;
  float gap = 0.11f;
  // Gaps shrink by 7% per tick, from 0.11 s, while notes climb from 76 to 87.25. After 16 ticks t
  // is about 1.08 s, so the chime lands near 1.11 s, its lower note 91 carrying the rise on.
  for (int i = 0; i < 16; ++i) {
    const float note = 76.0f + static_cast<float>(i) * 0.75f;
    Render(b, kRate, Note(t, Midi(note), 0.05f, 0.45f, {{1, 1, 60}, {2.5f, 0.4f, 90}}, 0.001f, 0.02f));
    t += gap;
    gap *= 0.93f;
  }
  Render(b, kRate, Note(t + 0.03f, Midi(91), 0.5f, 0.55f, Bell(6)));
  Render(b, kRate, Note(t + 0.03f, Midi(95), 0.5f, 0.35f, Bell(6)));
  return Finish(b, kRate, 0.7f);
}

SoundClip ShopClick() {
  auto b = Buffer(kRate, 0.22f);
  Render(b, kRate, Note(0.0f, Midi(83), 0.07f, 0.8f, Soft(25), 0.002f, 0.02f));    // B5
  Render(b, kRate, Note(0.055f, Midi(88), 0.16f, 0.8f, Bell(18), 0.002f, 0.06f));  // E6
  return Finish(b, kRate, 0.6f);
}

SoundClip SimpleClick() {
  auto b = Buffer(kRate, 0.08f);
  Voice v = Note(0, 900, 0.07f, 1, {{1, 1, 45}, {2, 0.2f, 70}}, 0.0015f, 0.03f);
  v.freqEnd = 620;
  v.glide = 0.03f;
  Render(b, kRate, v);
  return Finish(b, kRate, 0.55f);
}

// The whole cue fits in 50 ms, which keeps quickly repeated hits apart; the 1.52 ratio makes it
// sound hard rather than tuned.
SoundClip PinHit() {
  auto b = Buffer(kRate, 0.05f);
  Render(b, kRate, Note(0, 2100, 0.04f, 1, {{1, 1, 120}, {1.52f, 0.5f, 160}}, 0.0008f, 0.015f));
  NoiseBurst n;
  n.length = 0.006f, n.amp = 0.4f, n.fFrom = 5000, n.fTo = 4000, n.q = 1.0f, n.attack = 0.0005f, n.release = 0.004f;
  Render(b, kRate, n);
  return Finish(b, kRate, 0.45f);
}

SoundClip TubeDeselect() {
  auto b = Buffer(kRate, 0.2f);
  Voice v = Note(0, Midi(81), 0.18f, 1, Glass(22), 0.002f, 0.06f);  // A5, settling down a little
  // Half a semitone down, where TubeSelect goes 0.6 up from a higher note: the pair is told apart
  // by direction as well as pitch.
  v.freqEnd = Midi(80.5f);
  Render(b, kRate, v);
  return Finish(b, kRate, 0.5f);
}

SoundClip TubeSelect() {
  auto b = Buffer(kRate, 0.2f);
  Voice v = Note(0, Midi(88), 0.18f, 1, Glass(20), 0.002f, 0.06f);  // E6, lifting a little
  v.freqEnd = Midi(88.6f);
  Render(b, kRate, v);
  return Finish(b, kRate, 0.55f);
}

// Three layers make the knock: inharmonic partials for the body, a low tone falling from 200 to
// 140 Hz for weight, and 8 ms of noise for the contact.
SoundClip AddBall() {
  auto b = Buffer(kRate, 0.14f);
  Render(b, kRate, Note(0, 1480, 0.1f, 0.8f, {{1, 1, 50}, {1.57f, 0.45f, 70}, {2.7f, 0.2f, 90}}, 0.001f, 0.04f));
  Voice thump = Note(0, 200, 0.09f, 0.6f, Pure(40), 0.002f, 0.04f);
  thump.freqEnd = 140;
  Render(b, kRate, thump);
  NoiseBurst n;
  n.length = 0.008f, n.amp = 0.4f, n.fFrom = 4000, n.fTo = 3000, n.q = 1.0f, n.attack = 0.0005f, n.release = 0.006f;
  Render(b, kRate, n);
  return Finish(b, kRate, 0.55f);
}

// ---- music ---------------------------------------------------------------------------------

// 80 bpm, 8 bars of 4/4 = 24 s. Chords as MIDI notes; the last bar breathes out so the loop
// point is soft, and every voice wraps around the end so the loop is seamless.
SoundClip Music() {
  constexpr int rate = 22050;
  constexpr float beat = 0.75f;
  constexpr float bar = 4 * beat;
  constexpr int bars = 8;
  std::vector<float> b(static_cast<size_t>(bars * bar * rate), 0.0f);
  struct Chord {
    float root;
    float notes[4];
  };
  const Chord chords[bars] = {
      {41, {57, 60, 64, 65}},  // Fmaj7
      {45, {57, 60, 64, 67}},  // Am7
      {38, {57, 60, 62, 65}},  // Dm7
      {46, {58, 62, 65, 69}},  // Bbmaj7
      {41, {57, 60, 64, 65}},  // Fmaj7
      {45, {55, 60, 64, 69}},  // Am7
      {43, {58, 62, 65, 67}},  // Gm7
      {48, {58, 60, 65, 67}},  // C7sus4
  };
  const std::vector<float> padWave = synth::HarmonicWave({1.0f, 0.22f, 0.06f});
  for (int i = 0; i < bars; ++i) {
    const float t = static_cast<float>(i) * bar;
    const Chord& c = chords[i];
    for (float n : c.notes) {
      for (float detune : {-0.06f, 0.06f}) {  // a pair of slightly detuned voices per note
        // The last chord fades out by the loop point; the others overlap the next bar.
        const bool last = i == bars - 1;
        Voice v = Note(t, Midi(n + detune), last ? bar : bar + 0.9f, 0.06f, {{1, 1, 0.15f}}, 0.9f, last ? 1.6f : 1.2f);
        v.wave = &padWave;
        Render(b, rate, v, true);
      }
    }
    Voice bass = Note(t, Midi(c.root), bar - 0.1f, 0.22f, {{1, 1, 0.4f}, {2, 0.25f, 0.6f}}, 0.08f, i == bars - 1 ? 1.4f : 0.8f);
    Render(b, rate, bass, true);
    // Arpeggio: eighth notes over the chord, an octave up, a gentle bell.
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int k = 0; k < 8; ++k) {
      if (i == bars - 1 && k >= 6) break;  // let the last bar breathe
      const float note = c.notes[pattern[k]] + 12;
      const float accent = (k % 4 == 0) ? 0.16f : 0.11f;
      Render(b, rate,
             Note(t + beat * 0.5f * static_cast<float>(k), Midi(note), 0.9f, accent,
                  {{1, 1, 3.2f}, {2, 0.42f, 5}, {3, 0.16f, 7.5f}}, 0.006f, 0.45f),
             true);
    }
  }
  // Echo of a dotted eighth, computed around the loop until it settles.
  const auto delay = static_cast<size_t>(beat * 0.75f * rate);
  const std::vector<float> dry = b;
  for (int pass = 0; pass < 4; ++pass) {
    for (size_t i = 0; i < b.size(); ++i) {
      const size_t j = i >= delay ? i - delay : i + b.size() - delay;
      b[i] = dry[i] + 0.28f * b[j];
    }
  }
  return Finish(b, rate, 0.8f, true);
}

struct Maker {
  std::string_view name;
  SoundClip (*make)();
};
// The names are lookup keys, matched exactly and with case, so a changed spelling makes
// GenerateSound return an empty clip for the old one. A new cue needs its function and a row here;
// both GenerateSound and GenerateSounds work from this table.
constexpr Maker kMakers[] = {
    {"BG", Music},
    {"GemCollectSound", GemCollect},
    {"BottomUIBtnClick", BottomClick},
    {"GPBoosterBtnClick", BoosterClick},
    {"LevelComplete", LevelComplete},
    {"NewTubeAdd", NewTubeAdd},
    {"PanelClose", PanelClose},
    {"RandomUnlock", RandomUnlock},
    {"RewardpanelOpenSound", RewardPanelOpen},
    {"RewardSound", Reward},
    {"RotationSound", Rotation},
    {"ShopUIBtnClick", ShopClick},
    {"SimpleUIBtnClick", SimpleClick},
    {"SpinWheelPinHit", PinHit},
    {"tubeDeselect", TubeDeselect},
    {"tubeSelect", TubeSelect},
    {"addBall", AddBall},
};

// Appends the low bytes of v, least significant first, whatever the host's byte order: 44100
// (0xAC44) in 4 bytes gives 44 AC 00 00. At most 4 bytes, as a wider shift of a 32-bit value is
// undefined.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

// Synthesizes anew on every call; LoadGeneratedClip does the caching. An unknown name gives an
// empty clip, which that loader turns into null.
SoundClip GenerateSound(std::string_view name) {
  for (const Maker& m : kMakers) {
    if (m.name == name) return m.make();
  }
  return {};
}

SoundClip GenerateMusic() { return Music(); }

// Renders the whole table in one go; without `music` the long loop is skipped before any work is
// spent on it.
SoundMap GenerateSounds(bool music) {
  SoundMap out;
  for (const Maker& m : kMakers) {
    if (!music && m.name == kMusicCue) continue;
    out.emplace(std::string(m.name), m.make());
  }
  return out;
}

// Writes a 44-byte header and then the samples. A clip of 1000 samples has 2000 data bytes, a RIFF
// size of 2036 and 2044 bytes in all.
std::vector<uint8_t> EncodeWav(const SoundClip& clip) {
  const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  // Copies exactly four characters without a terminator, which is why "fmt " needs its trailing
  // space.
  const auto tag = [&out](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and length: 44 - 8 = 36.
  PutLe(out, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, static_cast<uint32_t>(clip.sampleRate), 4);
  // Bytes per second, 88200 at 44100 Hz; then come the bytes per frame (2) and the bits per sample
  // (16). All three follow from 16-bit mono and must change together.
  PutLe(out, static_cast<uint32_t>(clip.sampleRate) * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  tag("data");
  PutLe(out, dataBytes, 4);
  // The cast keeps the two's complement bits, so -2 is written as FE FF.
  for (int16_t s : clip.samples) PutLe(out, static_cast<uint16_t>(s), 2);
  return out;
}

}  // namespace content
