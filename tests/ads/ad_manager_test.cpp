// The ad manager through whole headless runs with the simulator: consent and start-up, the
// interstitial rules, the load loops, the rewarded videos and their grants, the milestones.
#include <cmath>

#include "ads/ad_card_panel.h"
#include "ads_fixture.h"
#include "platform/resources.h"
#include "platform/sim/sim_review.h"
#include "rewards/reward_button.h"
#include "rewards/watch_video_button.h"
#include "services/in_app_review.h"
#include "platform/ui.h"
#include "services/startup_gate.h"

namespace {

// Limits small enough for a run of a few seconds to cross each one. An interstitial is refused
// before 2 s, below level 2, and until 5 s after rVShownTime.
RemoteData QuickRules() {
  RemoteData r;
  r.inter_first_delay = 2;
  r.inter_first_level = 2;
  r.inter_pause_after_RV = 5;
  return r;
}

// A watch button of one purpose in the game scene, as the scene build dresses them.
RewardButton* MakeWatchButton(RewardType type, const std::string& name = "TestWatch") {
  platform::GameObject* o = platform::CreateGameObject(name);
  o->AddComponent<platform::Button>();
  auto* grant = o->AddComponent<WatchVideoButton>();
  grant->scene = GameManager::GM->scene();
  grant->gemsCount = 50;
  grant->spinsCount = 2;
  grant->chestKeyCount = 1;
  auto* reward = o->AddComponent<RewardButton>();
  reward->myRewardType = type;
  reward->scene = GameManager::GM->scene();
  // Listed, as the scene's RvListManager lists its buttons.
  AdsManagerSort::instance->allRewardButtons.push_back(reward->slot());
  AdsManagerSort::instance->CheckButtonsStatus();
  return reward;
}

TEST_F(AdsRunTest, ConsentStatesAndTheFlagsTheSdkIsGiven) {
  struct Case {
    const char* consent;
    int eula;  // stored "EulaAccepted"
    int npa;   // stored "npa" (-1: absent)
    bool hasConsent;
    const char* eulaAfter;
  };
  const Case cases[] = {
      {"unknown", 0, -1, false, "0"},  // not answered yet: no consent given
      {"does_not_apply", 0, -1, true, "1"},
      {"applies", 1, -1, true, "1"},
      {"does_not_apply", 0, 1, false, "1"},  // the player declined the agreement
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.consent) + " npa " + std::to_string(c.npa));
    content::RunnerOptions o = Options({std::string("consent=") + c.consent, "country=DE"});
    o.prefs.emplace_back("EulaAccepted", std::to_string(c.eula));
    if (c.npa >= 0) o.prefs.emplace_back("npa", std::to_string(c.npa));
    ASSERT_TRUE(Start(o));
    const auto& r = sim().record();
    EXPECT_EQ(r.hasUserConsent, c.hasConsent);
    EXPECT_EQ(r.ageRestricted, false);
    EXPECT_EQ(r.doNotSell, false);
    EXPECT_EQ(content::Runner::PrefText("EulaAccepted"), c.eulaAfter);
    EXPECT_TRUE(ads().adsInitialized());
    EXPECT_TRUE(r.bannerCreated);
    EXPECT_EQ(r.bannerColor, platform::Color(0, 0, 0, 1));
  }
}

