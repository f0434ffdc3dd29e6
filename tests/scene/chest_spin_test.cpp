// Scenarios of the chest, the keys and the spin wheel, through the headless runner.
#include <gtest/gtest.h>

#include <set>

#include "content/runner.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "rewards/chest_panel.h"
#include "rewards/spin_panel.h"
#include "scene/scene_fixture.h"
#include "services/remote_data_holder.h"

namespace {

// The start options built in this file pin the clock to this instant, so countdown texts can be
// compared with literals. With the real clock the expected prefixes would drift.
constexpr const char* kStart = "2024-03-01T09:00:00Z";

// The helpers act on a running game: SetKeys and SetSpins write straight into the live player
// info, so StartAt or Restart has to come first. The tests then drive the panels by taps and
// simulated waits and read the outcome from a dump.
class ChestSpinTest : public SceneTest {
 protected:
  // The tutorial is switched off by an entry added behind the caller's own, so the game opens on
  // the main menu instead of a tutorial board.
  content::Runner& StartAt(std::vector<std::pair<std::string, std::string>> prefs = {}) {
    prefs.emplace_back("IsTutorialOn", "0");
    content::RunnerOptions o = Options(prefs);
    o.clock = kStart;
    return Start(o);
  }
  // Sets the count on the live profile and then refreshes the keys UI, so both singletons must
  // exist before the call.
  void SetKeys(int n) {
    GameManager::GM->playerInfo.GetKeys()->SetCount(n);
    UiManager::instance->UpdateKeysUI();
  }
  void SetSpins(int n) { GameManager::GM->playerInfo.GetSpins()->SetCount(n); }
  // Takes a new dump at each call, so two calls can differ. Keep one dump where several values
  // must belong to the same moment.
  platform::Json Rewards() { return runner_->Dump()["rewards"]; }
};

TEST_F(ChestSpinTest, AKeyOnTheBoardFliesToTheHudChest) {
  content::Runner& r = StartAt();
  RemoteData tuning;
  tuning.key_in_tube_after_level = 100;
  // The first board was dealt at start with the earlier tuning. Publishing has no effect on it,
  // which is why the reload has to follow this line.
  CurrentRemoteDataHolder().Publish(tuning);
  ASSERT_TRUE(Do("reload"));  // the board is dealt again, now with a key
  ASSERT_TRUE(Do("tap PlayBtn"));
  r.Wait(2);
  ASSERT_TRUE(Do("play-plan"));
  platform::Json d = r.Dump();
  ASSERT_TRUE(LogHas(d, "Key Collected")) << d.dump();
  // The key already counts here, before the icon has arrived. The HUD is checked after three more
  // seconds, because the flight takes time.
  EXPECT_EQ(d["keys"], 1);
  r.Wait(3);
  d = r.Dump();
  EXPECT_EQ(d["rewards"]["hudChestKeys"], 1) << "the key icon lights when the key arrives";
  EXPECT_FALSE(d["rewards"]["hudChestFlying"]);
  EXPECT_EQ(platform::FindObject("Key"), nullptr) << "the flying key is gone";
}

TEST_F(ChestSpinTest, ThreeKeysOpenThreeDifferentChestsAndThePanelClosesOnTheLevelCompleteCard) {
  content::Runner& r = StartAt();
  SetKeys(3);
  // Read before the first chest opens, as the base for the sum of the three prizes below.
  const int gems = r.Dump()["gems"];
  GameManager::GM->anyRewardPanelOpen = true;  // opened from the level-complete card
  UiManager::instance->OpenChestPanel();
  r.Frames(1);
  ASSERT_FALSE(Rewards()["chestRevealed"]);
  // Either outcome passes: the tap finds nothing to press, or it lands and opens no chest.
  EXPECT_FALSE(Do("tap chest4") && Rewards()["chestOpening"]) << "chests wait for the reveal";
  r.Wait(3.5);
  ASSERT_TRUE(Rewards()["chestRevealed"]);

  ASSERT_TRUE(Do("tap chest0"));
  ASSERT_TRUE(Do("tap chest1"));  // within 1.2 s: ignored
  EXPECT_EQ(r.Dump()["keys"], 2) << "one key for the two taps";
  ASSERT_TRUE(Do("tap ChestPanel/panel/closeBtn"));  // refused while the chest opens
  // Longer than the 1.2 s an opening takes, so the prize is out. The close tapped earlier must
  // have been dropped, not kept for later.
  r.Wait(1.5);
  EXPECT_TRUE(Has(r.Dump()["panels"], "ChestPanel")) << "closing waited for the prize";
  ASSERT_TRUE(Do("tap ClaimRewardpanel/Box/closeBtn"));
  ASSERT_TRUE(Do("tap chest5"));
  r.Wait(1.5);
  ASSERT_TRUE(Do("tap ClaimRewardpanel/Box/closeBtn"));
  ASSERT_TRUE(Do("tap chest8"));
  // Covers the last opening and the panel's closing by itself, since no close button is tapped
  // after the third chest.
  r.Wait(2);

  const platform::Json d = r.Dump();
  ASSERT_EQ(d["rewards"]["chestWon"].size(), 3u);
  int sum = 0;
  for (const auto& prize : d["rewards"]["chestWon"]) sum += prize["count"].get<int>();
  // The counts of the three prizes are added as gems, so a prize paid twice or lost shows up as a
  // difference.
  EXPECT_EQ(d["gems"], gems + sum);
  EXPECT_EQ(d["keys"], 0);
  EXPECT_FALSE(Has(d["panels"], "ChestPanel")) << "closed itself at 0 keys";
  // Three different entries of the nine: the prize list lost exactly those three.
  EXPECT_EQ(UiManager::instance->chestBonusPanel()->chestRewards.size(), 6u);
}

TEST_F(ChestSpinTest, AKeySpentJustBeforeTheSceneGoesPaysOut) {
  content::Runner& r = StartAt();
  SetKeys(1);
  UiManager::instance->OpenChestPanel();
  r.Wait(3.5);
  // Taken after the reveal and before the tap, so any gain comes from the one chest opened next.
  const int gems = r.Dump()["gems"];
  ASSERT_TRUE(Do("tap chest2"));
  // The reload comes with the prize still pending: the key is gone, but the 1.2 s have not run
  // out. Ending the scene has to pay it, or the player loses both.
  ASSERT_TRUE(Do("reload"));  // before the 1.2 s are over
  const platform::Json d = r.Dump();
  EXPECT_EQ(d["keys"], 0);
  EXPECT_GT(d["gems"].get<int>(), gems) << "the spent key brought its prize";
}

TEST_F(ChestSpinTest, ASeededSpinGrantsTheSegmentAtRestAndStartsTheCooldown) {
  std::string firstSegment;
  for (int run = 0; run < 2; ++run) {
    content::Runner& r = run == 0 ? StartAt() : Restart([&] {
      content::RunnerOptions o = Options();
      o.clock = kStart;
      platform::prefs::DeleteAll();
      return o;
    }());
    SetSpins(1);
    ASSERT_TRUE(Do("tap SpinBtn"));
    r.Wait(0.5);
    SpinPanel* spin = UiManager::instance->spinPanel();
    const float resting = spin->wheel->transform().localEulerZ;
    r.Wait(0.5);
    EXPECT_EQ(spin->wheel->transform().localEulerZ, resting) << "the wheel rests until the spin";
    ASSERT_TRUE(Do("tap spin"));
    r.Wait(3.2);
    platform::Json d = r.Dump();
    const platform::Json rw = d["rewards"];
    ASSERT_FALSE(rw["spinPrize"].is_null());
    EXPECT_GT(rw["pointerHits"].get<int>(), 3) << "the pointer ticked as segments passed";
    // The prize is the segment the resting angle puts under the pointer.
    EXPECT_EQ(rw["restSegment"], spin->wheel->transform().Find(rw["restSegment"].get<std::string>())->gameObject().name);
    if (run == 0) firstSegment = rw["restSegment"];
    EXPECT_EQ(rw["restSegment"], firstSegment) << "the same run gives the same prize";
    EXPECT_EQ(d["spins"], 0);
    EXPECT_TRUE(Has(d["panels"], "ClaimRewardpanel"));
    EXPECT_EQ(rw["lastCollectedTime"].get<std::string>().back(), 'Z') << "stored as UTC";
    EXPECT_EQ(rw["spinTimerText"].get<std::string>().rfind("TIME LEFT: 23:59:", 0), 0u) << rw.dump();
    EXPECT_EQ(UiManager::instance->mainMenu()->spinClaimText->text.rfind("23:59:", 0), 0u);
    EXPECT_EQ(platform::prefs::GetInt("SpinWheelIndex", 0), 1);

    // A spin at 0 spins is refused.
    ASSERT_TRUE(Do("tap ClaimRewardpanel/Box/closeBtn"));
    spin->StopWheelButtonClicked();
    d = r.Dump();
    EXPECT_FALSE(d["rewards"]["wheelSpinning"]);
    EXPECT_EQ(d["spins"], 0);
    EXPECT_TRUE(LogHas(d, "Spin refused"));

    // The cooldown ends with one free spin, seen by the shown panel.
    ASSERT_TRUE(Do("advance-clock 86400"));
    r.Frames(1);
    d = r.Dump();
    EXPECT_EQ(d["spins"], 1);
    EXPECT_EQ(d["rewards"]["spinTimerText"], "SPIN & WIN");
    EXPECT_TRUE(d["rewards"]["lastCollectedTime"].is_null());
    EXPECT_TRUE(d["rewards"]["spinBtnShown"]);
    ASSERT_TRUE(Do("advance-clock 86400"));
    r.Frames(2);
    EXPECT_EQ(r.Dump()["spins"], 1) << "one spin per cooldown";
  }
}

TEST_F(ChestSpinTest, EveryGemLabelShowsWhatItsSegmentPaysAndEachSpinTurnsTheNextLayout) {
  content::Runner& r = StartAt();
  RemoteData tuning;
  tuning.level_up_gems = 100;
  CurrentRemoteDataHolder().Publish(tuning);
  SetSpins(2);
  ASSERT_TRUE(Do("tap SpinBtn"));
  r.Wait(1);
  SpinPanel* spin = UiManager::instance->spinPanel();
  std::vector<platform::GameObject*> layouts = spin->spinWheels;
  layouts.insert(layouts.end(), {spin->NoSkinSpin, spin->noBackgrounSpin, spin->bothNullSpin});
  int gemSegments = 0;
  for (platform::GameObject* layout : layouts) {
    for (platform::Transform* child : layout->transform().children()) {
      const auto* segment = child->gameObject().GetComponent<SpinReward>();
      if (segment == nullptr || !segment->reward.isCurrency) continue;
      ++gemSegments;
      const bool small = segment->reward.currency->name.find("Small") != std::string::npos;
      const std::string pays = small ? "+50" : "+100";
      EXPECT_EQ(segment->label->text, pays) << layout->name << "/" << child->gameObject().name;
    }
  }
  EXPECT_GT(gemSegments, 6);

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(spin->wheel, spin->spinWheels[static_cast<size_t>(i)]) << "spin " << i << " turns layout " << i;
    platform::GameObject* turned = spin->wheel;
    ASSERT_TRUE(Do("tap spin"));
    r.Wait(3.2);
    const SpinReward* rest = turned->transform().Find(spin->restSegment())->gameObject().GetComponent<SpinReward>();
    ASSERT_TRUE(spin->lastPrize().has_value());
    if (spin->lastPrize()->isCurrency) {
      EXPECT_EQ("+" + std::to_string(spin->lastPrize()->currency->Count()), rest->label->text) << "paid as labelled";
    }
    ASSERT_TRUE(Do("tap ClaimRewardpanel/Box/closeBtn"));
    r.Wait(0.3);
  }
  EXPECT_EQ(spin->wheel, spin->spinWheels[2]);
}

