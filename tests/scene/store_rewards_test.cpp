// The store, the reward claim panel and the gift box, played through the runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <fstream>
#include <sstream>
#include <string>

#include "board/container_manager.h"
#include "board/item.h"
#include "economy/player_info.h"
#include "levels/game_manager.h"
#include "levels/game_screen.h"
#include "levels/ui_manager.h"
#include "presentation/toast.h"
#include "platform/headless/headless_audio.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "rewards/claim_rewardpanel.h"
#include "rewards/game_store_panel.h"
#include "rewards/gift_box_panel.h"
#include "rewards/level_complete_panel.h"
#include "rewards/watch_video_button.h"
#include "scene/scene_fixture.h"

namespace {

using content::Runner;
using platform::Json;

// These helpers go through the singletons on each call, so after a restart or a scene load they
// reach the new objects. A reference kept from before such a load must not be used after it.
PlayerInfo& Profile() { return GameManager::GM->playerInfo; }
GameStorePanel& Store() { return *UiManager::instance->storePanel(); }
GiftBoxPanel& Gift() { return *UiManager::instance->giftBoxPanel(); }
ClaimRewardpanel& Claim() { return *Gift().claimRewardPanel; }

// Every ball of the board wears `shape`.
bool BoardWears(ShapeType shape) {
  // Counting the balls makes an empty board answer false; without it, a board with nothing on it
  // would pass as wearing any shape.
  int balls = 0;
  for (Container* c : ContainerManager::CM->containers) {
    for (Item* it : c->items) {
      if (it == nullptr) continue;
      ++balls;
      if (it->shape != shape) return false;
    }
  }
  return balls > 0;
}

// A missing tile, or one without a StoreTile, also counts as locked. Expecting false therefore
// proves that the tile exists and is fully switched over, with the overlay off and the picture on,
// but expecting true would also pass for a mistyped path. The second argument of FindObject lets
// hidden tiles be found.
bool TileLocked(const std::string& path) {
  platform::GameObject* tile = platform::FindObject(path, true);
  auto* selection = tile != nullptr ? tile->GetComponent<StoreTile>() : nullptr;
  return selection == nullptr || selection->lockOverlay->gameObject().activeSelf() || !selection->picture->activeSelf();
}

class StoreTest : public SceneTest {
 protected:
  // Returns the runner it was given, so a test can write OpenStore(Start()). Do works on runner_,
  // which Start has already set by the time this runs. The wait lets the store page settle before
  // anything on it is tapped.
  Runner& OpenStore(Runner& r) {
    Do("tap StoreTab");
    r.Wait(0.6);
    return r;
  }
};

TEST_F(StoreTest, SelectingAnOwnedSkinDressesTheBoardAndStaysAfterARestart) {
  Runner& r = OpenStore(Start());
  EXPECT_TRUE(TileLocked("ballItems/1/SQUARE"));
  Do("tap ballItems/1/SQUARE");  // locked: nothing changes
  EXPECT_EQ(r.Dump()["activeSkin"], "CIRCLE");

  // The lock is lifted in the profile alone, so the grid has to be told: CheckUnlockedSkins
  // carries the profile's locks over to the tiles.
  Profile().economy.commodities.GetItemSkin(ShapeType::SQUARE)->isLocked = false;
  Store().CheckUnlockedSkins();
  EXPECT_FALSE(TileLocked("ballItems/1/SQUARE"));
  Do("tap ballItems/1/SQUARE");
  EXPECT_EQ(r.Dump()["activeSkin"], "SQUARE");
  EXPECT_TRUE(BoardWears(ShapeType::SQUARE));
  // The marker of the active ball is one object that moves: selecting a tile makes that tile its
  // parent.
  EXPECT_EQ(Store().activeBallStatus->transform().parent(), &platform::FindObject("ballItems/1/SQUARE")->transform());
  // Load reads the stored profile, not the live one, so this passes only if the selection was
  // written without waiting for a shutdown.
  EXPECT_EQ(PlayerInfo::Load().activeItemSkin->type, ShapeType::SQUARE) << "saved at once";

  // A background the same way, on its own page, which fades in under its tab.
  Do("tap BackgroundStoreBtn");
  auto* fade = Store().backgroundStore->GetComponent<platform::CanvasGroup>();
  // Read straight after the tap with no Wait between, while the fade has barely begun; half a
  // second later it has to be exactly 1.
  EXPECT_LT(fade->alpha, 0.5f);
  EXPECT_FALSE(Store().ballStore->activeSelf());
  EXPECT_EQ(Store().activePanelStatus->transform().parent(), &platform::FindObject("BackgroundStoreBtn")->transform());
  r.Wait(0.5);
  EXPECT_FLOAT_EQ(fade->alpha, 1);
  Profile().economy.commodities.GetBackground(BackgroundType::BG3)->isLocked = false;
  Store().CheckBacgroundUnlocked();
  Do("tap backgroundItems/1/BG3");
  EXPECT_EQ(r.Dump()["activeBackground"], "BG3");

  // Restart destroys the old runner before making the new one, so r and fade must not be used from
  // here on. The data folder stays the same, and Options() passes no skin or background, so what
  // the dump shows can only come from the save.
  Runner& again = Restart(Options());
  const Json d = again.Dump();
  EXPECT_EQ(d["activeSkin"], "SQUARE");
  EXPECT_EQ(d["activeBackground"], "BG3");
  EXPECT_TRUE(BoardWears(ShapeType::SQUARE));
}

TEST_F(StoreTest, RandomSkinUnlockChargesThePriceAndRevealsTheTile) {
  Runner& r = OpenStore(Start());
  // The price is 500, so 600 gems leave 100.
  Profile().GetGems()->SetCount(600);
  Do("tap ballRandomBtn");
  // A wait of 0.1 s lands inside the reveal. The charge and the unlock are already done by then,
  // and the rest is only presentation.
  r.Wait(0.1);
  EXPECT_TRUE(Store().revealing());
  EXPECT_FALSE(Store().ballRandomBtn->interactable) << "locked while the reveal runs";
  Json d = r.Dump();
  EXPECT_EQ(d["gems"], 100);
  // The grid has 36 skins and a new player owns one, CIRCLE. That leaves 35 locked, and 34 after
  // this unlock.
  EXPECT_EQ(d["lockedSkins"], 34);
  // A kill during the reveal keeps the unlock and the charge together.
  EXPECT_EQ(PlayerInfo::Load().GetLockedSkins(true).size(), 34u);

  r.Wait(1.6);
  EXPECT_FALSE(Store().revealing());
  d = r.Dump();
  const std::string skin = d["activeSkin"];
  EXPECT_NE(skin, "CIRCLE") << "the new skin becomes the active one";
  // The pick is random, so the test asks the profile which skin was won and finds its tile by
  // type.
  StoreBallSelection* tile = Store().GetUnlockItem(Profile().activeItemSkin->type);
  ASSERT_NE(tile, nullptr);
  EXPECT_FALSE(tile->lockOverlay->gameObject().activeSelf());
  EXPECT_TRUE(tile->picture->activeSelf());
  EXPECT_FALSE(tile->cover->activeSelf());
  EXPECT_EQ(Store().activeBallStatus->transform().parent(), &tile->transform());
  // The strip shows the tile's page.
  const int page = std::stoi(tile->transform().parent()->gameObject().name);
  EXPECT_EQ(Store().ballScroller->currentPage(), page - 1);
  // With 100 gems left another unlock is out of reach, yet the button is on again: it follows the
  // reveal and the skins still locked, not the balance.
  EXPECT_TRUE(Store().ballRandomBtn->interactable);
  const PlayerInfo saved = PlayerInfo::Load();
  EXPECT_EQ(saved.GetGems()->Count(), 100);
  EXPECT_EQ(std::string(ShapeTypeName(saved.activeItemSkin->type)), skin);
  EXPECT_FALSE(saved.activeItemSkin->isLocked);
}

TEST_F(StoreTest, TooFewGemsSendToTheGemPacksAndChargeNothing) {
  Runner& r = OpenStore(Start());
  const struct {
    int gems;
    // Prices are stored as negative amounts, as a change to the balance: -500 takes 500 gems.
    int price;
  } cases[] = {{499, -500}, {600, -800}};  // the second: a price above 500 gates on itself
  // The first case is one gem short of the price. In the second, 600 gems would cover 500 but not
  // the 800 asked. Both must leave the balance and the 35 locked skins as they were.
  for (const auto& c : cases) {
    Store().openRandomBallGemsPrice = c.price;
    Profile().GetGems()->SetCount(c.gems);
    Do("tap ballRandomBtn");
    r.Wait(0.6);
    const Json d = r.Dump();
    EXPECT_EQ(d["gems"], c.gems);
    EXPECT_EQ(d["lockedSkins"], 35);
    EXPECT_TRUE(Store().powerUpStore->activeSelf()) << "the booster page holds the gem packs";
    EXPECT_FALSE(Store().ballStore->activeSelf());
    // The failed purchase has switched to the booster page, so the ball page is opened again for
    // the next round's tap on ballRandomBtn.
    Do("tap BallStoreBtn");
    r.Wait(0.5);
  }
  // The background gate is gems_skin_unlock (250): 250 gems unlock one and leave 0.
  Do("tap BackgroundStoreBtn");
  r.Wait(0.5);
  // Exactly the price is enough, so the gate lets an equal balance through: 250 - 250 = 0.
  Profile().GetGems()->SetCount(250);
  Do("tap backgroundRandomBtn");
  r.Wait(2);
  const Json d = r.Dump();
  EXPECT_EQ(d["gems"], 0);
  EXPECT_EQ(d["lockedBackgrounds"], 16);
  EXPECT_NE(d["activeBackground"], "BG1");
}

TEST_F(StoreTest, TheLastLockedSkinLeavesTheButtonOff) {
  Runner& r = OpenStore(Start());
  // With a single skin locked the random pick has one possible result, which lets the test name
  // the skin and its page.
  for (auto& s : Profile().economy.commodities.skins) s->isLocked = s->type == ShapeType::STAR_DOTS;
  Profile().GetGems()->SetCount(5000);
  Do("tap ballRandomBtn");
  r.Wait(2);
  EXPECT_EQ(r.Dump()["activeSkin"], "STAR_DOTS");
  // STAR_DOTS sits under ballItems/4, which is index 3.
  EXPECT_EQ(Store().ballScroller->currentPage(), 3);
  // Plenty of gems remain, so it is the lack of a locked skin that keeps the button off after the
  // reveal.
  EXPECT_FALSE(Store().ballRandomBtn->interactable);
}

TEST_F(StoreTest, GridFaultsAreLoggedAndHarmless) {
  Runner& r = OpenStore(Start());
  // A list shorter than the grid: the tiles beyond it hide.
  Profile().economy.commodities.skins.resize(30);
  // With 30 entries for 36 tiles, the last six tiles have no skin behind them. STAR_DOTS is one of
  // these, so its tile has to be hidden and not read past the end of the list.
  Store().CheckUnlockedSkins();
  EXPECT_TRUE(LogHas(r.Dump(), "Store skin grid has 36 tiles for 30 entries"));
  EXPECT_FALSE(platform::FindObject("ballItems/4/STAR_DOTS", true)->activeSelf());
  // A page whose name is not a number: the unlock goes on without scrolling.
  Store().ballItems[3]->name = "last";
  // CIRCLE_DOTS is still among the 30 entries and its tile is on the fourth page, the one just
  // renamed. Making it the only locked skin forces the reveal to work out that page's number from
  // the name "last".
  for (auto& s : Profile().economy.commodities.skins) s->isLocked = s->type == ShapeType::CIRCLE_DOTS;
  Profile().GetGems()->SetCount(500);
  Do("tap ballRandomBtn");
  r.Wait(2);
  const Json d = r.Dump();
  EXPECT_TRUE(LogHas(d, "Store page name is not a page number: last"));
  EXPECT_EQ(d["activeSkin"], "CIRCLE_DOTS");
  EXPECT_EQ(d["gems"], 0);
}

class RewardTest : public SceneTest {};

TEST_F(RewardTest, EveryKindIsGrantedAndDescribed) {
  Runner& r = Start();
  const auto show = [&r](const RewardData& reward) {
    Claim().SetReward(reward);
    Claim().gameObject().SetActive(true);
    r.Frames(2);
    Claim().gameObject().SetActive(false);
  };
  const auto text = [](platform::Text* t) { return t->text; };
  RewardData keys;
  keys.isCurrency = true;
  keys.currency = std::make_shared<Currency>("", CurrencyType::keys, 10, 2);
  show(keys);
  EXPECT_EQ(Profile().GetKeys()->Count(), 2);
  EXPECT_EQ(text(Claim().itemName), "KEY");
  EXPECT_EQ(text(Claim().itemCount), "+2");
  EXPECT_EQ(text(Claim().itemDescrion), "Use Key to unlock Chest");

  RewardData skin;
  skin.isSkin = true;
  show(skin);
  EXPECT_EQ(Profile().GetLockedSkins(true).size(), 34u);
  const std::string name(ShapeTypeName(Claim().grantedReward()->skin->type));
  EXPECT_FALSE(
      TileLocked("ballItems/" + std::to_string(static_cast<int>(Claim().grantedReward()->skin->type) / 9 + 1) + "/" + name))
      << "the store's grid shows the skin unlocked";
  EXPECT_EQ(text(Claim().itemName), name);
  EXPECT_EQ(Claim().rewardToGiveImg->sprite, "BallsThumbnails/" + name);
  EXPECT_EQ(Claim().rewardIcon->sprite, Claim().rewardToGiveImg->sprite);

  RewardData bg;
  bg.isBackground = true;
  show(bg);
  EXPECT_EQ(Profile().GetLockedBackground(true).size(), 16u);
  EXPECT_EQ(text(Claim().itemName), "Background");
  EXPECT_EQ(text(Claim().itemDescrion), "Goto Store and set this your Background");

  RewardData tubes;
  tubes.isBooster = true;
  tubes.booster = std::make_shared<Booster>("", BoostersType::addTube, 999, 2);
  const int before = Profile().economy.GetBooster(BoostersType::addTube)->Count();
  show(tubes);
  EXPECT_EQ(Profile().economy.GetBooster(BoostersType::addTube)->Count(), before + 2);
  EXPECT_EQ(text(Claim().itemName), "ADD TUBE");
  EXPECT_EQ(text(Claim().itemCount), "+2");

  // Everything was saved as it was granted.
  const PlayerInfo saved = PlayerInfo::Load();
  EXPECT_EQ(saved.GetKeys()->Count(), 2);
  EXPECT_EQ(saved.GetLockedSkins(true).size(), 34u);
  EXPECT_EQ(saved.economy.GetBooster(BoostersType::addTube)->Count(), before + 2);
}

TEST_F(RewardTest, ShowingThePanelTwiceGrantsOnce) {
  Runner& r = Start();
  Reward gems;  // as the spin wheel hands it over
  gems.isCurrency = true;
  gems.currency = std::make_shared<Currency>("", CurrencyType::gems, 99999, 40);
  Claim().SetReward(&gems);
  // If the panel shared this object, the profile would gain 4000 instead of 40.
  gems.currency->SetCount(4000);  // the panel holds its own copy
  const int before = Profile().GetGems()->Count();
  // SetReward is not called between the two rounds. The first showing uses the reward up, and the
  // second finds none, logs "No Reward Set" and adds nothing, so the total is before + 40 and not
  // before + 80.
  for (int i = 0; i < 2; ++i) {
    Claim().gameObject().SetActive(true);
    r.Frames(2);
    Claim().gameObject().SetActive(false);
  }
  const Json d = r.Dump();
  EXPECT_EQ(d["gems"], before + 40);
  EXPECT_TRUE(LogHas(d, "No Reward Set"));
  EXPECT_EQ(Claim().itemCount->text, "+40") << "the second showing still describes the reward given";
}

TEST_F(RewardTest, GemPrizesAreCreditedWithSoundCounterPlusTextAndFlyingGems) {
  Runner& r = Start();
  RewardData gems;  // a chest or gift-box prize
  gems.isCurrency = true;
  gems.currency = std::make_shared<Currency>("Gems", CurrencyType::gems, 99999, 40);
  RewardData skinOrGems;  // a skin with none left: the fallback of 100 gems
  skinOrGems.isSkin = true;
  // The amount here is 0, but 100 gems are expected: the panel supplies the fallback amount when
  // the reward carries none.
  skinOrGems.currency = std::make_shared<Currency>("Gems", CurrencyType::gems, 99999, 0);
  RewardData keys;
  keys.isCurrency = true;
  keys.currency = std::make_shared<Currency>("Key", CurrencyType::keys, 10, 1);
  struct Case {
    const char* name;
    const RewardData* reward;
    bool allSkinsOwned;
    int gems;  // credited; 0: no gem crediting at all
  };
  // The fallback case unlocks every skin and nothing locks them again, so a case that needs a
  // locked skin would have to come before it.
  const Case cases[] = {{"gems", &gems, false, 40}, {"fallback", &skinOrGems, true, 100}, {"keys", &keys, false, 0}};
  GameScreen& ui = *UiManager::instance->gameScreen();
  ASSERT_NE(ui.animatedText, nullptr);
  ASSERT_NE(ui.gemLerp, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.allSkinsOwned) {
      for (auto& s : Profile().economy.commodities.skins) s->isLocked = false;
    }
    // The text, the flying gems and the recorded sounds may be left over from the previous case.
    // They are cleared so that the keys case, which expects none of them, is not failed by the gem
    // case before it.
    ui.animatedText->gameObject().SetActive(false);
    ui.gemLerp->SetActive(false);
    platform::HeadlessAudio()->ClearEvents();
    // Read again in each round, since the gems of earlier cases stay in the profile.
    const int before = Profile().GetGems()->Count();
    Claim().SetReward(*c.reward);
    Claim().gameObject().SetActive(true);
    r.Frames(1);
    const std::vector<std::string> played = platform::HeadlessAudio()->PlayedClips();
    const bool collectSound = std::find(played.begin(), played.end(), "GemCollectSound") != played.end();
    EXPECT_EQ(Profile().GetGems()->Count(), before + c.gems);
    EXPECT_EQ(PlayerInfo::Load().GetGems()->Count(), before + c.gems) << "saved with the grant";
    // Gem effects belong to gem credits only: keys are granted without the sound, the counter's
    // plus text or the flying gems.
    EXPECT_EQ(collectSound, c.gems > 0);
    EXPECT_EQ(ui.gemLerp->activeSelf(), c.gems > 0);
    EXPECT_EQ(ui.animatedText->gameObject().activeSelf(), c.gems > 0);
    if (c.gems > 0) {
      EXPECT_EQ(ui.animatedText->text, "+" + std::to_string(c.gems));
    }
    Claim().gameObject().SetActive(false);
    r.Frames(1);
  }
}