TEST_F(AdsRunTest, ConsentAppliesWaitsForThePanelThenPassesTheAnswer) {
  // A new player: the SDK answers while the splash shows the agreement; the game scene waits
  // for both answers.
  content::RunnerOptions o = Options({"consent=applies", "init_latency=1.5"});
  // Overrides the accepted agreement from Options(), so the splash has a question of its own
  // besides the SDK's consent question.
  o.prefs.emplace_back("EulaAccepted", "0");
  EXPECT_TRUE(Start(o)) << "the splash asks for the agreement";
  EXPECT_FALSE(startup_gate::Opened());
  // Registered before the SDK answers at 1.5 s, because the panel is expected to be on screen once
  // the 2 s wait is over.
  platform::RegisterTemplate(AdsManagerSort::kConsentPanel,
                             [](platform::Transform* parent) { return platform::CreateGameObject("GDPRCanvas", parent); });
  run().Wait(2);  // past the SDK's answer
  EXPECT_TRUE(ads().gdprChecking);
  EXPECT_NE(platform::FindObject("GDPRCanvas"), nullptr);
  // Game time stands still while the panel is open, and no consent value has reached the SDK: the
  // optional is still empty, not false.
  EXPECT_EQ(platform::Engine::Current().time().timeScale, 0.0f);
  EXPECT_FALSE(sim().record().hasUserConsent.has_value());

  // The first answer is a refusal and the second an acceptance, so the false expected further down
  // can only come from the first.
  ads().GDPRPopupAccepted(false);
  ads().GDPRPopupAccepted(true);  // a second validation changes nothing
  run().Frames(3);
  EXPECT_FALSE(startup_gate::Opened()) << "the agreement is not answered yet";
  // This is the second of the two answers the gate waits for. Only after it may the game scene
  // open and the time scale return to 1.
  ASSERT_TRUE(run().Tap("AcceptBtn"));
  ASSERT_TRUE(run().UntilGame(10));
  EXPECT_EQ(platform::Engine::Current().time().timeScale, 1.0f);
  EXPECT_EQ(sim().record().hasUserConsent, false);
  EXPECT_EQ(content::Runner::PrefText("EulaAccepted"), "1");
  EXPECT_TRUE(startup_gate::Opened());
  EXPECT_NE(GameManager::GM, nullptr) << "the game scene opened";
}

