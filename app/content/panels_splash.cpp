// The splash scene's content: the splash manager with its user agreement, the privacy policy
// button, the game-services start, and the consent panel template "GDPR/GDPRCanvas".
#include "content/panels_splash.h"

#include "ads/ads_manager_sort.h"

#include "content/art_paths.h"
#include "content/ui_kit.h"
#include "platform/resources.h"
#include "services/gdpr.h"
#include "services/splash_manager.h"

namespace content {

using platform::GameObject;
using namespace ui_kit;

namespace {

// A slider of the consent panel: a track, its fill and a round handle; its value mirrors into
// `fill` through the panel.
platform::Slider* MakeSlider(platform::Transform* parent, const std::string& name, platform::Vec2 pos, const std::string& caption,
                             platform::Image** statusFill, platform::Text** hint) {
  GameObject* row = MakeNode(parent, name + "Row", pos, {800, 170});
  MakeText(&row->transform(), "Caption", {0, 50}, {800, 70}, caption, 36, colors::kOnPanel);
  platform::Image* track =
      MakeImage(&row->transform(), name, {-40, -35}, {600, 56}, colors::kPanelLight, std::string(paths::kProgressBack));
  auto* slider = track->gameObject().AddComponent<platform::Slider>();
  platform::Image* fill =
      MakeImage(&track->transform(), "Fill", {0, 0}, {600, 56}, colors::kWhite, std::string(paths::kProgressFill));
  fill->type = platform::ImageType::Filled;
  fill->fillMethod = platform::FillMethod::Horizontal;
  fill->raycastTarget = false;
  platform::Image* handle =
      MakeImage(&track->transform(), "Handle", {0, 0}, {96, 96}, colors::kWhite, std::string(paths::kButtonRound));
  handle->raycastTarget = true;  // a press on the handle drags the slider
  slider->fillRect = fill;
  slider->handleRect = &handle->transform();
  // The status light beside the slider: filled when the slider is at its end.
  platform::Image* status =
      MakeImage(&row->transform(), name + "Fill", {340, -35}, {64, 64}, colors::kWhite, std::string(paths::kTick));
  status->type = platform::ImageType::Filled;
  status->fillMethod = platform::FillMethod::Horizontal;
  status->raycastTarget = false;
  *statusFill = status;
  *hint =
      MakeText(&row->transform(), name + "Hint", {-40, -85}, {700, 44}, "Not at the end: slide all the way", 30, colors::kRed);
  (*hint)->gameObject().SetActive(false);
  return slider;
}

GameObject* MakeConsentPanel(platform::Transform* parent, const std::string& privacyLink) {
  GameObject* canvas = MakeCanvas("GDPRCanvas", 100);
  if (parent != nullptr) canvas->transform().SetParent(parent, false);
  GameObject* box = nullptr;
  GameObject* modal = MakeModal(&canvas->transform(), "GDPR", {940, 1240}, "YOUR PRIVACY", &box);
  modal->SetActive(true);
  MakeText(&box->transform(), "Message", {0, 360}, {840, 180}, "We and our partners use data to show ads. Slide both to agree.",
           38, colors::kOnPanel);
  auto* gdpr = modal->AddComponent<GDPR>();
  gdpr->privacyLink = privacyLink;
  gdpr->confirmSlider =
      MakeSlider(&box->transform(), "confirmSlider", {0, 170}, "I am 16 or older", &gdpr->confirmSliderFill, &gdpr->confirmHint);
  gdpr->consentSlider = MakeSlider(&box->transform(), "consentSlider", {0, -20}, "I agree to personalised ads",
                                   &gdpr->consentSliderFill, &gdpr->consentHint);
  gdpr->validateBtn = MakeButton(&box->transform(), "validateBtn", {0, -235}, {560, 140}, colors::kWhite, "OK", 60, {},
                                 std::string(paths::kGdprOkGrey));
  gdpr->refuseBtn = MakeButton(&box->transform(), "refuseBtn", {0, -375}, {560, 100}, colors::kPanelLight, "NO, THANKS", 40, {});
  MakeButton(&box->transform(), "PrivacyLinkBtn", {0, -495}, {560, 90}, colors::kPanelLight, "PRIVACY POLICY", 36,
             [gdpr] { gdpr->OpenPrivacyLink(); });
  // Validation is the ad manager's acceptance step (both sliders at their end: consent given);
  // the panel goes with it, and its callback with the panel.
  GDPR::SetClickCallback([canvas] {
    if (AdsManagerSort::instance != nullptr) AdsManagerSort::instance->GDPRPopupAccepted(true);
    platform::Destroy(canvas);
  });
  // A refusal records no consent, and the game goes on.
  GDPR::refuseCallback = [canvas] {
    if (AdsManagerSort::instance != nullptr) AdsManagerSort::instance->GDPRPopupAccepted(false);
    platform::Destroy(canvas);
  };
  return canvas;
}

}  // namespace

// The template runs later, when the settings reference may no longer be valid, so the lambda holds
// its own copy of the link.
void RegisterSplashContent(const SplashSettings& settings) {
  const std::string link = settings.privacyLink;
  platform::RegisterTemplate("GDPR/GDPRCanvas", [link](platform::Transform* parent) { return MakeConsentPanel(parent, link); });
}

void BuildSplashPanels(platform::Transform* canvas, const SplashSettings& settings, const RemoteConfigSort* tuning) {
  GameObject* managerObj = platform::CreateGameObject("SplashManager", canvas);
  auto* splash = managerObj->AddComponent<SplashManager>();
  splash->tuning = tuning;
  splash->splashDisplayTime = settings.splashDisplayTime;
  splash->remoteConfigTimeout = settings.remoteConfigTimeout;
  splash->privacyLink = settings.privacyLink;
  platform::CreateGameObject("InitializeServices", canvas)->AddComponent<InitializeServices>();

  GameObject* box = nullptr;
  splash->eula = MakeModal(canvas, "eula", {920, 1100}, "WELCOME", &box);
  MakeText(&box->transform(), "Message", {0, 230}, {820, 300},
           "Please read and accept our user agreement and privacy policy to play.", 42, colors::kOnPanel);
  MakeButton(&box->transform(), "AcceptBtn", {0, -60}, {560, 150}, colors::kGreen, "ACCEPT", 58,
             [splash] { splash->AcceptEula(); });
  MakeButton(&box->transform(), "DeclineBtn", {0, -230}, {560, 120}, colors::kPanelLight, "DECLINE", 46,
             [splash] { splash->CancelEula(); });
  platform::Button* privacy =
      MakeButton(&box->transform(), "privacypolicy", {0, -390}, {560, 100}, colors::kBlue, "PRIVACY POLICY", 38, {});
  auto* link = privacy->gameObject().AddComponent<privacypolicy>();
  link->privacyLink = settings.privacyLink;
  privacy->onClick.AddListener([link] { link->PrivacyPolicyBtn(); });
}

}  // namespace content
