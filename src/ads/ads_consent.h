#pragma once
// The ad manager's start-up consent step: acts on the consent state the ad-mediation service
// reports, shows the consent panel where consent applies and has not been given, and tells the
// start-up gate once consent is settled.
// NOTE: lives beside AdsManagerSort until the ad manager's own initialised handler takes these
// steps over; it then calls StartupGate::ConsentSettled() from its completion step.
#include "platform/scene.h"

class AdsConsent : public platform::Component {
 public:
  static inline AdsConsent* instance = nullptr;
  bool gdprChecking = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The consent panel's validation: game time runs again, consent is stored, then completion.
  void GDPRPopupAccepted();

 private:
  void ShowPopUp();
  platform::GameObject* panel_ = nullptr;
};