// The agreement answered during the first run applies to the ad service before its next
// request; the banner waits until it is answered.
TEST_F(AdsRunTest, TheFirstRunAnswerReachesTheAdServiceBeforeItsNextRequest) {
  for (const char* answer : {"DeclineBtn", "AcceptBtn"}) {
    SCOPED_TRACE(answer);
    content::RunnerOptions o = Options({"consent=unknown"});
    o.prefs = {{"IsTutorialOn", "0"}};
    ASSERT_TRUE(Start(o));
    ASSERT_TRUE(run().SplashWaitsForPlayer());
    run().Wait(2);
    EXPECT_EQ(sim().record().hasUserConsent, false) << "nothing answered yet";
    EXPECT_FALSE(sim().record().bannerShown) << "no banner before consent is settled";
    const int requests = sim().record().requests;
    ASSERT_TRUE(run().Tap(answer));
    ASSERT_TRUE(run().UntilGame(10));
    run().Wait(3);
    const bool given = std::string(answer) == "AcceptBtn";
    EXPECT_EQ(sim().record().hasUserConsent, given);
    EXPECT_TRUE(sim().record().bannerShown) << "shown once consent settled";
    ASSERT_GT(sim().record().requests, requests) << "a request came after the answer";
    EXPECT_EQ(sim().record().consentAtLastRequest, given) << "the answer reached the service before it";
    runner_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
}

// Both start-up steps are reported again after the gate has opened. The log count covers the whole
// test, so 1 before and 1 after means the repeats loaded nothing.
TEST_F(AdsRunTest, TheGameSceneIsEnteredOnce) {
  ASSERT_TRUE(Start(Options()));
  const int loads = LogCount("Start-up done, opening the game");
  startup_gate::Reached(startup_gate::Step::ConsentSettled);
  startup_gate::Reached(startup_gate::Step::SplashDone, 1);
  run().Frames(3);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(LogCount("Start-up done, opening the game"), 1);
}

// Walks through the refusals one at a time, changing just the condition under test between calls.
// Each refusal has a log line whose count runs on through the test, so the expected numbers grow.
// Moving a wait or a call shifts the later ones.
TEST_F(AdsRunTest, InterstitialRules) {
  content::RunnerOptions o = Options();
  o.prefs.emplace_back("currentLevel", "1");
  ASSERT_TRUE(Start(o));
  EXPECT_TRUE(sim().record().bannerShown) << "asked for by the purchase manager's start";
  CurrentRemoteDataHolder().Publish(QuickRules());
  run().Wait(1);  // loaded, but too early
  ads().ShowInterstitial("level_complete");
  EXPECT_EQ(LogCount("Startup game conditions preventing ads to be shown from remoteVariables"), 1);
  // Now 3 s of waiting have passed, beyond the 2 s delay, so the level is what refuses the next
  // call. Both refusals log the same line, hence the count of 2.
  run().Wait(2);
  ads().ShowInterstitial("level_complete");  // level 1 of inter_first_level 2
  EXPECT_EQ(LogCount("Startup game conditions preventing ads to be shown from remoteVariables"), 2);
  // The level rule is met from here on, which lets the pause rule be reached. With rVShownTime at
  // 0 it asks for more than 5 s of game time.
  platform::prefs::SetInt("currentLevel", 2);
  ads().ShowInterstitial("level_complete");
  EXPECT_EQ(LogCount("Inter_pause_after_RV not met with time dif: "), 1) << "rVShownTime starts at 0";
  // The waits now add up to 1 + 2 + 2.5 = 5.5 s, past the pause of 5 s, and the first interstitial
  // shows.
  run().Wait(2.5);
  ads().ShowInterstitial("level_complete");
  EXPECT_EQ(sim().record().interstitialsShown, 1);
  run().Wait(1.5);  // closed, and the next one loaded 1.5 s later

  // A reward at t holds interstitials back until after t + inter_pause_after_RV.
  RewardButton* b = MakeWatchButton(RewardType::gmes_gameplay);
  run().Wait(2);
  b->WatchRewardedVideo();
  // Just longer than the one-second ad, so the reward has arrived and rVShownTime is set.
  run().Wait(1.2);
  ASSERT_GT(ads().rVShownTime, 0);
  ads().ShowInterstitial("level_complete");
  // Counted from the watch request, the three tries come at 1.2, 4.2 and 6.2 s. A reward at about
  // 1 s holds interstitials back until about 6 s, so only the last try shows one.
  run().Wait(3);
  ads().ShowInterstitial("level_complete");
  EXPECT_EQ(sim().record().interstitialsShown, 1);
  // One refusal from before the first interstitial and two after the reward.
  EXPECT_EQ(LogCount("Inter_pause_after_RV not met with time dif: "), 3);
  run().Wait(2);
  ads().ShowInterstitial("level_complete");
  EXPECT_EQ(sim().record().interstitialsShown, 2);

  // Remove-ads owned: the banner, once hidden, is not shown again and no interstitial shows.
  run().Wait(2.5);
  // Hidden before the purchase is stored, so that the ShowBanner call below has something to
  // refuse; a banner still on screen would prove nothing.
  ads().HideBanner();
  platform::prefs::SetInt("RemoveAd", 1);
  ads().ShowInterstitial("level_complete");
  ads().ShowBanner();
  EXPECT_EQ(sim().record().interstitialsShown, 2);
  EXPECT_FALSE(sim().record().bannerShown);
  EXPECT_FALSE(ads().isBannerShowing);
  EXPECT_EQ(LogCount("RemoveAdsPurchased no inter AD to be shown"), 1);
  // The shorter fragment also matches the interstitial's line counted just above, so 2 means that
  // line plus one from the banner.
  EXPECT_EQ(LogCount("RemoveAdsPurchased"), 2) << "the banner's refusal is logged too";

  // Milestones: the first display sends "first_interstitial" before "ad_interstitial_shown".
  std::vector<std::string> inter;
  for (const std::string& n : EventNames()) {
    if (n.find("interstitial") != std::string::npos) inter.push_back(n);
  }
  // Two displays but a single first_interstitial: the milestone is not sent again for the second
  // one.
  EXPECT_EQ(inter, (std::vector<std::string>{"first_interstitial", "ad_interstitial_shown", "ad_interstitial_shown"}));
  EXPECT_EQ(content::Runner::PrefText("interstitialShownCount"), "2");
}

// With no load latency, the attempts are separated by the retry delay alone, so 6 s hold 6 / 1.5 =
// 4 of them. A latency above zero would stretch the spacing and lower the count.
TEST_F(AdsRunTest, NoFillRetriesEveryOneAndAHalfSecondsOfGameTime) {
  ASSERT_TRUE(Start(Options({"fill_rate=0", "no_fill_code=204", "load_latency=0"})));
  run().Wait(0.2);
  // Taken a little after the start, so that loads already made do not count towards the four.
  const int before = sim().record().interstitialLoads;
  const int rewardedBefore = sim().record().rewardedLoads;
  run().Wait(6);
  EXPECT_EQ(sim().record().interstitialLoads - before, 4);
  EXPECT_EQ(sim().record().rewardedLoads - rewardedBefore, 4);
  // At least, not exactly, because the log also holds failures from before the counting began.
  EXPECT_GE(LogCount("_Interstitial failed to load with error code: 204"), 4);
  EXPECT_FALSE(ads()._isAdLoaded);
}

// Each purpose pays exactly its goods, once per watched video.
TEST_F(AdsRunTest, EachRewardTypeGrantsExactlyItsGoodsOnce) {
  ASSERT_TRUE(Start(Options()));
  run().Wait(2);
  auto expect = [](RewardType t, Goods g) {
    switch (t) {
      case RewardType::spin_wheel:
        g.spins += 2;
        g.spinTimer = false;
        break;
      case RewardType::chest_keys: g.keys += 1; break;
      case RewardType::gift_box: g.box = 100; break;
      case RewardType::gmes_shop:
      case RewardType::gmes_gameplay: g.gems += 50; break;
      case RewardType::undo: g.undo += 1; break;
      case RewardType::hint: g.hint += 1; break;
      case RewardType::skip: g.skip += 1; break;
      case RewardType::add_tube: g.addTube += 1; break;
    }
    return g;
  };
  for (int i = 0; i < kRewardTypeCount; ++i) {
    const auto type = static_cast<RewardType>(i);
    SCOPED_TRACE(std::string(RewardTypeName(type)));
    platform::prefs::SetString("LastCollectedTime", "2024-01-01 10:00:00");
    RewardButton* b = MakeWatchButton(type);
    run().Frames(2);
    ASSERT_TRUE(b->rvLoaded);
    const Goods before = CurrentGoods();
    b->WatchRewardedVideo();
    b->WatchRewardedVideo();  // a second request while it shows
    run().Wait(1.2);
    Goods after = CurrentGoods();
    if (type != RewardType::spin_wheel) after.spinTimer = true;
    EXPECT_EQ(after, expect(type, before));
    EXPECT_FALSE(b->rvLoaded) << "disabled until the next video loads";
    platform::Destroy(&b->gameObject());
    run().Wait(2);
  }
  EXPECT_EQ(sim().record().rewardedShown, kRewardTypeCount);
  const auto shown = Events("ad_rewarded_shown");
  ASSERT_EQ(shown.size(), static_cast<size_t>(kRewardTypeCount));
  EXPECT_EQ(shown[3]["params"]["placement"], "gmes_shop");
  std::vector<std::string> milestones;
  for (const std::string& n : EventNames()) {
    if (n.ends_with("_rewarded")) milestones.push_back(n);
  }
  EXPECT_EQ(milestones, (std::vector<std::string>{"first_rewarded", "third_rewarded", "fifth_rewarded"}));
  EXPECT_EQ(content::Runner::PrefText("reardedShownCount"), "9");
  // Every grant was saved: the profile file holds the gems.
  const PlayerInfo saved = PlayerInfo::Load();
  EXPECT_EQ(saved.GetGems()->Count(), CurrentGoods().gems);
}

// A reward reported twice still pays 50 once, and one arriving after the close is not lost. Only
// an early close pays nothing and sends no event.
TEST_F(AdsRunTest, OutcomesOfAShow) {
  struct Case {
    const char* rewarded;
    int gems;  // gained
  };
  const Case cases[] = {{"watched", 50}, {"closed_early", 0}, {"duplicate_reward", 50}, {"reward_after_close", 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rewarded);
    ASSERT_TRUE(Start(Options({std::string("rewarded=") + c.rewarded})));
    run().Wait(2);
    RewardButton* b = MakeWatchButton(RewardType::gmes_gameplay);
    run().Frames(2);
    // The runs share one data folder, so gems and events are measured as differences within each
    // run.
    const int before = CurrentGoods().gems;
    const size_t events = Events("ad_rewarded_shown").size();
    b->WatchRewardedVideo();
    run().Wait(1.5);
    EXPECT_EQ(CurrentGoods().gems - before, c.gems);
    EXPECT_EQ(Events("ad_rewarded_shown").size() - events, c.gems > 0 ? 1u : 0u);
  }
}

TEST_F(AdsRunTest, ClosingTheCardEarlyPaysNothing) {
  ASSERT_TRUE(Start(Options({"ad_seconds=2"})));
  run().Wait(2);
  RewardButton* b = MakeWatchButton(RewardType::hint);
  run().Frames(2);
  const Goods before = CurrentGoods();
  b->WatchRewardedVideo();
  run().Frames(2);
  ASSERT_NE(AdCardPanel::instance, nullptr);
  EXPECT_TRUE(AdCardPanel::instance->card->activeSelf());
  EXPECT_EQ(AdCardPanel::instance->title->text, "Advertisement");
  ASSERT_NE(AdCardPanel::instance->countdownFill, nullptr);
  EXPECT_LT(AdCardPanel::instance->countdownFill->fillAmount, 0.1f) << "the bar starts empty";
  run().Wait(1);
  EXPECT_NEAR(AdCardPanel::instance->countdownFill->fillAmount, 0.5f, 0.1f) << "and fills with the countdown";
  std::string error;
  ASSERT_TRUE(run().Tap("AdCanvas/AdCard/CloseBtn", &error)) << error;
  run().Wait(3);
  EXPECT_EQ(CurrentGoods(), before);
  EXPECT_FALSE(AdCardPanel::instance->card->activeSelf());
}

TEST_F(AdsRunTest, ARewardAfterTheSceneReloadGoesToTheRightGoods) {
  ASSERT_TRUE(Start(Options({"rewarded=reward_after_close", "ad_seconds=1"})));
  run().Wait(2);
  RewardButton* b = MakeWatchButton(RewardType::undo, "UndoWatch");
  const RewardedSlot* slot = b->slot();  // compared after the button is gone, never read
  run().Frames(2);
  const int undo = CurrentGoods().undo;
  b->WatchRewardedVideo();
  run().Wait(0.3);
  run().Reload();  // the button goes with the old scene
  run().Wait(1.5);
  EXPECT_EQ(CurrentGoods().undo, undo + 1);
  EXPECT_EQ(LogCount("Rewarding UndoWatch after its button went away"), 1);
  EXPECT_EQ(PlayerInfo::Load().economy.GetBooster(BoostersType::undo)->Count(), undo + 1) << "saved";
  for (const RewardedSlot* listed : ads().allRewardButtons) EXPECT_NE(listed, slot);
}

// The game scene hands its wallet to the ad manager while it lives and takes it back at its end:
// a reward paid while no game scene is loaded finds no wallet, grants nothing and says so.
TEST_F(AdsRunTest, ARewardWithNoGameSceneLoadedGrantsNothing) {
  ASSERT_TRUE(Start(Options({"rewarded=reward_after_close", "ad_seconds=1"})));
  run().Wait(2);
  RewardButton* b = MakeWatchButton(RewardType::undo, "UndoWatch");
  run().Frames(2);
  const int undo = CurrentGoods().undo;
  b->WatchRewardedVideo();
  run().Wait(0.3);
  constexpr int kEmptyScene = 41;
  platform::Engine& engine = platform::Engine::Current();
  engine.RegisterScene(kEmptyScene, "Empty", [](platform::Scene&) { platform::CreateGameObject("Nothing"); });
  engine.LoadScene(kEmptyScene);
  run().Wait(1.5);
  EXPECT_EQ(LogCount("Rewarding UndoWatch after its button went away"), 1);
  EXPECT_EQ(LogCount("No profile for the reward of UndoWatch; nothing granted"), 1);
  EXPECT_EQ(PlayerInfo::Load().economy.GetBooster(BoostersType::undo)->Count(), undo) << "nothing saved";
}

TEST_F(AdsRunTest, LevelCompleteWatchPaysTwiceTheLevelGems) {
  ASSERT_TRUE(Start(Options()));
  std::string error;
  ASSERT_TRUE(run().Execute("tap PlayBtn", std::cout));
  run().Wait(0.3);
  ASSERT_TRUE(run().PlayPlan(&error)) << error;
  // Gives the level's end time to play out, so that the gem count is taken with AdButton ready to
  // tap.
  run().Wait(4);
  const int before = CurrentGoods().gems;
  ASSERT_TRUE(run().Tap("AdButton", &error)) << error;
  EXPECT_EQ(sim().record().rewardedShown, 1) << "one show per tap";
  run().Wait(1.5);
  // Uses the default rules, which the fixture restores after each test. Rules left over from
  // another test would change the amount paid.
  EXPECT_EQ(CurrentGoods().gems - before, 2 * RemoteData{}.level_up_gems);
}

// A scene's reward buttons on a panel never shown are never started, so they cannot take
// themselves off the ad manager's list: the scene's list takes them off when the scene goes, and
// a rewarded video loaded later enables no button of the gone scene.
TEST_F(AdsRunTest, RewardButtonsOfAPanelNeverShownLeaveWithTheirScene) {
  // The rewarded video's load answers after both scene changes.
  ASSERT_TRUE(Start(Options({"load_latency=1.5"})));
  ASSERT_FALSE(ads()._isAdLoaded);
  constexpr int kPanelScene = 40, kEmptyScene = 41;
  platform::Engine& engine = platform::Engine::Current();
  engine.RegisterScene(kPanelScene, "Panels", [](platform::Scene&) {
    platform::GameObject* list = platform::CreateGameObject("RvList");
    platform::GameObject* panel = platform::CreateGameObject("HiddenPanel");
    panel->SetActive(false);
    platform::GameObject* watch = platform::CreateGameObject("WatchBtn", &panel->transform());
    watch->AddComponent<platform::Button>();
    auto* reward = watch->AddComponent<RewardButton>();
    reward->myButton = watch->GetComponent<platform::Button>();
    reward->scene.run.ads = AdsManagerSort::instance;
    auto* rewards = list->AddComponent<RvListManager>();
    rewards->myRewardedList = {reward};
    rewards->ads = AdsManagerSort::instance;
  });
  engine.RegisterScene(kEmptyScene, "Empty", [](platform::Scene&) { platform::CreateGameObject("Nothing"); });

  engine.LoadScene(kPanelScene);
  run().Frames(2);
  ASSERT_EQ(ads().allRewardButtons.size(), 1u) << "the list handed over at the scene's start";
  engine.LoadScene(kEmptyScene);
  run().Frames(2);
  EXPECT_TRUE(ads().allRewardButtons.empty());
  ASSERT_FALSE(ads()._isAdLoaded);

  run().Wait(4);
  EXPECT_TRUE(ads()._isAdLoaded);
  EXPECT_TRUE(ads().allRewardButtons.empty());
}

TEST_F(AdsRunTest, RevenueIsReportedWithItsSixParameters) {
  ASSERT_TRUE(Start(Options({"revenue=0.02", "network=TestNet"})));
  run().Wait(2);
  RewardButton* b = MakeWatchButton(RewardType::hint);
  run().Frames(2);
  b->WatchRewardedVideo();
  run().Wait(1.5);
  // The banner shown at start pays first, then the rewarded video.
  const auto revenue = Events("ad_impression_max");
  ASSERT_EQ(revenue.size(), 2u);
  EXPECT_EQ(
      revenue[0]["params"].dump(),
      R"({"ad_platform":"AppLovin MAX","ad_source":"TestNet","ad_unit_name":"","ad_format":"BANNER","value":0.02,"currency":"USD"})");
  EXPECT_EQ(
      revenue[1]["params"].dump(),
      R"({"ad_platform":"AppLovin MAX","ad_source":"TestNet","ad_unit_name":"","ad_format":"REWARDED","value":0.02,"currency":"USD"})");
}

// Needs no run, since settings are applied to a plain struct. The refused pairs are a rate above
// 1, an unknown word, a negative time, text for a number and an unknown key.
TEST(SimAdSettings, KeyValueSettingsAreChecked) {
  platform::SimAdSettings s;
  std::string error;
  EXPECT_TRUE(platform::ApplySimAdSetting(s, "fill_rate", "0.25", &error));
  EXPECT_EQ(s.fillRate, 0.25);
  EXPECT_TRUE(platform::ApplySimAdSetting(s, "consent", "applies"));
  EXPECT_EQ(s.consent, platform::ConsentDialogState::Applies);
  for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{
           {"fill_rate", "2"}, {"consent", "maybe"}, {"load_latency", "-1"}, {"no_fill_code", "x"}, {"colour", "red"}}) {
    EXPECT_FALSE(platform::ApplySimAdSetting(s, k, v, &error)) << k;
  }
  EXPECT_EQ(s.fillRate, 0.25) << "a refused value changes nothing";
}

}  // namespace

