/*
 * Turns the reported consent state into stored acceptance and consent flags, then lets start-up
 * continue. Start either goes straight to ShowPopUp or opens the panel and waits, in which case
 * GDPRPopupAccepted leads there later. The instance that registered first does the work; another
 * one returns from Start at once.
 */
#include "ads/ads_consent.h"

#include "economy/app_constant.h"
#include "platform/consent.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "services/gdpr.h"
#include "services/startup_gate.h"

void AdsConsent::Awake() {
  if (instance == nullptr) instance = this;
}

void AdsConsent::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdsConsent::Start() {
  if (instance != this) return;
  platform::ConsentService& consent = platform::Consent();
  switch (consent.State()) {
    case platform::ConsentDialogState::Applies:
      platform::Log("Consent applies, country: " + consent.CountryCode());
      if (prefs_table::EulaAccepted.Get() != 1) {
        gdprChecking = true;
        panel_ = platform::Instantiate(platform::LoadTemplate("GDPR/GDPRCanvas"));
        if (panel_ == nullptr) {
          // Without the panel the question cannot be asked: the game goes on as if unanswered.
          platform::LogError("The consent panel GDPR/GDPRCanvas is missing; consent left unknown");
          gdprChecking = false;
          ShowPopUp();
          return;
        }
        GDPR::SetClickCallback([this] { GDPRPopupAccepted(); });
        // Game time stands still and the start-up gate stays closed until the panel's callback
        // reaches GDPRPopupAccepted.
        platform::Engine::Current().SetTimeScale(0);
        return;
      }
      ShowPopUp();
      return;
    case platform::ConsentDialogState::DoesNotApply:
      // Stored as accepted, so a later run that reports Applies does not open the panel.
      prefs_table::EulaAccepted.Set(1);
      platform::prefs::Save();
      ShowPopUp();
      return;
    case platform::ConsentDialogState::Unknown:
      ShowPopUp();
      return;
  }
}

void AdsConsent::GDPRPopupAccepted() {
  if (!gdprChecking) return;  // a second validation
  platform::Engine::Current().SetTimeScale(1);
  prefs_table::EulaAccepted.Set(1);
  platform::prefs::Save();
  // Cleared before ShowPopUp, so a repeated callback stops at the check above.
  gdprChecking = false;
  if (panel_ != nullptr) platform::Destroy(panel_);
  panel_ = nullptr;
  ShowPopUp();
}

void AdsConsent::ShowPopUp() {
  platform::ConsentService& consent = platform::Consent();
  // The flags are set before the gate is told, so whatever it releases finds them in place.
  consent.SetHasUserConsent(true);
  consent.SetIsAgeRestrictedUser(false);
  consent.SetDoNotSell(false);
  StartupGate::ConsentSettled();
}
