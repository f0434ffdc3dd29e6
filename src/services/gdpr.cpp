#include "services/gdpr.h"

#include "platform/browser.h"
#include "platform/log.h"
#include "platform/resources.h"

void GDPR::Awake() {
  showing_ = this;
  for (platform::Slider* s : {confirmSlider, consentSlider}) {
    if (s != nullptr) s->onValueChanged.AddListener([this] { ValueChangeCheck(); });
  }
  if (validateBtn != nullptr) validateBtn->onClick.AddListener([this] { btnValidateClicked(); });
  if (refuseBtn != nullptr) refuseBtn->onClick.AddListener([this] { btnRefuseClicked(); });
  ValueChangeCheck();
}

void GDPR::OnDestroy() {
  // The acceptance step belongs to this panel's showing; a newer panel keeps its own.
  if (showing_ != this) return;
  showing_ = nullptr;
  callback = nullptr;
  refuseCallback = nullptr;
}

void GDPR::ValueChangeCheck() {
  const bool confirmed = confirmSlider != nullptr && confirmSlider->value() == 1.0f;
  const bool consented = consentSlider != nullptr && consentSlider->value() == 1.0f;
  if (confirmSliderFill != nullptr) confirmSliderFill->SetFillAmount(confirmed ? 1.0f : 0.0f);
  if (consentSliderFill != nullptr) consentSliderFill->SetFillAmount(consented ? 1.0f : 0.0f);
  // Moved but short of the end: 0.99 does not count, and the player is told.
  const std::pair<platform::Slider*, platform::Text*> hints[] = {{confirmSlider, confirmHint}, {consentSlider, consentHint}};
  for (const auto& [slider, hint] : hints) {
    if (slider != nullptr && hint != nullptr) hint->gameObject().SetActive(slider->value() > 0.0f && slider->value() < 1.0f);
  }
  SetValidateEnabled(confirmed && consented);
}

void GDPR::SetValidateEnabled(bool enabled) {
  if (validateBtn == nullptr) return;
  validateBtn->interactable = enabled;
  const char* picture = enabled ? kValidateEnabledPicture : kValidateDisabledPicture;
  if (platform::LoadPicture(picture) == nullptr) return;  // the picture stays as it was
  if (auto* image = validateBtn->gameObject().GetComponent<platform::Image>()) image->sprite = picture;
}

void GDPR::btnRefuseClicked() {
  platform::Log("GDPR refused, the game goes on without consent");
  if (refuseCallback) {
    std::function<void()> run = refuseCallback;
    run();
  }
}

void GDPR::OpenPrivacyLink() { platform::OpenURL(privacyLink); }

void GDPR::btnValidateClicked() {
  if (validateBtn != nullptr && !validateBtn->interactable) return;
  platform::Log("GDPR accepted, lets run game");
  if (callback) {
    // The callback may remove this panel (and clear the callback): run a copy.
    std::function<void()> run = callback;
    run();
  }
}
