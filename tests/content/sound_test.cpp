#include "content/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace {

using content::SoundClip;

// Generated once for the run, so references and pointers to its clips stay valid across the tests.
const content::SoundMap& Sounds() {
  static const content::SoundMap sounds = content::GenerateSounds();
  return sounds;
}

// Sums in double because a full-scale sample squared is about 1.07 billion, and three of them
// would overflow a 32-bit int. No samples count as silence.
double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Widened to int before taking the absolute value, as -32768 has no positive partner in 16 bits.
int Peak(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

TEST(SoundCues, TableMatchesTheSoundEnumeration) {
  std::set<std::string_view> names;
  for (size_t i = 0; i < content::kSoundCues.size(); ++i) {
    // A cue's value doubles as its place in the table, so an entry must not be inserted or moved
    // without renumbering.
    EXPECT_EQ(content::kSoundCues[i].value, static_cast<int>(i));
    names.insert(content::kSoundCues[i].name);
  }
  EXPECT_EQ(names.size(), 17u);
  EXPECT_EQ(content::kSoundCues[0].name, content::kMusicCue);
  EXPECT_EQ(content::kSoundCues[16].name, "addBall");
  ASSERT_EQ(Sounds().size(), 17u);
  for (const auto& cue : content::kSoundCues) EXPECT_EQ(Sounds().count(cue.name), 1u) << cue.name;
  EXPECT_TRUE(content::GenerateSound("NoSuchCue").samples.empty());
  // Passing false leaves the music out and generates the effects alone.
  EXPECT_EQ(content::GenerateSounds(false).count(std::string(content::kMusicCue)), 0u);
}

TEST(SoundCues, EffectsAreShortAudibleUnclippedAndStartAndEndInSilence) {
  for (const auto& [name, clip] : Sounds()) {
    if (name == content::kMusicCue) continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_FALSE(clip.loop);
    EXPECT_GE(clip.Seconds(), 0.03);
    EXPECT_LE(clip.Seconds(), 2.5);
    const int peak = Peak(clip.samples);
    // In samples the peak must lie between 9830 and 29490.
    EXPECT_GE(peak, 32767 * 3 / 10) << "normalised to a sensible level";
    EXPECT_LE(peak, 32767 * 9 / 10) << "headroom, no clipping";
    EXPECT_GT(Rms(clip.samples), 600.0) << "not silent";
    // No click at either end: the first and last millisecond ramp from and to silence.
    ASSERT_GT(clip.samples.size(), 100u);
    EXPECT_EQ(clip.samples.front(), 0);
    EXPECT_EQ(clip.samples.back(), 0);
    // Ten samples are about a quarter of a millisecond; within them the level must stay under 2
    // percent of full scale, or 655.
    for (size_t i = 0; i < 10; ++i) {
      EXPECT_LE(std::abs(clip.samples[i]), 32767 / 50) << "start, sample " << i;
      EXPECT_LE(std::abs(clip.samples[clip.samples.size() - 1 - i]), 32767 / 50) << "end, sample " << i;
    }
  }
}

TEST(SoundCues, EveryCueSoundsDifferent) {
  std::vector<const SoundClip*> clips;
  for (const auto& [name, clip] : Sounds()) clips.push_back(&clip);
  // Each pair is compared once; a cue wired to another's generator would show up here.
  for (size_t i = 0; i < clips.size(); ++i) {
    for (size_t j = i + 1; j < clips.size(); ++j) EXPECT_NE(clips[i]->samples, clips[j]->samples);
  }
}

TEST(Music, LoopsSeamlesslyAtALowRate) {
  const SoundClip& m = Sounds().at(std::string(content::kMusicCue));
  EXPECT_TRUE(m.loop);
  EXPECT_EQ(m.sampleRate, 22050);
  EXPECT_GE(m.Seconds(), 16.0);
  EXPECT_LE(m.Seconds(), 30.0);
  EXPECT_LE(Peak(m.samples), 32767 * 9 / 10);
  EXPECT_GT(Rms(m.samples), 1500.0);
  // The jump from the last sample back to the first is no larger than ordinary steps inside.
  std::vector<int> steps;
  for (size_t i = 1; i < m.samples.size(); ++i) steps.push_back(std::abs(m.samples[i] - m.samples[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
  const int p99 = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::abs(m.samples.front() - m.samples.back()), p99);
  // The loop point sits in a quiet breath, so the very first start is soft too.
  EXPECT_LE(std::abs(m.samples.front()), 32767 / 25);
  // Steady: no second of the loop is much louder than the whole.
  const size_t second = static_cast<size_t>(m.sampleRate);
  const double whole = Rms(m.samples);
  for (size_t at = 0; at + second <= m.samples.size(); at += second) {
    const std::vector<int16_t> part(m.samples.begin() + static_cast<long>(at),
                                    m.samples.begin() + static_cast<long>(at + second));
    EXPECT_LT(Rms(part), 2.0 * whole) << "second " << at / second;
  }
}

TEST(Wav, HeaderDescribesMono16BitPcm) {
  SoundClip clip;
  clip.sampleRate = 22050;
  clip.samples = {0, 1000, -1000, 32767, -32768};
  const std::vector<uint8_t> wav = content::EncodeWav(clip);
  ASSERT_EQ(wav.size(), 44u + 10u);
  auto u32 = [&](size_t at) {
    return uint32_t{wav[at]} | uint32_t{wav[at + 1]} << 8 | uint32_t{wav[at + 2]} << 16 | uint32_t{wav[at + 3]} << 24;
  };
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(wav[at] | wav[at + 1] << 8); };
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(u32(4), wav.size() - 8);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(u32(16), 16u);
  EXPECT_EQ(u16(20), 1);  // PCM
  EXPECT_EQ(u16(22), 1);  // mono
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(28), 44100u);
  EXPECT_EQ(u16(32), 2);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  EXPECT_EQ(u32(40), 10u);
  for (size_t i = 0; i < clip.samples.size(); ++i) EXPECT_EQ(static_cast<int16_t>(u16(44 + 2 * i)), clip.samples[i]);
}

}  // namespace
