// The game in Spanish in the real window: chosen in the settings, every caption on screen
// changes at once, the choice is stored, and the main screens are kept as screenshots.
#include <gtest/gtest.h>

#include "economy/app_constant.h"
#include "levels/game_screen.h"
#include "levels/ui_manager.h"
#include "platform/catalogue.h"
#include "platform/prefs.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

bool Shown(const platform::GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

const std::string& ShownText(const char* path) {
  static const std::string none;
  const platform::GameObject* o = platform::FindObject(path);
  const auto* t = o != nullptr ? o->GetComponentInChildren<platform::Text>(true) : nullptr;
  return t != nullptr ? platform::catalogue::Shown(t->text) : none;
}

TEST(SpanishScreens, ChosenInTheSettingsEveryScreenSpeaksSpanish) {
  Harness h(ReturningPlayerAt(11));
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(OpenSettingsFromMenu(h));
  EXPECT_EQ(ShownText("SettingsPanel/Box/LanguageBtn"), "AUTO");
  // AUTO -> English -> Español.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(h.Click(Named("SettingsPanel/Box/LanguageBtn")));
    h.RunFor(0.3);
  }
  EXPECT_EQ(platform::prefs::GetString(AppConstant::Language), "es");
  EXPECT_EQ(ShownText("SettingsPanel/Box/LanguageBtn"), "Español");
  EXPECT_EQ(ShownText("SettingsPanel/Box/Title"), "AJUSTES");
  h.Keep(h.Screenshot(), "es_settings");
  ASSERT_TRUE(h.Click(Named("SettingsPanel/Box/CloseBtn")));
  h.RunFor(0.6);
  EXPECT_EQ(ShownText("PlayBtn"), "JUGAR NIVEL 12");
  h.Keep(h.Screenshot(), "es_home");
  ASSERT_TRUE(h.Click(Named("StoreTab")));
  h.RunFor(0.8);
  h.Keep(h.Screenshot(), "es_store");
  ASSERT_TRUE(h.Click(Named("LevelsTab")));
  h.RunFor(0.8);
  h.Keep(h.Screenshot(), "es_levels");
  ASSERT_TRUE(h.Click(Named("HomeTab")));
  h.RunFor(0.8);
  ASSERT_TRUE(h.Click(Named("PlayBtn")));
  ASSERT_TRUE(h.RunUntil([] { return Shown(&UiManager::instance->gameScreen()->gameObject()) && BallsAtRest(); }, 8.0));
  EXPECT_EQ(platform::catalogue::Shown(UiManager::instance->gameScreen()->levelText->text), "NIVEL: 12");
  h.Keep(h.Screenshot(), "es_level");
  ASSERT_TRUE(h.Click(Named("PauseBtn")));
  h.RunFor(0.6);
  h.Keep(h.Screenshot(), "es_pause");
  platform::catalogue::UseLanguage("en");  // the catalogue is the process's: the next test's English
}

}  // namespace
}  // namespace ui_test