TEST_F(RewardTest, FullGiftBoxFromTheHomePagePaysASkinInFrontOfTheBox) {
  // Passing a list replaces the default prefs, so IsTutorialOn has to be repeated here.
  // EulaAccepted is still added by Options(). A progress of 100 is a full box.
  Runner& r = Start(Options({{"IsTutorialOn", "0"}, {"RewardBoxProgress", "100"}}));
  Do("tap GiftBoxBtn");
  r.Wait(0.5);
  EXPECT_EQ(Gift().progressBartext->text, "Tap Claim to get Reward");
  EXPECT_FALSE(Gift().watchAdBtn->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Gift().progressBar->fillAmount, 1);
  EXPECT_GT(platform::TweenCount(Gift().claimBtn->gameObject()), 0) << "the claim button pulses";
  Do("tap claimBtn");
  // The two waits stand on either side of the 2 s opening: at 1.0 s nothing may be paid, at 2.1 s
  // the prize must be there.
  r.Wait(1.0);
  EXPECT_EQ(r.Dump()["lockedSkins"], 35) << "nothing before the 2 s opening ends";
  // The box cannot be closed while it opens; the button comes back once the prize is paid.
  EXPECT_FALSE(Gift().closeBtn->interactable);
  r.Wait(1.1);
  Json d = r.Dump();
  EXPECT_EQ(d["lockedSkins"], 34);
  EXPECT_TRUE(Has(d["panels"], "ClaimRewardpanel"));
  EXPECT_TRUE(Has(d["panels"], "GiftBoxPanel")) << "opened from home, the box stays open";
  EXPECT_EQ(Runner::PrefText("RewardBoxProgress"), "0");
  EXPECT_EQ(Gift().progressBartext->text, "0%");
  EXPECT_TRUE(Gift().closeBtn->interactable);
  // The gift box is still open as well, so the path says which panel's closeBtn is meant.
  Do("tap ClaimRewardpanel/Box/closeBtn");  // the claim panel is the one in front
  r.Wait(0.3);
  EXPECT_FALSE(Has(r.Dump()["panels"], "ClaimRewardpanel"));
}

