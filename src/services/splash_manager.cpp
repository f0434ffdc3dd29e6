#include "services/splash_manager.h"

#include <exception>

#include "economy/app_constant.h"
#include "platform/browser.h"
#include "platform/game_services.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/remote_config_sort.h"
#include "services/startup_gate.h"

namespace {

std::string_view FetchedStateName(FetchedState state) {
  switch (state) {
    case FetchedState::UNKNOWN: return "UNKNOWN";
    case FetchedState::SUCCESS: return "SUCCESS";
    case FetchedState::FAILED: return "FAILED";
  }
  return "UNKNOWN";
}

FetchedState CurrentFetchedState(const RemoteConfigSort* tuning) {
  return tuning != nullptr ? tuning->fetchedState() : FetchedState::UNKNOWN;
}

}  // namespace

void SplashManager::Start() {
  if (prefs_table::EulaAccepted.Get() == 0) {
    if (eula != nullptr) eula->SetActive(true);
    // Nothing is scheduled here: the splash stays until AcceptEula or CancelEula calls Settle.
    return;
  }
  if (eula != nullptr) eula->SetActive(false);
  Invoke([this] { StartGame(); }, splashDisplayTime, "StartGame");
}

void SplashManager::Settle(int npa) {
  // A second press while the panel fades is the same answer.
  if (IsInvoking("StartGame") || waiting_) return;
  prefs_table::EulaAccepted.Set(1);
  if (eula != nullptr) eula->SetActive(false);
  // A refusal given on the consent panel stands whatever the agreement's answer.
  if (prefs_table::npa.Get() != 1) prefs_table::npa.Set(npa);
  platform::prefs::Save();
  Invoke([this] { StartGame(); }, splashDisplayTime, "StartGame");
}

// Both answers lead on to the game; they differ only in the stored npa value.
void SplashManager::AcceptEula() { Settle(0); }
void SplashManager::CancelEula() { Settle(1); }

void SplashManager::OpenPrivacyPolicy() { platform::OpenURL(privacyLink); }

void SplashManager::StartGame() {
  if (waiting_) return;
  waiting_ = true;
  StartCoroutine(WaitForRemoteConfig(tuning, platform::Time().realtimeSinceStartup + remoteConfigTimeout));
}

platform::Task SplashManager::WaitForRemoteConfig(const RemoteConfigSort* tuning, double until) {
  while (CurrentFetchedState(tuning) == FetchedState::UNKNOWN && platform::Time().realtimeSinceStartup < until) {
    co_await platform::NextFrame{};
  }
  const FetchedState state = CurrentFetchedState(tuning);
  if (state == FetchedState::UNKNOWN) {
    platform::LogWarning("fetched status: UNKNOWN after the wait ran out; going on with the current tuning");
  } else {
    platform::Log("fetched status: " + std::string(FetchedStateName(state)));
  }
  const platform::Scene* active = platform::Engine::Current().activeScene();
  startup_gate::Reached(startup_gate::Step::SplashDone, active != nullptr ? active->buildIndex() + 1 : -1);
}

void privacypolicy::PrivacyPolicyBtn() { platform::OpenURL(privacyLink); }

void InitializeServices::Start() {
  platform::InitializationOptions options;
  options.environmentName = environment;
  auto done = [](const std::string& error) {
    if (!error.empty()) platform::Log(error);
  };
#if defined(__cpp_exceptions)
  try {
    platform::GameServices().InitializeAsync(options, done);
  } catch (const std::exception& e) {
    platform::Log(e.what());
  }
#else
  platform::GameServices().InitializeAsync(options, done);
#endif
}