namespace {

std::string PathOf(platform::GameObject& o) {
  std::string path = o.name;
  for (platform::Transform* t = o.transform().parent(); t != nullptr; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}

// Every caption under a button, in order.
std::string LabelOf(platform::GameObject& o) {
  std::string label;
  for (platform::Text* t : o.GetComponentsInChildren<platform::Text>(true)) {
    if (!t->text.empty()) label += (label.empty() ? "" : " ") + t->text;
  }
  return label;
}

std::string Paid(const Goods& before, const Goods& after) {
  std::string out;
  auto add = [&out](const char* what, int n) {
    if (n != 0) out += (out.empty() ? "" : ", ") + std::string(n > 0 ? "+" : "") + std::to_string(n) + " " + what;
  };
  add("gems", after.gems - before.gems);
  add("keys", after.keys - before.keys);
  add("spins", after.spins - before.spins);
  add("undo", after.undo - before.undo);
  add("hint", after.hint - before.hint);
  add("skip", after.skip - before.skip);
  add("add tube", after.addTube - before.addTube);
  if (after.box != before.box) out += (out.empty() ? "" : ", ") + std::string("gift box ") + std::to_string(after.box) + "%";
  return out.empty() ? "nothing" : out;
}

}  // namespace

// Every rewarded button of the game scene pays what its label says: each is shown as the player
// would see it (its panels opened), its label read, its video watched to the end.
TEST_F(AdsRunTest, EveryRewardedButtonPaysWhatItsLabelSays) {
  ASSERT_TRUE(Start(Options()));
  run().Wait(2);
  const struct {
    const char* where;  // a part of the button's path
    const char* label;  // a part of its caption
    const char* paid;
  } table[] = {
      {"ballWatchAdBtn", "+50", "+50 gems"},     {"backgroundWatchAdBtn", "+50", "+50 gems"},
      {"powerUpWatchBtn", "+1 HINT", "+1 hint"}, {"ChestPanel/", "+1 KEY", "+1 keys"},
      {"SpinPanel/", "+1 SPIN", "+1 spins"},     {"GiftBoxPanel/", "FILL NOW", "gift box 100%"},
      {"AdButton", "100", "+100 gems"},          {"WatchAdButton", "+50", "+50 gems"},
      {"UndoBtn/WatchVideo", "FREE", "+1 undo"}, {"HintBtn/WatchVideo", "FREE", "+1 hint"},
      {"SkipBtn/WatchVideo", "FREE", "+1 skip"}, {"AddTubeBtn/WatchVideo", "FREE", "+1 add tube"},
  };
  std::vector<RewardButton*> buttons;
  platform::Engine::Current().ForEachObject([&buttons](platform::GameObject& o) {
    if (auto* b = o.GetComponent<RewardButton>()) buttons.push_back(b);
  });
  ASSERT_FALSE(buttons.empty());
  std::vector<bool> seen(std::size(table), false);
  for (RewardButton* b : buttons) {
    const std::string path = PathOf(b->gameObject());
    SCOPED_TRACE(path);
    // Shown as the player reaches it: every closed ancestor opened (its panel fills its amounts).
    std::vector<platform::GameObject*> opened;
    for (platform::Transform* t = &b->transform(); t != nullptr; t = t->parent()) {
      if (!t->gameObject().activeSelf()) {
        t->gameObject().SetActive(true);
        opened.push_back(&t->gameObject());
      }
    }
    run().Wait(1.6);  // a video loaded again after the last one
    ASSERT_TRUE(b->rvLoaded);
    const std::string label = LabelOf(b->gameObject());
    platform::prefs::SetString("LastCollectedTime", "2024-01-01 10:00:00");
    const Goods before = CurrentGoods();
    b->WatchRewardedVideo();
    run().Wait(1.5);
    const std::string paid = Paid(before, CurrentGoods());
    std::cout << "rewarded button " << path << " [" << label << "] paid " << paid << "\n";
    int row = -1;
    for (size_t i = 0; i < std::size(table); ++i) {
      if (path.find(table[i].where) != std::string::npos) row = static_cast<int>(i);
    }
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) (*it)->SetActive(false);
    run().Frames(2);
    if (row < 0) {
      ADD_FAILURE() << "a rewarded button the table does not know";
      continue;
    }
    seen[static_cast<size_t>(row)] = true;
    EXPECT_NE(label.find(table[row].label), std::string::npos) << label;
    EXPECT_EQ(paid, table[row].paid) << label;
  }
  for (size_t i = 0; i < std::size(table); ++i) EXPECT_TRUE(seen[i]) << table[i].where << " is not in the scene";
}

