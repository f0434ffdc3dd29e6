#pragma once
// The splash screen: the user agreement on the first run, then the wait for the remote
// configuration, then the game (through the start-up gate). Beside it the privacy-policy button
// and the game-services core's start.
#include <string>

#include "platform/scene.h"
#include "platform/tasks.h"

class RemoteConfigSort;

class SplashManager : public platform::Component {
 public:
  const RemoteConfigSort* tuning = nullptr;  // the run's tuning fetch, waited for (set when built)
  float splashDisplayTime = 1.0f;            // seconds the splash stays before the wait begins
  std::string privacyLink;                   // the privacy policy page
  platform::GameObject* eula = nullptr;
  // The longest wait for the remote configuration, in real seconds; then the game goes on with
  // the current tuning.
  float remoteConfigTimeout = 5.0f;

  void Start() override;

  void AcceptEula();
  void CancelEula();
  void OpenPrivacyPolicy();
  void StartGame();

 private:
  void Settle(int npa);
  static platform::Task WaitForRemoteConfig(const RemoteConfigSort* tuning, double until);
  bool waiting_ = false;
};

// A button component that opens the privacy policy page.
class privacypolicy : public platform::Component {
 public:
  std::string privacyLink;
  void PrivacyPolicyBtn();
};

// Starts the game-services core when its scene starts; nothing waits for it.
class InitializeServices : public platform::Component {
 public:
  std::string environment = "production";
  void Start() override;
};