TEST_F(RewardTest, GiftBoxWithNoSkinLeftPaysGemsAndReChecksTheBoxAtTheClaim) {
  Runner& r = Start(Options({{"IsTutorialOn", "0"}, {"RewardBoxProgress", "100"}}));
  // With every skin owned, the box has none to give and must fall back to gems.
  for (auto& s : Profile().economy.commodities.skins) s->isLocked = false;
  const int before = Profile().GetGems()->Count();
  Do("tap GiftBoxBtn");
  r.Wait(0.5);
  Do("tap claimBtn");
  r.Wait(2.2);
  // The box pays 250 here, unlike the 100 the claim panel falls back to for a reward without an
  // amount.
  EXPECT_EQ(r.Dump()["gems"], before + 250);
  Do("tap ClaimRewardpanel/Box/closeBtn");
  // Emptied, the box offers the video, which fills it.
  Do("tap watchAdBtn");
  r.Wait(3.5);
  EXPECT_EQ(Runner::PrefText("RewardBoxProgress"), "100") << "the video fills the box";

  // Emptied while the opening plays: no prize.
  Do("set-pref RewardBoxProgress 100");
  Gift().UpdateProgress();
  Do("tap claimBtn");
  // The pref is emptied after the claim was accepted but before the 2 s opening ends. The progress
  // is read again at that end, so a box emptied meanwhile pays nothing and the balance stays at
  // before + 250.
  Do("set-pref RewardBoxProgress 0");
  r.Wait(2.2);
  const Json d = r.Dump();
  EXPECT_EQ(d["gems"], before + 250);
  EXPECT_TRUE(LogHas(d, "Gift box is not full any more"));
  EXPECT_FALSE(Has(d["panels"], "ClaimRewardpanel"));
}

