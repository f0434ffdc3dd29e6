#pragma once
// The consent panel (resource "GDPR/GDPRCanvas"): two sliders the player slides to the end, a
// validate button enabled only when both are there, and a privacy link. Validating runs the
// static callback, which the ad manager sets to its acceptance step; the callback goes with the
// panel.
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
  std::string privacyLink;

  static inline std::function<void()> callback;
  static void SetClickCallback(std::function<void()> behaviour) { callback = std::move(behaviour); }

  static constexpr const char* kValidateEnabledPicture = "GDPR/btn_gdpr_ok";
  static constexpr const char* kValidateDisabledPicture = "GDPR/btn_gdpr_ok_grey";

  void Awake() override;
  void OnDestroy() override;

  void ValueChangeCheck();
  void OpenPrivacyLink();
  void btnValidateClicked();

 private:
  void SetValidateEnabled(bool enabled);
  static inline GDPR* showing_ = nullptr;  // the newest panel
};
