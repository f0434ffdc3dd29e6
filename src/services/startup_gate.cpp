/*
 * Holds the two start-up answers and loads the next scene once both are in. Each answer sets its
 * flag and retries the opening, so either may come last.
 */
#include "services/startup_gate.h"

#include "platform/log.h"
#include "platform/scene.h"

namespace {

struct GateState {
  bool config = false;
  bool consent = false;
  bool entered = false;
};

GateState& State() {
  static GateState state;
  return state;
}

}  // namespace

void StartupGate::Reset() { State() = GateState{}; }

void StartupGate::ConfigSettled() {
  State().config = true;
  OpenWhenReady();
}

void StartupGate::ConsentSettled() {
  State().consent = true;
  OpenWhenReady();
}

bool StartupGate::configSettled() { return State().config; }
bool StartupGate::consentSettled() { return State().consent; }
bool StartupGate::entered() { return State().entered; }

void StartupGate::OpenWhenReady() {
  GateState& s = State();
  // With no engine or active scene, entered stays false, so a later answer can try again.
  if (s.entered || !s.config || !s.consent || !platform::Engine::HasCurrent()) return;
  platform::Engine& engine = platform::Engine::Current();
  const platform::Scene* active = engine.activeScene();
  if (active == nullptr) return;
  // Set before the load, so a repeated answer cannot request a second one.
  s.entered = true;
  platform::Log("Start-up settled: loading the game");
  engine.LoadSceneAsync(active->buildIndex() + 1);
}