TEST_F(RewardTest, WinningLevelsFillsTheGiftBoxWhoseSkinShowsInTheStore) {
  // Starting from 80, the first win leaves the box short of full and the second brings it to 100,
  // so both forms of the card are seen.
  Runner& r = Start(Options({{"IsTutorialOn", "0"}, {"RewardBoxProgress", "80"}}));
  // Three keys are what the chest costs, so ChestButton on the first card has a chest to open.
  Profile().GetKeys()->SetCount(3);
  Do("tap PlayBtn");
  r.Wait(0.3);
  for (int level = 0; level < 2; ++level) {
    std::string error;
    ASSERT_TRUE(r.PlayPlan(&error)) << error;
    // Lets the win sequence play out until the card can be tapped.
    r.Wait(1.2 + 2.6);
    // Only the first card is collected here. The second stays open, because its gift button is
    // needed below.
    if (level == 0) {
      // The chest opens in front of the card: its close button is the one a tap reaches.
      Do("tap ChestButton");
      r.Wait(0.3);
      Do("tap ChestPanel/panel/closeBtn");
      r.Wait(0.3);
      EXPECT_FALSE(Has(r.Dump()["panels"], "ChestPanel"));
      Do("tap CollectBtn");
      r.Wait(0.6);
    }
  }
  // The second level fills the box: the card offers the gift in its place of COLLECT.
  EXPECT_EQ(Runner::PrefText("RewardBoxProgress"), "100");
  Do("tap ClaimGiftBoxBtn");
  r.Wait(0.5);
  Do("tap claimBtn");  // reachable: the box is in front of the card
  r.Wait(2.4);
  Json d = r.Dump();
  EXPECT_EQ(d["lockedSkins"], 34);
  EXPECT_TRUE(Has(d["panels"], "ClaimRewardpanel"));
  EXPECT_FALSE(Has(d["panels"], "GiftBoxPanel")) << "opened from the card, the box closes itself";
  EXPECT_EQ(UiManager::instance->levelCompletePanel()->rewardBoxProgressText->text, "0%");
  // The flag must be cleared when the box closes itself, not only when the player closes it.
  EXPECT_FALSE(GameManager::GM->anyRewardPanelOpen);
  // Kept by value, because the claim panel is replaced along with the scene when the next level
  // loads, and the type is needed again at the end.
  const ShapeType won = Claim().grantedReward()->skin->type;

  Do("tap ClaimRewardpanel/Box/closeBtn");
  r.Wait(0.3);
  Do("tap CollectBtn");
  r.Wait(0.8);
  d = r.Dump();
  EXPECT_EQ(d["screen"], "game") << "the next level, not the main menu";
  // Levels count from 0 in the dump, so 2 is the third level, after two wins.
  EXPECT_EQ(d["level"], 2);
  EXPECT_FALSE(Has(d["panels"], "GiftBoxPanel"));

  // The store of the new scene shows the skin owned.
  Do("tap PauseBtn");
  r.Wait(0.3);
  Do("tap PausePanel/Box/HomeBtn");
  r.Wait(0.8);
  Do("tap StoreTab");
  r.Wait(0.6);
  // Store() now reaches the new scene's panel, so this tile was built from the profile and never
  // saw the unlock happen.
  const StoreBallSelection* tile = Store().GetUnlockItem(won);
  ASSERT_NE(tile, nullptr);
  EXPECT_FALSE(tile->lockOverlay->gameObject().activeSelf());
  EXPECT_TRUE(tile->picture->activeSelf());
}