// Notices from the simulator's worker thread reach the game the same way every run: the runner
// starts each time and a video pays; the player's tap on a video is "rewarded clicked".
TEST_F(AdsRunTest, WorkerThreadNoticesStartTheRunnerEveryTimeAndClicksAreReported) {
  for (int run = 0; run < 12; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(Start(Options({"thread=worker", "click=true"})));
    ASSERT_NE(GameManager::GM, nullptr);
  }
  this->run().Wait(2);
  RewardButton* b = MakeWatchButton(RewardType::gmes_gameplay);
  this->run().Frames(2);
  ASSERT_TRUE(b->rvLoaded);
  const int gems = CurrentGoods().gems;
  b->WatchRewardedVideo();
  this->run().Wait(1.5);
  EXPECT_EQ(CurrentGoods().gems, gems + 50);
  EXPECT_EQ(sim().record().rewardedClicks, 1);
  EXPECT_EQ(LogCount("Rewarded ad clicked"), 1);
}

// The review service's errors are settings: services.json's, then the command line's.
TEST_F(AdsRunTest, ReviewErrorsComeFromTheServicesFileAndTheCommandLine) {
  std::ofstream(dir_ + "/services.json")
      << R"({"review": {"request_error": "ErrorRequestingFlow", "launch_error": "PlayStoreNotFound"}})";
  content::RunnerOptions o = Options();
  o.simReview = {"launch_error=ErrorLaunchingFlow"};
  ASSERT_TRUE(Start(o));
  ASSERT_NE(platform::SimReview(), nullptr);
  EXPECT_EQ(platform::SimReview()->requestError, platform::ReviewErrorCode::ErrorRequestingFlow);
  EXPECT_EQ(platform::SimReview()->launchError, platform::ReviewErrorCode::ErrorLaunchingFlow);
  platform::SimReview()->requestError = platform::ReviewErrorCode::NoError;
  ASSERT_NE(InAppReview::instance, nullptr);
  InAppReview::instance->RequestAndShow();
  run().Wait(1);
  EXPECT_GE(LogCount("ErrorLaunchingFlow"), 1);
}
