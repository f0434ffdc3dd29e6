// The first run as a new player has it: the splash's agreement, the consent panel, the bounded
// wait for the tuning, the tutorial, the settings switches and the reminder.
#include <filesystem>
#include <functional>
#include <fstream>

#include "ads/ads_manager_sort.h"
#include "presentation/audio_manager.h"
#include "presentation/tutorial_manager.h"
#include "platform/audio.h"
#include "platform/sim/sim_analytics.h"
#include "platform/sim/sim_notifications.h"
#include "platform/ui.h"
#include "scene/scene_fixture.h"
#include "platform/prefs.h"
#include "services/gdpr.h"
#include "services/notifications.h"
#include "services/remote_data_holder.h"

namespace {

using content::Runner;
using platform::Json;

class FirstRun : public SceneTest {
 protected:
  // A fresh install: nothing stored.
  content::RunnerOptions Fresh() {
    content::RunnerOptions o = Options({{"EulaAccepted", "0"}});
    o.prefs.clear();
    return o;
  }
  void WriteServices(const std::string& json) { std::ofstream(dir_ + "/services.json") << json; }
  static int GameSceneEntries(const Json& d) {
    int n = 0;
    for (const auto& e : d["log"]) n += e.get<std::string>() == "Start-up done, opening the game";
    return n;
  }
  // Taps the tube the hand points at until the tutorial has reloaded the scene; `onStep` looks
  // at each step before its tap.
  void PlayTutorial(Runner& r, const std::function<void(const Step&)>& onStep = {}) {
    for (int taps = 0; taps < 40 && TutorialManager::instance != nullptr; ++taps) {
      r.Wait(0.3);
      Tutorial* t = TutorialManager::instance->CurrentTutorial();
      ASSERT_NE(t, nullptr);
      if (t->Finished()) continue;
      const Step& s = t->steps[static_cast<size_t>(t->currStepIndex)];
      if (onStep) onStep(s);
      ASSERT_NE(s.toClickOn, nullptr);
      ASSERT_TRUE(TutorialManager::instance->handObj->activeSelf()) << "the hand shows the step";
      std::string error;
      ASSERT_TRUE(r.TapOver(*s.toClickOn, "step tube", &error)) << error;
      r.UntilIdle(5);
    }
  }
};

TEST_F(FirstRun, AcceptAndDeclineStoreTheAnswerAndOpenTheGameOnce) {
  for (const char* button : {"AcceptBtn", "DeclineBtn"}) {
    SCOPED_TRACE(button);
    // The old game has to end before its prefs file is removed, or whatever it stores while ending
    // could land in the new install.
    runner_.reset();
    std::filesystem::remove(dir_ + "/prefs.json");
    Runner& r = Start(Fresh());
    Json d = r.Dump();
    EXPECT_EQ(d["sceneIndex"], 0);
    EXPECT_TRUE(Has(d["panels"], "eula")) << "a fresh install shows the agreement";
    Do(std::string("tap ") + button);
    Do("until-game");
    d = r.Dump();
    EXPECT_EQ(d["sceneIndex"], 1);
    EXPECT_EQ(Runner::PrefText("EulaAccepted"), "1");
    // Both buttons store EulaAccepted as 1, and the answer itself is kept in npa: 0 for accept, 1
    // for decline.
    EXPECT_EQ(Runner::PrefText("npa"), std::string(button) == "AcceptBtn" ? "0" : "1");
    EXPECT_EQ(GameSceneEntries(d), 1);
    r.Wait(2);
    // The entry line was handed out with the dump above. Another one within two seconds would mean
    // that a second path also opened the game.
    EXPECT_EQ(GameSceneEntries(r.Dump()), 0) << "the game scene is entered once";
  }
  // A returning player skips the agreement.
  Runner& r = Restart(Options({{"EulaAccepted", "1"}}));
  // With the agreement stored, the game scene is already open when the restart returns, without a
  // tap.
  EXPECT_EQ(r.Dump()["sceneIndex"], 1);
}

TEST_F(FirstRun, ThePrivacyLinksOpenThePolicyPage) {
  Runner& r = Start(Fresh());
  Do("tap privacypolicy");
  // Comparing the whole array also proves that one tap opened a single page.
  EXPECT_EQ(r.Dump()["openedURLs"], Json::array({"https://tubesort.example.com/privacy"}));
}

// Holds the consent panel open through several incomplete answers, then completes it. Time has to
// stay stopped and the game closed until then, and the agreement underneath still needs its own
// answer.
TEST_F(FirstRun, ConsentPanelStopsTimeUntilBothSlidersAreAtTheEndAndValidated) {
  WriteServices(R"({"ads": {"consent": "applies", "country": "DE"}})");
  Runner& r = Start(Fresh());
  Json d = r.Dump();
  ASSERT_TRUE(Has(d["panels"], "GDPRCanvas"));
  EXPECT_EQ(d["timeScale"], 0.0);
  EXPECT_EQ(d["consent"]["hasUserConsent"], nullptr) << "no consent flags before the answer";
  // Longer than the seven seconds within which the remote configuration test expects the game to
  // open, so it is the consent that holds it back.
  r.Wait(8);
  EXPECT_EQ(r.Dump()["sceneIndex"], 0) << "the game waits for the consent";

  platform::Button* validate = platform::FindObject("validateBtn")->GetComponent<platform::Button>();
  Do("drag confirmSlider 1000 0");
  EXPECT_FALSE(validate->interactable) << "one slider is not enough";
  // Tapping the disabled button has to do nothing. Checking interactable alone would not show that
  // the tap is ignored.
  Do("tap validateBtn");
  EXPECT_EQ(r.Dump()["sceneIndex"], 0);
  // Nearly the whole way: still not enabled.
  auto* consent = platform::FindObject("consentSlider")->GetComponent<platform::Slider>();
  // Sets the value directly, because a drag could not stop so close to the end. 0.99 must not
  // count as complete.
  consent->SetValue(0.99f);
  EXPECT_FALSE(validate->interactable);
  Do("drag consentSlider 1000 0");
  EXPECT_TRUE(validate->interactable);
  Do("tap validateBtn");
  // Time runs again as soon as the consent is validated, before the agreement is answered.
  EXPECT_EQ(r.Dump()["timeScale"], 1.0);
  Do("tap AcceptBtn");  // the agreement under the consent panel
  Do("until-game");
  d = r.Dump();
  EXPECT_EQ(d["sceneIndex"], 1);
  EXPECT_EQ(d["timeScale"], 1.0);
  // The whole object is compared, so a missing flag, a wrong one or an extra one fails.
  EXPECT_EQ(d["consent"], Json({{"hasUserConsent", true}, {"isAgeRestrictedUser", false}, {"doNotSell", false}}));
  EXPECT_EQ(GameSceneEntries(d), 1);
  // The callback is static and could outlive the panel it belongs to, so it has to be empty once
  // the game is open.
  EXPECT_FALSE(GDPR::callback) << "the panel's callback goes with the panel";
}

// The sliders move with the finger from where it pressed (a press does not jump them), a
// slider short of its end says so, and NO, THANKS lets a player who refuses play on without
// consent, which the agreement's ACCEPT afterwards does not turn into consent.
TEST_F(FirstRun, ConsentPanelSlidersFollowTheFingerAndARefusalPlaysOnWithoutConsent) {
  WriteServices(R"({"ads": {"consent": "applies", "country": "DE"}})");
  Runner& r = Start(Fresh());
  ASSERT_TRUE(Has(r.Dump()["panels"], "GDPRCanvas"));
  auto* confirm = platform::FindObject("confirmSlider")->GetComponent<platform::Slider>();
  platform::GameObject* hint = platform::FindObject("confirmSliderHint", true);
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->activeSelf()) << "untouched: no hint";
  Do("drag confirmSlider 150 0");  // a quarter of the 600-unit track
  EXPECT_NEAR(confirm->value(), 0.25f, 0.01f);
  EXPECT_TRUE(hint->activeSelf()) << "short of the end: says so";
  Do("drag confirmSlider 150 0");  // pressed at the track's middle: moves on from 0.25, no jump
  EXPECT_NEAR(confirm->value(), 0.5f, 0.01f);
  Do("drag confirmSlider 1000 0");
  EXPECT_EQ(confirm->value(), 1.0f);
  EXPECT_FALSE(hint->activeSelf());
  Do("tap refuseBtn");
  Json d = r.Dump();
  EXPECT_FALSE(Has(d["panels"], "GDPRCanvas"));
  EXPECT_EQ(d["timeScale"], 1.0);
  EXPECT_EQ(d["consent"]["hasUserConsent"], false);
  EXPECT_EQ(Runner::PrefText("npa"), "1");
  Do("tap AcceptBtn");
  Do("until-game");
  d = r.Dump();
  EXPECT_EQ(d["sceneIndex"], 1);
  EXPECT_EQ(d["consent"]["hasUserConsent"], false) << "the refusal stands";
  EXPECT_EQ(Runner::PrefText("EulaAccepted"), "1");
}

