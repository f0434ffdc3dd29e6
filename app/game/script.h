#pragma once
// A script of player actions for the windowed game (demos, screenshots, bug reports). Clicks and
// keys go in as window events, so they take the same way as a player's. Each step is one frame:
// a command acts on the frame that follows it, a tap presses in that frame and releases in the
// next, as the headless runner's does.
//
//   tap NAME         click a shown object (a name or a path, as FindObject takes it); a tap
//                    (or drag) waits up to kTargetWaitSeconds for its object to be shown
//   tap tube N       click tube N (0 = the first)
//   drag NAME DX DY  press on the object and move the pointer by DX, DY canvas units
//   key K            press a key: 0-9, a-z, escape, space, return
//   wait SECONDS     let the game run as many frames as SECONDS take at the frame step (so a
//                    wait ends while game time is stopped, as under the consent panel)
//   screenshot FILE  write the next drawn frame as a PNG
//   quit             end the game
// Empty lines and lines starting with '#' are skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/sdl_app.h"

namespace game {

// A script longer than this is refused when read (a FIFO or a device too).
inline constexpr size_t kMaxScriptBytes = 16u << 20;

class Script {
 public:
  // False with a message when a line is not a command.
  bool Load(const std::string& text, std::string* error);

  // Runs the commands due before the next frame; false once the script asked to quit or failed.
  bool Step(platform::sdl::SdlApp& app);
  // Called between drawing and presenting: writes a screenshot asked for.
  void AfterDraw(platform::sdl::SdlApp& app);
  bool done() const { return next_ >= lines_.size() && !pendingShot_; }
  bool failed() const { return failed_; }
  // The game time one frame advances (the app's fixed step); `wait` counts frames by it.
  void SetFrameStep(double seconds) { frameStep_ = seconds > 0 ? seconds : 1.0 / 60.0; }

 private:
  struct Line {
    int number = 0;
    std::vector<std::string> words;
  };
  static constexpr double kTargetWaitSeconds = 5;
  bool Execute(const Line& line, platform::sdl::SdlApp& app);
  std::vector<Line> lines_;
  size_t next_ = 0;
  double frameStep_ = 1.0 / 60.0;
  int64_t waitFrames_ = 0;
  // A tap pressed in the last frame, released in this one.
  bool releasePending_ = false;
  platform::Vec2 releaseAt_;
  bool pendingShot_ = false;
  std::string shotPath_;
  bool failed_ = false;
  bool quit_ = false;
  // A tap waiting for its object: since when (real time), and whether to run the line again.
  double targetWaitStart_ = -1;
  bool retry_ = false;
  // A drag in progress: the pointer moves over a few frames.
  int dragFrames_ = 0;
  platform::Vec2 dragFrom_, dragTo_;
  int dragStep_ = 0;
};

}  // namespace game
