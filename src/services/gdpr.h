#pragma once
// The consent panel (resource "GDPR/GDPRCanvas"): two sliders the player slides to the end, a
// validate button enabled only when both are there, a refusal, and a privacy link. Validating
// runs the static callback (the ad manager's acceptance step with consent), refusing the refusal
// callback (the same step without consent); both go with the panel. A slider let go short of its
// end says so under it.
#include <functional>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class GDPR : public platform::Component {
 public:
  platform::Slider* confirmSlider = nullptr;
  platform::Slider* consentSlider = nullptr;
  platform::Image* confirmSliderFill = nullptr;
  platform::Image* consentSliderFill = nullptr;
  platform::Button* validateBtn = nullptr;
  platform::Button* refuseBtn = nullptr;
  platform::Text* confirmHint = nullptr;  // shown while its slider is short of its end
  platform::Text* consentHint = nullptr;
  std::string privacyLink;

  static inline std::function<void()> callback;
  static void SetClickCallback(std::function<void()> behaviour) { callback = std::move(behaviour); }
  static inline std::function<void()> refuseCallback;

  static constexpr const char* kValidateEnabledPicture = "GDPR/btn_gdpr_ok";
  static constexpr const char* kValidateDisabledPicture = "GDPR/btn_gdpr_ok_grey";

  void Awake() override;
  void OnDestroy() override;

  void ValueChangeCheck();
  void OpenPrivacyLink();
  void btnValidateClicked();
  void btnRefuseClicked();

 private:
  void SetValidateEnabled(bool enabled);
  static inline GDPR* showing_ = nullptr;  // the newest panel
};