TEST_F(FirstRun, RemoteConfigurationThatNeverAnswersStillOpensTheGameWithinTheBound) {
  WriteServices(R"({"remote_config": {"result": "pending"}})");
  Runner& r = Start(Options({{"EulaAccepted", "1"}}));
  const Json d = r.Dump();
  EXPECT_EQ(d["sceneIndex"], 1);
  EXPECT_TRUE(LogHas(d, "fetched status: UNKNOWN")) << d["log"];
  // Real time since start-up includes the whole wait for the configuration, so this limits what
  // the player sits through.
  EXPECT_LT(r.app().engine().time().realtimeSinceStartup, 7.0);
}

TEST_F(FirstRun, TheTutorialPlayedWhereTheHandPointsEndsInLevelOne) {
  // No IsTutorialOn is given here, unlike in the settings tests, so the tutorial runs.
  Runner& r = Start(Options({{"EulaAccepted", "1"}}));
  ASSERT_NE(TutorialManager::instance, nullptr);
  Json d = r.Dump();
  EXPECT_TRUE(LogHas(d, "Tutorial Started 0"));
  PlayTutorial(r);
  r.Wait(1.5);
  d = r.Dump();
  EXPECT_TRUE(LogHas(d, "Tutorial Ended 1"));
  EXPECT_TRUE(LogHas(d, "Tutorials complete"));
  EXPECT_EQ(Runner::PrefText("IsTutorialOn"), "0");
  EXPECT_EQ(d["screen"], "game");
  EXPECT_EQ(d["level"], 0);
  EXPECT_FALSE(d["tubes"].empty());
  int progression = 0;
  for (const auto& e : platform::SimProgressionAnalytics()->Events()) progression += e.name.find("Tutorial") != std::string::npos;
  // Two tutorials, each with a start and an end, each of those sent as two events: 2 x 2 x 2 = 8.
  EXPECT_EQ(progression, 8) << "a design and a progression event at each start and end";
}

