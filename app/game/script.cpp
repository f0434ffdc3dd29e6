#include "script.h"

#include <optional>

#include "content/key_targets.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "board/container.h"
#include "board/container_manager.h"
#include "game_setup.h"
#include "platform/log.h"

namespace game {
namespace {

using platform::KeyCode;

// Accepts the text only if all of it is a number: "12x" leaves end at the x. Empty text needs its
// own test, because there end already points at the terminator.
bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0' && !text.empty();
}

KeyCode ParseKey(const std::string& k) {
  if (const std::optional<KeyCode> named = content::KeyFromName(k)) return *named;
  // Relies on letter key codes being equal to lower-case character codes.
  if (k.size() == 1 && k[0] >= 'a' && k[0] <= 'z') return static_cast<KeyCode>(k[0]);
  return KeyCode::None;
}

bool Known(const std::vector<std::string>& w) {
  if (w.empty()) return true;
  const std::string& c = w[0];
  double n = 0;
  if (c == "tap") return (w.size() == 2) || (w.size() == 3 && w[1] == "tube" && ParseNumber(w[2], n));
  if (c == "drag") return w.size() == 4 && ParseNumber(w[2], n) && ParseNumber(w[3], n);
  if (c == "key") return w.size() == 2 && ParseKey(w[1]) != KeyCode::None;
  if (c == "wait") return w.size() == 2 && ParseNumber(w[1], n) && n >= 0;
  if (c == "screenshot") return w.size() == 2;
  if (c == "quit" || c == "pause" || c == "resume") return w.size() == 1;
  return false;
}

platform::GameObject* Target(const std::vector<std::string>& w) {
  // Only "tap tube N" reaches here with three words; a drag has four and finds its object by name.
  // Without a container manager there is no tube to find.
  if (w.size() == 3) {
    ContainerManager* cm = ContainerManager::CM;
    Container* tube = cm != nullptr ? cm->GetContainer(std::atoi(w[2].c_str())) : nullptr;
    return tube != nullptr ? &tube->gameObject() : nullptr;
  }
  return platform::FindObject(w[1]);
}

}  // namespace

bool Script::Load(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so messages give the line number an editor shows.
    ++number;
    std::istringstream words(raw);
    Line line;
    line.number = number;
    for (std::string w; words >> w;) line.words.push_back(w);
    if (line.words.empty() || line.words[0][0] == '#') continue;
    if (!Known(line.words)) {
      if (error != nullptr) *error = "line " + std::to_string(number) + ": not a command: " + raw;
      return false;
    }
    lines_.push_back(std::move(line));
  }
  return true;
}

bool Script::Execute(const Line& line, platform::sdl::SdlApp& app) {
  const std::vector<std::string>& w = line.words;
  const std::string where = "script line " + std::to_string(line.number) + ": ";
  if (w[0] == "tap" || w[0] == "drag") {
    platform::GameObject* target = Target(w);
    platform::Vec2 at;
    if (target == nullptr || !app.ObjectToWindow(*target, at)) {
      // The first screens come a few frames in (the splash, then its panels): a tap waits a
      // little for its target to be shown before it fails.
      const double now = platform::Time().realtimeSinceStartup;
      if (targetWaitStart_ < 0) targetWaitStart_ = now;
      if (now - targetWaitStart_ < kTargetWaitSeconds) {
        retry_ = true;
        return true;
      }
      targetWaitStart_ = -1;
      platform::LogWarning(where + "nothing shown to " + w[0] + " at " + w.back());
      return false;
    }
    targetWaitStart_ = -1;
    if (w[0] == "tap") {
      app.InjectPointer(platform::sdl::SdlApp::PointerPhase::Down, at);
      releasePending_ = true;
      releaseAt_ = at;
      return true;
    }
    // The pointer travels in canvas units; the window may be scaled.
    const platform::Vec2 origin = app.CanvasToWindow({0, 0});
    const platform::Vec2 unit = app.CanvasToWindow({1, -1});
    dragFrom_ = at;
    dragTo_ = {at.x + static_cast<float>(std::atof(w[2].c_str())) * (unit.x - origin.x),
               at.y + static_cast<float>(std::atof(w[3].c_str())) * (unit.y - origin.y)};
    app.InjectPointer(platform::sdl::SdlApp::PointerPhase::Down, dragFrom_);
    dragFrames_ = 8;
    dragStep_ = 0;
    return true;
  }
  if (w[0] == "key") {
    app.InjectKey(ParseKey(w[1]));
    return true;
  }
  if (w[0] == "wait") {
    waitFrames_ = std::llround(std::atof(w[1].c_str()) / frameStep_);
    return true;
  }
  if (w[0] == "screenshot") {
    pendingShot_ = true;
    shotPath_ = w[1];
    return true;
  }
  if (w[0] == "pause" || w[0] == "resume") {
    // The game going to the background and back, as a lost and regained focus sends it.
    app.engine().SendApplicationPause(w[0] == "pause");
    return true;
  }
  quit_ = true;
  return true;
}

bool Script::Step(platform::sdl::SdlApp& app) {
  if (failed_ || quit_) return false;
  if (releasePending_) {
    releasePending_ = false;
    app.InjectPointer(platform::sdl::SdlApp::PointerPhase::Up, releaseAt_);
    return true;
  }
  if (dragFrames_ > 0) {
    ++dragStep_;
    const float t = static_cast<float>(dragStep_) / static_cast<float>(dragFrames_);
    const platform::Vec2 p{dragFrom_.x + (dragTo_.x - dragFrom_.x) * t, dragFrom_.y + (dragTo_.y - dragFrom_.y) * t};
    app.InjectPointer(platform::sdl::SdlApp::PointerPhase::Move, p);
    if (dragStep_ >= dragFrames_) {
      // Released in the frame after the last move, as a finger lets go.
      dragFrames_ = 0;
      releasePending_ = true;
      releaseAt_ = p;
    }
    return true;
  }
  if (pendingShot_) return true;  // written after the next frame is drawn
  if (waitFrames_ > 0) {
    --waitFrames_;
    return true;
  }
  // Commands run until one takes frames (a wait, a tap, a drag, a screenshot).
  while (next_ < lines_.size() && waitFrames_ == 0 && !pendingShot_ && dragFrames_ == 0 && !releasePending_ && !quit_) {
    retry_ = false;
    const bool ok = Execute(lines_[next_], app);
    if (retry_) return true;  // the same line again after the next frame
    ++next_;
    if (!ok) {
      failed_ = true;
      return false;
    }
  }
  if (waitFrames_ > 0) --waitFrames_;  // this frame is the wait's first
  return !quit_;
}

void Script::AfterDraw(platform::sdl::SdlApp& app) {
  if (!pendingShot_) return;
  // Cleared even if writing fails, so the shot is tried once.
  pendingShot_ = false;
  if (!WritePng(shotPath_, app.CaptureFrame())) failed_ = true;
}

}  // namespace game
