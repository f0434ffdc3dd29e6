#include "services/startup_gate.h"

#include "platform/log.h"
#include "platform/scene.h"

namespace startup_gate {
namespace {

struct State {
  bool splashDone = false;
  bool consentSettled = false;
  bool opened = false;
  int gameScene = -1;
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

void Reached(Step step, int gameScene) {
  State& s = Current();
  if (step == Step::SplashDone) {
    s.splashDone = true;
    if (gameScene >= 0) s.gameScene = gameScene;
  } else {
    s.consentSettled = true;
  }
  if (s.opened || !s.splashDone || !s.consentSettled) return;
  if (s.gameScene < 0) {
    platform::LogWarning("Start-up gate: no game scene to open");
    return;
  }
  s.opened = true;
  platform::Log("Start-up done, opening the game");
  platform::Engine::Current().LoadScene(s.gameScene);
}

bool Opened() { return Current().opened; }

void Reset() { Current() = State{}; }

}  // namespace startup_gate