// The banner is asked for at start, but it waits until the player reaches the game: never over
// the agreement or the tutorial; from level 1 on it shows.
TEST_F(FirstRun, NoBannerBeforeTheFirstLevel) {
  const auto banner = [] { return AdsManagerSort::instance != nullptr && AdsManagerSort::instance->isBannerShowing; };
  Runner& r = Start(Fresh());
  r.Wait(1);
  ASSERT_TRUE(Has(r.Dump()["panels"], "eula"));
  EXPECT_FALSE(banner()) << "over the agreement";
  Do("tap AcceptBtn");
  Do("until-game");
  r.Wait(1);
  ASSERT_NE(TutorialManager::instance, nullptr);
  EXPECT_FALSE(banner()) << "over the tutorial";
  PlayTutorial(r);
  r.Wait(1.5);
  EXPECT_EQ(r.Dump()["level"], 0);
  EXPECT_TRUE(banner()) << "at level 1";
  // A returning player sees it from the menu on, but not over the splash.
  Runner& again = Restart(Options());
  EXPECT_TRUE(banner());
  again.Wait(0.1);
}

TEST_F(FirstRun, EachTutorialStepShowsOnlyItsOwnGuideText) {
  Runner& r = Start(Options({{"EulaAccepted", "1"}}));
  int secondBoardSteps = 0;
  PlayTutorial(r, [&secondBoardSteps](const Step& s) {
    std::vector<const platform::GameObject*> shown;
    for (const char* name : {"Tutorial1GuideText", "Tutorial2GuideText"}) {
      const platform::GameObject* o = platform::FindObject(name, true);
      ASSERT_NE(o, nullptr) << name;
      if (o->activeInHierarchy()) shown.push_back(o);
    }
    const TutorialManager* m = TutorialManager::instance;
    ASSERT_EQ(shown.size(), 1u) << "board " << m->currentTutorialIndex << " step " << m->CurrentTutorial()->currStepIndex;
    EXPECT_EQ(shown[0], &s.guideText->gameObject());
    secondBoardSteps += m->currentTutorialIndex == 1;
  });
  EXPECT_EQ(secondBoardSteps, 6);
}

TEST_F(FirstRun, AFastSecondTapOnTheLastStepIsIgnored) {
  Runner& r = Start(Options({{"EulaAccepted", "1"}}));
  Tutorial* t = TutorialManager::instance->CurrentTutorial();
  r.Wait(0.3);
  while (t->currStepIndex < static_cast<int>(t->steps.size()) - 1) t->EnableNextStep();
  // The loop above moves through the earlier steps with no time passing, so the guard of one
  // second concerns the end of the board. With n steps, this call takes the index from n - 1 to n
  // and the next must leave it there.
  t->EnableNextStep();
  t->EnableNextStep();  // the second tap within the second
  EXPECT_EQ(t->currStepIndex, static_cast<int>(t->steps.size()));
  r.Wait(1.5);
  // Had both calls counted, the switch to the next board would have run twice and the index would
  // be 2.
  EXPECT_EQ(TutorialManager::instance->currentTutorialIndex, 1) << "the next board, not one skipped";
}

