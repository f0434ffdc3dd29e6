#pragma once
// The game in a real SDL window (under Xvfb, software drawing), driven from outside: clicks
// with xdotool (real X input events) or, without it, SDL events pushed into the window's queue.
// Every frame advances the game by a fixed step, as fast as the machine draws.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_app.h"

struct Step;

namespace ui_test {

struct HarnessOptions {
  int width = 540;
  int height = 960;
  std::string audioDriver = "dummy";  // "disk" writes the mix to `diskAudioFile`
  std::string diskAudioFile;
  bool musicOn = true;           // stored as the MusicOn preference before start
  bool soundOn = true;           // the SoundOn preference
  bool returningPlayer = false;  // the agreement answered and the tutorial played
  std::string servicesJson;      // written as services.json in the data folder before start
  // Int preferences stored before start (a player further on: "currentLevel", "maxLevelsPlayed").
  std::vector<std::pair<std::string, int>> intPrefs;
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();

  platform::sdl::SdlApp& app() { return *app_; }
  const std::string& dataDir() const { return dataDir_; }

  // Runs frames until `done` holds (checked after every frame) or `seconds` of game time pass.
  bool RunUntil(const std::function<bool()>& done, double seconds);
  void RunFor(double seconds);

  // Clicks the object where the input system would tap it (interface or world), as a player
  // would: xdotool moves the X pointer over the window and clicks.
  bool Click(const platform::GameObject& object);
  bool ClickAt(platform::Vec2 windowPoint);
  // Presses on the object, moves by (dx, dy) window pixels over a few frames and lets go.
  bool Drag(const platform::GameObject& object, platform::Vec2 by);
  // Presses and releases a key: xdotool's key `xName` ("Tab", "Return", "Escape", "1") as a real
  // X event, or `key` as an SDL event without it.
  bool PressKey(platform::KeyCode key, const std::string& xName);
  // Whether the clicks are real X events (xdotool) or pushed SDL events.
  bool usesXdotool() const { return xdotool_; }

  // The next frame as drawn.
  platform::Picture Screenshot();
  // Keeps a screenshot: in the build folder, and in docs/screenshots when the environment has
  // TUBESORT_UPDATE_SCREENSHOTS=1.
  void Keep(const platform::Picture& picture, const std::string& name) const { KeepPicture(picture, name); }
  static void KeepPicture(const platform::Picture& picture, const std::string& name);

 private:
  std::string dataDir_;
  std::unique_ptr<platform::sdl::SdlApp> app_;
  bool xdotool_ = false;
  bool capture_ = false;
  platform::Picture captured_;
};

// The tutorial's current step once it takes taps (its tube's tap area on, the hand shown);
// nullptr otherwise.
const Step* TutorialStepShown();

// A returning player at level index `level` (reached and current).
HarnessOptions ReturningPlayerAt(int level);
// Runs until the main menu is up, then opens the settings panel from the bottom bar.
bool OpenSettingsFromMenu(Harness& h);

// Pixel helpers for checks by what a picture must show.
struct Rgb {
  float r = 0, g = 0, b = 0;
};
Rgb Average(const platform::Picture& p, int cx, int cy, int radius);
float Distance(Rgb a, Rgb b);
// Per-channel median of a window rectangle (what most of it shows), and of the opaque pixels of
// a picture.
Rgb Median(const platform::Picture& p, int x, int y, int w, int h);
Rgb MedianOpaque(const platform::Picture& p);
Rgb ToRgb(platform::Color c);
// Share of pixels in a window rectangle that differ from the rectangle's median colour by more
// than `threshold` (text, icons: something drawn there).
float InkShare(const platform::Picture& p, int x, int y, int w, int h, float threshold);
// A rectangle in window pixels, y down.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
  float cx() const { return (x0 + x1) * 0.5f; }
};
// An element's rectangle in the window (empty when it has none).
Box WindowBox(Harness& h, const platform::GameObject& o);
// Every ball of the board resting in its slot with taps allowed: the drop-in and any move are over.
bool BallsAtRest();
// The object at `path`; a missing one fails the test (and is replaced by a hidden stand-in).
platform::GameObject& Named(const char* path);
// The same over an element's rectangle on screen (0 when it has no rectangle).
float InkOf(const platform::Picture& shot, Harness& h, const platform::GameObject& o, float threshold = 50.0f);

}  // namespace ui_test
