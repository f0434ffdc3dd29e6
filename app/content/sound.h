#pragma once
// The game's sounds, synthesized at start-up: the sound cues as short mono clips at 44.1 kHz and
// the music loop at 22.05 kHz. Clips start and end at silence; the music loops seamlessly.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct SoundClip {
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // mono
  bool loop = false;             // the music track
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

using SoundMap = std::map<std::string, SoundClip, std::less<>>;

// The sound cues by value and name, in the order of the sound enumeration.
struct SoundCue {
  int value;
  std::string_view name;
};
inline constexpr std::array<SoundCue, 17> kSoundCues = {{
    {0, "BG"},
    {1, "GemCollectSound"},
    {2, "BottomUIBtnClick"},
    {3, "GPBoosterBtnClick"},
    {4, "LevelComplete"},
    {5, "NewTubeAdd"},
    {6, "PanelClose"},
    {7, "RandomUnlock"},
    {8, "RewardpanelOpenSound"},
    {9, "RewardSound"},
    {10, "RotationSound"},
    {11, "ShopUIBtnClick"},
    {12, "SimpleUIBtnClick"},
    {13, "SpinWheelPinHit"},
    {14, "tubeDeselect"},
    {15, "tubeSelect"},
    {16, "addBall"},
}};

inline constexpr std::string_view kMusicCue = "BG";

// One clip by cue name ("BG" gives the music); an empty clip for an unknown name.
SoundClip GenerateSound(std::string_view name);
SoundClip GenerateMusic();

// Every cue; without the music when `music` is false (it is the slow part: generate it later).
SoundMap GenerateSounds(bool music = true);

// A 16-bit PCM mono WAV file.
std::vector<uint8_t> EncodeWav(const SoundClip& clip);

}  // namespace content