TEST_F(RewardTest, GiftBoxScriptClaimsASkin) {
  Runner& r = Start(Options({{"IsTutorialOn", "0"}, {"RewardBoxProgress", "100"}}));
  std::ifstream script(std::string(TUBESORT_SOURCE_DIR) + "/tests/scripts/gift_box_claim.txt");
  ASSERT_TRUE(script.good());
  std::ostringstream out;
  // A nonzero result means that some script lines failed; the printed output then says which.
  EXPECT_EQ(r.RunScript(script, out), 0) << out.str();
  const Json d = r.Dump();
  EXPECT_EQ(d["lockedSkins"], 34);
  EXPECT_EQ(Runner::PrefText("RewardBoxProgress"), "0");
  EXPECT_TRUE(Store().ballStore->activeSelf());
}

}  // namespace

namespace {

// Pictures that tell the store's pieces apart: each offer its own, the no-ads panel's badge.
TEST_F(StoreTest, EachOfferHasItsOwnPictureAndNoAdsItsBadge) {
  Start();
  std::set<std::string> sprites;
  for (const char* offer : {"specialOffer/Icon", "jumboOffer/Icon", "megaOffer/Icon"}) {
    const platform::GameObject* icon = platform::FindObject(offer, true);
    ASSERT_NE(icon, nullptr) << offer;
    const std::string sprite = icon->GetComponent<platform::Image>()->sprite;
    EXPECT_FALSE(sprite.empty()) << offer;
    sprites.insert(sprite);
  }
  EXPECT_EQ(sprites.size(), 3u) << "three offers, three pictures";
  const platform::GameObject* badge = platform::FindObject("RemoveAdPanel/Box/NoAdsIcon", true);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->GetComponent<platform::Image>()->sprite, "Sprites/NoAds");
}

}  // namespace