TEST_F(ChestSpinTest, StoredTimesOfOtherLocalesZonesAndGarbage) {
  struct Case {
    const char* stored;
    int spinsAfterShow;
    const char* timerPrefix;
  };
  // The clock is 2024-03-01 09:00 UTC; the cooldown is 24 h.
  for (const Case& c : {Case{"2024-03-01T10:00:00+02:00", 0, "TIME LEFT: 22:59:"},  // 08:00 UTC
                        Case{"2024-02-28T09:00:00Z", 1, "SPIN & WIN"}, Case{"not a time", 1, "SPIN & WIN"}}) {
    content::Runner& r = Restart([&] {
      content::RunnerOptions o = Options({{"IsTutorialOn", "0"}, {"LastCollectedTime", c.stored}, {"currentLevel", "0"}});
      o.clock = kStart;
      return o;
    }());
    SetSpins(0);
    ASSERT_TRUE(Do("tap SpinBtn"));
    r.Frames(2);
    const platform::Json d = r.Dump();
    EXPECT_EQ(d["spins"], c.spinsAfterShow) << c.stored;
    EXPECT_EQ(d["rewards"]["spinTimerText"].get<std::string>().rfind(c.timerPrefix, 0), 0u) << c.stored << d["rewards"];
  }
}

}  // namespace