TEST_F(FirstRun, SettingsSwitchesApplyAtOnceAndSurviveARestart) {
  Runner& r = Start(Options({{"IsTutorialOn", "0"}}));
  Do("tap SettingsBtn");
  EXPECT_TRUE(platform::FindObject("soundOn") != nullptr);
  Do("tap SoundBtn");
  EXPECT_EQ(Runner::PrefText("SoundOn"), "0");
  EXPECT_TRUE(AudioManager::instance->IsSfxMuted());
  Do("tap MusicBtn");
  EXPECT_EQ(Runner::PrefText("MusicOn"), "0");
  EXPECT_TRUE(AudioManager::instance->IsMusicMuted());
  Do("tap NotificationsBtn");
  EXPECT_EQ(Runner::PrefText("NotificationsOn"), "0");
  Do("tap RateUsBtn");
  Do("tap PrivacyPolicyBtn");
  EXPECT_EQ(r.Dump()["openedURLs"], Json::array({"https://play.google.com/store/apps/details?id=com.tubesort.game",
                                                 "https://tubesort.example.com/privacy"}));

  Runner& again = Restart(Options({{"IsTutorialOn", "0"}}));
  EXPECT_TRUE(AudioManager::instance->IsSfxMuted());
  EXPECT_TRUE(AudioManager::instance->IsMusicMuted());
  Do("tap SettingsBtn");
  EXPECT_TRUE(platform::FindObject("soundOf") != nullptr);
  EXPECT_TRUE(platform::FindObject("NotificationsOff") != nullptr);
  Do("tap SoundBtn");
  EXPECT_EQ(Runner::PrefText("SoundOn"), "1");
  EXPECT_FALSE(AudioManager::instance->IsSfxMuted());
  (void)again;
}

TEST_F(FirstRun, RemoveAdsFromTheGameScreenGoesHomeFirst) {
  Runner& r = Start(Options({{"IsTutorialOn", "0"}}));
  Do("tap PlayBtn");
  r.Wait(0.5);
  ASSERT_EQ(r.Dump()["screen"], std::string("game"));
  // Opened directly, so the tap below happens with the settings panel above the game screen. Going
  // home has to close it as well.
  platform::FindObject("SettingsPanel", true)->SetActive(true);
  Do("tap RemoveAdBtn");
  const Json d = r.Dump();
  EXPECT_EQ(d["screen"], "main_menu");
  EXPECT_TRUE(Has(d["panels"], "RemoveAdPanel"));
  EXPECT_FALSE(Has(d["panels"], "SettingsPanel"));
}

TEST_F(FirstRun, APauseSchedulesOneReminderAtTheRemoteTimeAndAResumeCancelsIt) {
  // The value of sort_data is itself JSON text inside a string, hence the escaped quotes.
  WriteServices(R"({"remote_config": {"values": {"sort_data": "{\"notificationTime\": 30}"}}})");
  Runner& r = Start(Options({{"IsTutorialOn", "0"}}));
  Do("pause");
  Json d = r.Dump();
  ASSERT_EQ(d["notifications"].size(), 1u);
  // A reference into d, so d must not be assigned again while n is in use.
  const Json& n = d["notifications"][0];
  // The remote value is in minutes and the times are in seconds: 30 gives a gap of 1800. Comparing
  // the gap keeps the test independent of the start time.
  EXPECT_DOUBLE_EQ(n["dueAt"].get<double>() - n["scheduledAt"].get<double>(), 30 * 60.0);
  EXPECT_FALSE(n["title"].get<std::string>().empty());
  Do("resume");
  EXPECT_TRUE(r.Dump()["notifications"].empty());

  // Switched off: nothing is scheduled.
  platform::prefs::SetInt("NotificationsOn", 0);
  Do("pause");
  EXPECT_TRUE(r.Dump()["notifications"].empty());
}

TEST_F(FirstRun, NoReminderWithoutTextsOrWithNegativeMinutes) {
  Runner& r = Start(Options({{"IsTutorialOn", "0"}}));
  RemoteData negative;
  negative.notificationTime = -5;
  CurrentRemoteDataHolder().Publish(negative);
  Do("pause");
  Json d = r.Dump();
  EXPECT_TRUE(d["notifications"].empty());
  EXPECT_TRUE(LogHas(d, "is negative; nothing scheduled"));
  // The game has to be resumed first, so that the second pause is a real change of state.
  Do("resume");
  platform::prefs::SetInt("NotificationsOn", 1);
  // Default tuning replaces the negative minutes and the switch is on, so the emptied texts are
  // the one reason left for scheduling nothing.
  CurrentRemoteDataHolder().Publish(RemoteData{});
  Notifications::Instance->content.clear();
  Do("pause");
  d = r.Dump();
  EXPECT_TRUE(d["notifications"].empty());
  EXPECT_TRUE(LogHas(d, "no reminder text"));
}

}  // namespace
