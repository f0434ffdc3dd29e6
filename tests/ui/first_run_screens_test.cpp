// The first run in the real window: the agreement, the consent panel's sliders dragged with the
// pointer, a tutorial step with its hand, and the settings panel.
#include <gtest/gtest.h>

#include "economy/app_constant.h"
#include "levels/ui_manager.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "presentation/setting_panel.h"
#include "presentation/tutorial_manager.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

using platform::GameObject;

bool Shown(const GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

bool ClickNamed(Harness& h, const char* name) {
  GameObject* o = platform::FindObject(name);
  return o != nullptr && h.Click(*o);
}

platform::Slider* SliderNamed(const char* name) {
  GameObject* o = platform::FindObject(name);
  return o != nullptr ? o->GetComponent<platform::Slider>() : nullptr;
}

TEST(FirstRunScreens, AgreementConsentSlidersAndTheTutorialsHand) {
  HarnessOptions options;
  options.servicesJson = R"({"ads": {"consent": "applies", "country": "DE"}})";
  Harness h(options);
  ASSERT_TRUE(h.app().ok()) << h.app().error();

  // The consent panel, over the agreement: the pointer drags each handle to the end of its track.
  ASSERT_TRUE(h.RunUntil([] { return SliderNamed("confirmSlider") != nullptr && SliderNamed("consentSlider") != nullptr; }, 10.0))
      << "no consent panel where consent applies";
  h.RunFor(0.8);
  GameObject* handle = platform::FindObject("confirmSlider/Handle");
  ASSERT_NE(handle, nullptr);
  const float trackWidth = h.app().CanvasToWindow({600, 0}).x - h.app().CanvasToWindow({0, 0}).x;
  ASSERT_TRUE(h.Drag(*handle, {trackWidth * 1.1f, 0}));
  EXPECT_FLOAT_EQ(SliderNamed("confirmSlider")->value(), 1.0f) << "the drag did not move the slider to its end";
  EXPECT_FLOAT_EQ(SliderNamed("consentSlider")->value(), 0.0f);
  h.RunFor(0.3);
  h.Keep(h.Screenshot(), "consent_one_slider");
  ASSERT_TRUE(ClickNamed(h, "validateBtn"));
  h.RunFor(0.5);
  EXPECT_NE(SliderNamed("consentSlider"), nullptr) << "validate with one slider closed the panel";
  GameObject* second = platform::FindObject("consentSlider/Handle");
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(h.Drag(*second, {trackWidth * 1.1f, 0}));
  ASSERT_TRUE(ClickNamed(h, "validateBtn"));

  // Then the agreement.
  ASSERT_TRUE(
      h.RunUntil([] { return Shown(platform::FindObject("eula")) && platform::FindObject("GDPRCanvas") == nullptr; }, 5.0))
      << "no agreement after the consent on a fresh install";
  h.RunFor(0.8);
  h.Keep(h.Screenshot(), "agreement");
  ASSERT_TRUE(ClickNamed(h, "AcceptBtn"));

  // The tutorial's first step: the hand over the tube to tap.
  ASSERT_TRUE(h.RunUntil([] { return TutorialStepShown() != nullptr; }, 10.0)) << "no tutorial step after the consent";
  h.RunFor(2.5);  // the balls' drop-in over
  const Step* step = TutorialStepShown();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->guideText != nullptr ? step->guideText->text : "", step->textToDisplay);
  h.Keep(h.Screenshot(), "tutorial_step");
}

TEST(FirstRunScreens, SettingsPanel) {
  HarnessOptions options;
  options.returningPlayer = true;
  Harness h(options);
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(h.RunUntil(
      [] {
        return UiManager::instance != nullptr && Shown(UiManager::instance->mainMenu()->menuPanelScroll) &&
               AppConstant::isMainMenu(InputLock::Current());
      },
      10.0));
  h.RunFor(0.5);
  ASSERT_TRUE(ClickNamed(h, "SettingsBtn"));
  ASSERT_TRUE(h.RunUntil([] { return Shown(&UiManager::instance->settingsPanel()->gameObject()); }, 2.0));
  h.RunFor(0.8);
  h.Keep(h.Screenshot(), "settings_panel");
  // The sound switch is the player's: a click turns it off and stores it.
  ASSERT_TRUE(ClickNamed(h, "soundOn"));
  h.RunFor(0.3);
  EXPECT_EQ(platform::prefs::GetInt(AppConstant::SoundOn, 1), 0);
}

}  // namespace
}  // namespace ui_test
