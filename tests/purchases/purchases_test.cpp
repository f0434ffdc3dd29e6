// Purchases through the headless runner and the simulated store: what each product grants, the
// outcomes that grant nothing, receipts that must not pass, re-deliveries, membership.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "ads/ads_manager_sort.h"
#include "content/runner.h"
#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/prefs.h"
#include "platform/purchases.h"
#include "platform/sim/sim_ads.h"
#include "platform/sim/sim_purchases.h"
#include "purchases/grant_ledger.h"
#include "purchases/in_app_manager.h"
#include "purchases/my_iap_manager.h"
#include "purchases/vip_unsub.h"
#include "services/remote_data_holder.h"

namespace {

// Equality is member by member, so a test can take a copy before a purchase and compare the whole
// set afterwards in one EXPECT_EQ. The member order matters too, because the tests write deltas as
// bare lists: {800, 20, 0, 0, 0} is 800 gems and 20 hints.
struct Holdings {
  int gems = 0, hint = 0, undo = 0, skip = 0, addTube = 0;
  bool operator==(const Holdings&) const = default;
};

class Purchases : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tubesort-purchases-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    CurrentRemoteDataHolder().Publish(RemoteData{});
  }
  void TearDown() override {
    runner_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Start(std::vector<std::string> store = {}, std::string clock = {}) {
    runner_.reset();
    content::RunnerOptions o;
    o.clock = std::move(clock);
    o.dataDir = dir_;
    o.catalogueFile = std::string(TUBESORT_SOURCE_DIR) + "/tests/purchases/data/levels.json";
    o.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}};  // a returning player
    o.simStore = std::move(store);
    runner_ = std::make_unique<content::Runner>(o);
    ASSERT_TRUE(runner_->Start());
    Settle();
  }
  void Settle() {
    platform::WaitForServiceAnswers(5);
    runner_->Frames(10);
  }
  // Taps the BUY button of `holder` (hidden pages included).
  void Buy(const std::string& holder) {
    platform::GameObject* b = platform::FindObject(holder + "/BuyBtn", true);
    ASSERT_NE(b, nullptr) << holder;
    b->GetComponent<IAPButtonDemo>()->PurchaseProduct();
    Settle();
    runner_->Wait(2);  // the gem counter counts up
  }
  void FindAndBuy(const std::string& path) {
    platform::GameObject* b = platform::FindObject(path, true);
    ASSERT_NE(b, nullptr) << path;
    b->GetComponent<IAPButtonDemo>()->PurchaseProduct();
    Settle();
  }
  static Holdings Held() {
    PlayerInfo& p = GameManager::GM->playerInfo;
    auto n = [&](BoostersType t) { return p.economy.GetBooster(t)->Count(); };
    return {p.GetGems()->Count(), n(BoostersType::hint), n(BoostersType::undo), n(BoostersType::skipelevel),
            n(BoostersType::addTube)};
  }
  static Holdings Plus(Holdings h, Holdings d) {
    return {h.gems + d.gems, h.hint + d.hint, h.undo + d.undo, h.skip + d.skip, h.addTube + d.addTube};
  }
  // Whether a line with `fragment` was logged since the last look (the runner's copy included).
  bool Logged(const std::string& fragment) {
    bool found = false;
    for (const platform::LogLine& l : platform::TakeLogLines()) found = found || l.text.find(fragment) != std::string::npos;
    if (runner_) {
      for (const std::string& l : runner_->TakeLog()) found = found || l.find(fragment) != std::string::npos;
    }
    return found;
  }

  // A new install: the data folder emptied (the store keeps what it sold).
  void Reinstall(bool keepStore) {
    runner_.reset();
    const std::string ledger = platform::ReadWholeFile(dir_ + "/SimStore.json").value_or("");
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (keepStore && !ledger.empty()) {
      ASSERT_TRUE(platform::WriteFileAtomic(dir_ + "/SimStore.json", ledger));
    }
  }
  // Whether a scene load asked for now is carried out (nothing held back blocks it).
  bool LoadsGoThrough() {
    platform::Engine& engine = platform::Engine::Current();
    int loads = 0;
    const uint64_t id = engine.AddSceneLoadedListener([&loads](platform::Scene&) { ++loads; });
    engine.LoadScene(engine.activeScene()->buildIndex());
    runner_->Frames(5);
    engine.RemoveSceneLoadedListener(id);
    return loads == 1 && GameManager::GM != nullptr;
  }
  static bool Member() {
    return prefs_table::IsSubscribed.Get() == 1 &&
           GameManager::GM->playerInfo.economy.GetBooster(BoostersType::hint)->isUnlimited &&
           GameManager::GM->playerInfo.GetLockedSkins(true).empty();
  }
  static platform::GameObject* VipPanel() { return platform::FindObject("VIPMembershipPanel", true); }

  static bool BannerShown() { return platform::SimAds()->record().bannerShown; }
  // Asks for a level-complete interstitial: whether the ad manager refused it for remove-ads.
  bool InterstitialRefusedForRemoveAds() {
    platform::TakeLogLines();
    AdsManagerSort::instance->ShowInterstitial("level_complete");
    return Logged("RemoveAdsPurchased no inter AD to be shown");
  }

  // Declared before runner_, so it is destroyed after it. It stays the same across Start calls,
  // which is what makes a second Start a restart of the same player.
  std::string dir_;
  std::unique_ptr<content::Runner> runner_;
};

TEST_F(Purchases, RemoveAdsHidesTheBannerStopsInterstitialsAndKeepsThemAwayAtTheNextStart) {
  Start();
  EXPECT_TRUE(BannerShown());  // asked for by the purchase manager's start
  EXPECT_FALSE(InterstitialRefusedForRemoveAds());
  Buy("RemoveAdPanel/Box");
  EXPECT_FALSE(BannerShown());
  EXPECT_TRUE(InterstitialRefusedForRemoveAds());
  // The second session knows of the purchase only through the data folder, so the banner stays
  // hidden here only if remove-ads was saved and read back.
  Start();
  EXPECT_FALSE(BannerShown());
  EXPECT_TRUE(InterstitialRefusedForRemoveAds());
}

TEST_F(Purchases, EachProductGrantsItsGoodsOnce) {
  const struct {
    const char* holder;
    Holdings delta;
  } cases[] = {
      {"gems1", {800, 0, 0, 0, 0}},        {"gems4", {4500, 0, 0, 0, 0}},
      {"hint", {0, 20, 0, 0, 0}},          {"undo", {0, 0, 30, 0, 0}},
      {"skip", {0, 0, 0, 10, 0}},          {"addTube", {0, 0, 0, 0, 10}},
      {"specialOffer", {400, 5, 5, 5, 5}}, {"megaOffer", {2500, 25, 25, 25, 25}},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    const Holdings before = Held();
    Buy(c.holder);
    runner_->Wait(5);  // the offer animation and any re-delivery
    Settle();
    Holdings want = Plus(before, c.delta);
    const Holdings got = Held();
    // Booster counts stop at their maximum.
    EXPECT_EQ(got.gems, std::min(want.gems, GameManager::GM->playerInfo.GetGems()->maxCount));
    EXPECT_EQ(got.hint, std::min(want.hint, GameManager::GM->playerInfo.economy.GetBooster(BoostersType::hint)->maxCount));
  }
  EXPECT_TRUE(platform::SimStore()->ledger().pending.empty());
}

TEST_F(Purchases, RefusedOutcomesGrantNothingAndNameTheirReason) {
  const struct {
    const char* outcome;
    const char* reason;
  } cases[] = {{"cancelled", "UserCancelled"},
               {"declined", "PaymentDeclined"},
               {"unavailable", "ProductUnavailable"},
               {"duplicate", "DuplicateTransaction"},
               {"deferred_decline", "PaymentDeclined"},
               {"pending", "ExistingPurchasePending"},
               {"signature_invalid", "SignatureInvalid"},
               {"unknown", "Unknown"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome);
    Start({std::string("outcome=") + c.outcome, "deferred_seconds=0"});
    const Holdings before = Held();
    platform::TakeLogLines();
    Buy("gems1");
    runner_->Wait(1);
    Settle();
    EXPECT_EQ(Held(), before);
    EXPECT_TRUE(Logged(std::string("PurchaseFailureReason: ") + c.reason));
  }
  // A second purchase while the first waits for approval.
  Start({"outcome=deferred_approve", "deferred_seconds=1"});
  Logged("");
  IAPButtonDemo* buy = platform::FindObject("gems1/BuyBtn", true)->GetComponent<IAPButtonDemo>();
  buy->PurchaseProduct();
  runner_->Frames(5);
  buy->PurchaseProduct();
  runner_->Frames(5);
  EXPECT_TRUE(Logged("PurchaseFailureReason: ExistingPurchasePending"));
}

TEST_F(Purchases, BadReceiptsGrantNothingAndAreLogged) {
  for (const char* tamper : {"forge", "alter", "other_product", "not_purchased"}) {
    SCOPED_TRACE(tamper);
    Start({std::string("tamper=") + tamper});
    const Holdings before = Held();
    platform::TakeLogLines();
    Buy("gems1");
    EXPECT_EQ(Held(), before);
    EXPECT_TRUE(Logged("Purchase refused: gems_fist"));
  }
  // A replayed receipt, at a later run: the store's ledger kept the product's last receipt.
  Start();
  Buy("gems1");
  const Holdings once = Held();
  Start({"tamper=replay"});
  platform::TakeLogLines();
  Buy("gems1");
  EXPECT_EQ(Held().gems, once.gems);
  EXPECT_TRUE(Logged("Purchase already granted: gems_fist"));
}

TEST_F(Purchases, ReceiptIsNeverLogged) {
  Start();
  platform::TakeLogLines();
  Buy("gems1");
  for (const platform::LogLine& l : platform::TakeLogLines()) {
    EXPECT_EQ(l.text.find("signature"), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find("Payload"), std::string::npos) << l.text;
  }
  // Nor written to the analytics record: no purchase token, no signature.
  const std::string record = platform::ReadWholeFile(dir_ + "/analytics.jsonl").value_or("");
  EXPECT_NE(record.find("validate_and_send_in_app_purchase"), std::string::npos);
  EXPECT_EQ(record.find("token.GPA"), std::string::npos);
  EXPECT_EQ(record.find("\"signature\":\"MII"), std::string::npos);
  EXPECT_NE(record.find("bytes, not recorded"), std::string::npos);
}

TEST_F(Purchases, KillBeforeCompleteGrantsOnceAfterRestart) {
  // With the answer lost, the gems are granted but the store still holds the purchase as pending.
  // That is the state left by an app killed between granting and completing.
  Start({"lose_answer=true"});
  const int gems = Held().gems;
  Buy("gems2");
  EXPECT_EQ(Held().gems, gems + 2000);
  EXPECT_EQ(platform::SimStore()->ledger().pending.size(), 1u);
  // The next start: the store delivers it again; the ledger knows it.
  Start();
  // The total must still be 2000 above the start. A second grant on re-delivery would make it
  // 4000. The pending list is then empty, so a known transaction is completed even though nothing
  // is granted for it.
  EXPECT_EQ(Held().gems, gems + 2000);
  EXPECT_TRUE(platform::SimStore()->ledger().pending.empty());
}

TEST_F(Purchases, DeliveredAtStartWaitsForItsButtonAndGrantsItsOwnProduct) {
  // A purchase charged but never delivered (the app died first) comes at the next start, before
  // the store's buttons exist: it waits, then grants its own product.
  Start();
  const int gems = Held().gems;
  platform::SimLedger ledger;
  ledger.pending.push_back({"GPA.sim-77", "gems_sack", 1, 0, false});
  // One above the number in the pending id, so the next purchase cannot be given the id GPA.sim-77
  // again.
  ledger.nextNumber = 78;
  ASSERT_TRUE(platform::WriteFileAtomic(platform::PersistentDataPath() + "/SimStore.json", platform::SimLedgerText(ledger)));
  Start();
  EXPECT_EQ(Held().gems, gems + 3000);
}

TEST_F(Purchases, DeferredPurchaseGrantsItsOwnProductWhateverWasTappedSince) {
  Start({"outcome.gems_fist=deferred_approve", "deferred_seconds=0.2"});
  const Holdings before = Held();
  Buy("gems1");  // deferred
  Buy("hint");   // tapped meanwhile, granted at once
  runner_->Wait(1);
  Settle();
  EXPECT_EQ(Held(), Plus(before, {800, 20, 0, 0, 0}));
}

TEST_F(Purchases, ConfirmationCardShowsTheProductAndOnlyBuyGrants) {
  Start({"confirm=true"});
  platform::GameObject* card = platform::FindObject("PurchaseCard", true);
  ASSERT_NE(card, nullptr);
  auto text = [](const char* path) { return platform::FindObject(path, true)->GetComponent<platform::Text>()->text; };
  // CANCEL runs first, so the BUY round also shows that a cancelled card leaves nothing behind
  // that blocks or doubles the next purchase of the same product.
  for (const bool buy : {false, true}) {
    SCOPED_TRACE(buy ? "BUY" : "CANCEL");
    const Holdings before = Held();
    // With confirmation on, this only opens the card. The purchase is decided by the tap on one of
    // its buttons below.
    Buy("gems1");
    ASSERT_TRUE(card->activeSelf());
    EXPECT_EQ(text("PurchaseCard/Card/Product"), "Fist of Gems");
    EXPECT_EQ(text("PurchaseCard/Card/Price"), "$0.99");
    EXPECT_EQ(Held(), before);  // nothing before the answer
    std::string error;
    ASSERT_TRUE(runner_->Tap(buy ? "PurchaseCard/Card/BUY" : "PurchaseCard/Card/CANCEL", &error)) << error;
    Settle();
    runner_->Wait(2);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(Held(), Plus(before, {buy ? 800 : 0, 0, 0, 0, 0}));
  }
  EXPECT_TRUE(platform::SimStore()->ledger().pending.empty());
}

TEST_F(Purchases, UnlockEverythingDeliveredAtStartUnlocksAllAndOutlivesAMembership) {
  // Charged, never delivered: the next start grants it through its holder, and the store hears
  // "complete".
  Start();
  platform::SimLedger ledger;
  ledger.pending.push_back({"GPA.sim-90", "tubesort_unlock_everything", 1, 0, false});
  ledger.nextNumber = 91;
  ASSERT_TRUE(platform::WriteFileAtomic(platform::PersistentDataPath() + "/SimStore.json", platform::SimLedgerText(ledger)));
  Start();
  PlayerInfo& p = GameManager::GM->playerInfo;
  EXPECT_TRUE(p.GetLockedSkins(true).empty());
  EXPECT_TRUE(p.GetLockedBackground(true).empty());
  // A purchase delivered early is held until something can grant it. Zero here means that this one
  // found its holder and was not left in the queue.
  EXPECT_EQ(MyIAPManager::Instance->waitingPurchases(), 0u);
  EXPECT_TRUE(platform::SimStore()->ledger().pending.empty());
  // A membership that ends with a snapshot of everything locked locks nothing bought.
  VIPUnsub allLocked;
  // Every skin is copied under its own name and type but marked as locked. Restoring this snapshot
  // blindly would lock the whole collection again, and the bought unlock has to win over it.
  for (const auto& s : p.economy.commodities.skins) allLocked.skinBeforeSubscribe.push_back({s->name, true, s->type});
  ASSERT_TRUE(VIPUnsub::Save(allLocked));
  prefs_table::IsSubscribed.Set(1);
  platform::FindObject("VIPMembershipPanel", true)->GetComponent<VIPMembershipPanel>()->Unsubscribe();
  EXPECT_TRUE(p.GetLockedSkins(true).empty());
}

TEST_F(Purchases, ExpiredSubscriptionIsNotGranted) {
  // The setting gives the product, its start and its end, separated by @. The end is long past, so
  // the store reports an owned subscription that must not count as a membership.
  Start({"owned=sub_monthly@2020-01-01T00:00:00Z@2020-02-01T00:00:00Z"});
  EXPECT_EQ(prefs_table::IsSubscribed.Get(), 0);
  EXPECT_FALSE(GameManager::GM->playerInfo.economy.GetBooster(BoostersType::hint)->isUnlimited);
}

TEST_F(Purchases, MembershipThenLapseLocksExactlyWhatWasLockedAndKeepsBoughtRemoveAds) {
  Start();
  Buy("RemoveAdPanel/Box");
  EXPECT_EQ(prefs_table::RemoveAd.Get(), 1);
  const size_t locked = GameManager::GM->playerInfo.GetLockedSkins(true).size();
  ASSERT_GT(locked, 0u);
  FindAndBuy("VIPMembershipPanel/Box/purchaseBtn");
  runner_->Wait(3);  // the reload after 2 s
  Settle();
  EXPECT_EQ(prefs_table::IsSubscribed.Get(), 1);
  EXPECT_TRUE(GameManager::GM->playerInfo.GetLockedSkins(true).empty());
  EXPECT_TRUE(GameManager::GM->playerInfo.economy.GetBooster(BoostersType::hint)->isUnlimited);
  EXPECT_TRUE(platform::FileExists(VIPUnsub::FilePath()));
  // The membership lapses: a month and more later.
  runner_.reset();
  std::string ledger = platform::ReadWholeFile(platform::PersistentDataPath() + "/SimStore.json").value_or("");
  auto l = platform::ParseSimLedger(ledger);
  ASSERT_TRUE(l.has_value());
  for (auto& t : l->owned) {
    if (t.productId == "sub_monthly") t = {t.transactionId, t.productId, 0, 1, false, false, true};  // cancelled, ran out
  }
  ASSERT_TRUE(platform::WriteFileAtomic(platform::PersistentDataPath() + "/SimStore.json", platform::SimLedgerText(*l)));
  Start();
  EXPECT_EQ(prefs_table::IsSubscribed.Get(), 0);
  EXPECT_EQ(GameManager::GM->playerInfo.GetLockedSkins(true).size(), locked);
  EXPECT_FALSE(GameManager::GM->playerInfo.economy.GetBooster(BoostersType::hint)->isUnlimited);
  // The remove-ads bought on its own outlives the membership.
  EXPECT_EQ(prefs_table::RemoveAd.Get(), 1);
  EXPECT_FALSE(BannerShown());
  EXPECT_TRUE(InterstitialRefusedForRemoveAds());
}

// The reload after a membership is granted never holds up a later load, whichever object was
// active when it came.
TEST_F(Purchases, MembershipNeverFreezesTheGame) {
  SCOPED_TRACE("restored at start");
  Start({"owned=sub_monthly"});
  runner_->Wait(3);
  EXPECT_TRUE(Member());
  EXPECT_TRUE(LoadsGoThrough());
  {
    SCOPED_TRACE("lapsed, then restored");
    Start({"owned=sub_monthly@2020-01-01T00:00:00Z@2020-02-01T00:00:00Z"});
    EXPECT_EQ(prefs_table::IsSubscribed.Get(), 0);
    EXPECT_TRUE(LoadsGoThrough());
    Start({"owned=sub_monthly"});
    runner_->Wait(3);
    EXPECT_TRUE(Member());
    EXPECT_TRUE(LoadsGoThrough());
  }
  for (const bool panelShown : {false, true}) {
    SCOPED_TRACE(panelShown ? "approved while the panel shows" : "approved after the panel closed");
    Reinstall(false);
    Start({"outcome.sub_monthly=deferred_approve", "deferred_seconds=0.5"});
    UiManager::instance->OpenPanel(VipPanel());
    runner_->Frames(30);
    FindAndBuy("VIPMembershipPanel/Box/purchaseBtn");
    if (!panelShown) UiManager::instance->ClosePanel(VipPanel());
    runner_->Wait(1);
    Settle();
    runner_->Wait(3);
    EXPECT_TRUE(Member());
    EXPECT_TRUE(LoadsGoThrough());
  }
}

// Whether a membership is current is the store's answer: a renewing subscription owned without
// an expiry in the receipt is current, the local clock set back revives nothing, a cancelled
// one runs to its expiry; for either store's receipts.
TEST_F(Purchases, MembershipFollowsTheStoresSubscriptionInformation) {
  const struct {
    const char* name;
    std::vector<std::string> store;
    const char* clock;
    bool member;
    bool renewing;
  } cases[] = {
      {"renewing, no expiry in the receipt", {"owned=sub_monthly"}, "", true, true},
      {"yearly, bought a year and a half ago",
       {"owned=sub_yearly@2025-06-01T00:00:00Z", "store_clock=2026-12-01T00:00:00Z"},
       "",
       true,
       true},
      {"expired", {"owned=sub_monthly@2020-01-01T00:00:00Z@2020-02-01T00:00:00Z"}, "", false, false},
      {"expired, the local clock set back",
       {"owned=sub_monthly@2026-01-01T00:00:00Z@2026-02-01T00:00:00Z", "store_clock=2026-06-01T00:00:00Z"},
       "2026-01-15T00:00:00Z",
       false,
       false},
      {"cancelled, before its expiry",
       {"owned=sub_monthly@2026-05-20T00:00:00Z@2026-06-20T00:00:00Z", "store_clock=2026-06-01T00:00:00Z", "cancel=sub_monthly"},
       "",
       true,
       false},
  };
  for (const char* storeName : {"GooglePlay", "AppleAppStore"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(storeName) + ": " + c.name);
      Reinstall(false);
      std::vector<std::string> settings = c.store;
      settings.push_back(std::string("store=") + storeName);
      Start(settings, c.clock);
      const auto info = platform::Purchases().GetSubscriptionInfo(c.store[0].find("yearly") != std::string::npos ? "sub_yearly"
                                                                                                                 : "sub_monthly");
      ASSERT_TRUE(info.has_value());
      EXPECT_TRUE(info->fromStore);
      EXPECT_EQ(info->isSubscribed, c.member);
      EXPECT_EQ(info->isAutoRenewing, c.renewing);
      EXPECT_EQ(Member(), c.member);
    }
  }
}

// What the store no longer reports owned is taken back at the next start, as a lapse takes it.
TEST_F(Purchases, RefundedRevokedOrVanishedGoodsAreWithdrawnAtStart) {
  for (const char* how : {"refund", "revoke", "vanish"}) {
    for (const char* product : {"tubesort_buy_pro", "sub_monthly"}) {
      SCOPED_TRACE(std::string(how) + " " + product);
      Reinstall(false);
      Start();
      const size_t locked = GameManager::GM->playerInfo.GetLockedSkins(true).size();
      const bool membership = std::string(product) == "sub_monthly";
      if (membership) {
        FindAndBuy("VIPMembershipPanel/Box/purchaseBtn");
        runner_->Wait(3);
        Settle();
        ASSERT_TRUE(Member());
      } else {
        Buy("RemoveAdPanel/Box");
      }
      ASSERT_EQ(prefs_table::RemoveAd.Get(), 1);
      platform::TakeLogLines();
      Start({std::string(how) + "=" + product});
      runner_->Wait(3);
      EXPECT_TRUE(Logged(membership ? "Membership withdrawn" : "Remove-ads withdrawn"));
      EXPECT_EQ(prefs_table::RemoveAd.Get(), 0);
      EXPECT_EQ(prefs_table::IsSubscribed.Get(), 0);
      EXPECT_EQ(GameManager::GM->playerInfo.GetLockedSkins(true).size(), locked);
      EXPECT_FALSE(GameManager::GM->playerInfo.economy.GetBooster(BoostersType::hint)->isUnlimited);
      EXPECT_TRUE(BannerShown());
      EXPECT_FALSE(InterstitialRefusedForRemoveAds());
    }
  }
}

// Apple's store gives owned products back only when asked: the settings panel's button asks
// once and says what came back; a refund found by the restore takes the goods back.
TEST_F(Purchases, RestoreButtonRestoresOnceAndSaysWhat) {
  Start();
  EXPECT_EQ(platform::FindObject("SettingsPanel/Box/RestorePurchasesBtn", true), nullptr);  // Google's store: none
  Start({"store=AppleAppStore"});
  Buy("RemoveAdPanel/Box");
  Reinstall(true);
  Start({"store=AppleAppStore"});
  platform::GameObject* restore = platform::FindObject("SettingsPanel/Box/RestorePurchasesBtn", true);
  ASSERT_NE(restore, nullptr);
  const int gems = Held().gems;
  platform::TakeLogLines();
  restore->GetComponent<platform::Button>()->onClick.Invoke();
  restore->GetComponent<platform::Button>()->onClick.Invoke();  // while the first runs: nothing more
  Settle();
  int restores = 0;
  bool said = false;
  for (const platform::LogLine& l : platform::TakeLogLines()) {
    restores += l.text == "Restoring purchases..." ? 1 : 0;
    said = said || l.text == "Restored: Remove Ads";
  }
  EXPECT_EQ(restores, 1);
  EXPECT_TRUE(said);
  EXPECT_EQ(prefs_table::RemoveAd.Get(), 1);
  EXPECT_EQ(Held().gems, gems);  // a restore grants no gems
  EXPECT_FALSE(BannerShown());
  platform::SimStore()->Refund("tubesort_buy_pro");
  restore->GetComponent<platform::Button>()->onClick.Invoke();
  Settle();
  EXPECT_TRUE(Logged("Nothing to restore"));
  EXPECT_EQ(prefs_table::RemoveAd.Get(), 0);
}

// Every product on sale in the scene, bought on a fresh install: what it paid.
TEST_F(Purchases, EveryProductOnSalePaysWhatItSells) {
  const std::map<std::string, std::string> want = {
      {"gems_fist", "+800 gems"},
      {"gems_pot", "+2000 gems"},
      {"gems_sack", "+3000 gems"},
      {"gems_chest", "+4500 gems"},
      {"boosters_hint", "+20 hint"},
      {"boosters_undo", "+30 undo"},
      {"boosters_skip", "+10 skip"},
      {"boosters_addtube", "+10 add tube"},
      {"offer_special", "+400 gems, +5 hint, +5 undo, +5 skip, +5 add tube"},
      {"offer_jumbo", "+1000 gems, +12 hint, +12 undo, +12 skip, +12 add tube"},
      {"offer_mega", "+2500 gems, +25 hint, +25 undo, +25 skip, +25 add tube"},
      {"tubesort_buy_pro", "no ads"},
      {"tubesort_unlock_everything", "every skin and background"},
      {"sub_monthly", "membership (no ads, every skin and background, unlimited boosters)"},
      {"sub_yearly", "membership (no ads, every skin and background, unlimited boosters)"},
  };
  auto state = [] {
    PlayerInfo& p = GameManager::GM->playerInfo;
    return std::make_tuple(Held(), prefs_table::RemoveAd.Get(), prefs_table::IsSubscribed.Get(), p.GetLockedSkins(true).size(),
                           p.GetLockedBackground(true).size(), p.economy.GetBooster(BoostersType::hint)->isUnlimited);
  };
  std::set<std::string> sold;
  Start();
  for (IAPButtonDemo* b : IAPButtonDemo::Live()) {
    if (b->buttonType == ButtonType::Purchase) sold.insert(b->productId);
  }
  for (const std::string& id : sold) {
    SCOPED_TRACE(id);
    Reinstall(false);
    Start();
    const auto [held, noAds, member, skins, backgrounds, unlimited] = state();
    IAPButtonDemo* button = nullptr;
    for (IAPButtonDemo* b : IAPButtonDemo::Live()) {
      if (b->productId == id && b->buttonType == ButtonType::Purchase) button = b;
    }
    ASSERT_NE(button, nullptr);
    button->PurchaseProduct();
    Settle();
    runner_->Wait(5);  // counters, the offer animation, a membership's reload
    Settle();
    const auto [held2, noAds2, member2, skins2, backgrounds2, unlimited2] = state();
    std::string paid;
    auto add = [&paid](const std::string& what) { paid += (paid.empty() ? "" : ", ") + what; };
    const std::pair<const char*, int> counts[] = {{"gems", held2.gems - held.gems},
                                                  {"hint", held2.hint - held.hint},
                                                  {"undo", held2.undo - held.undo},
                                                  {"skip", held2.skip - held.skip},
                                                  {"add tube", held2.addTube - held.addTube}};
    for (const auto& [what, n] : counts) {
      if (n != 0) add("+" + std::to_string(n) + " " + what);
    }
    if (member2 == 1 && member == 0) {
      add(std::string("membership (") + (noAds2 == 1 ? "no ads, " : "") +
          (skins2 == 0 && backgrounds2 == 0 ? "every skin and background, " : "") +
          (unlimited2 && !unlimited ? "unlimited boosters" : "") + ")");
    } else {
      if (noAds2 == 1 && noAds == 0) add("no ads");
      if (skins2 == 0 && backgrounds2 == 0 && (skins > 0 || backgrounds > 0)) add("every skin and background");
    }
    std::cout << "product " << id << " paid " << (paid.empty() ? "nothing" : paid) << "\n";
    EXPECT_EQ(paid, want.count(id) != 0 ? want.at(id) : "?");
  }
  EXPECT_EQ(sold.size(), want.size());
}

TEST_F(Purchases, PurchaseEventsCarryTheReducedPrice) {
  Start();
  Buy("gems2");  // $1.99
  const std::string log = platform::ReadWholeFile(platform::PersistentDataPath() + "/analytics.jsonl").value_or("");
  EXPECT_NE(log.find("log_purchase"), std::string::npos);
  // 1.99 * 0.85 = 1.6915, so the event carries 85 percent of the shown price. On failure only the
  // last 2000 bytes of the log are printed.
  EXPECT_NE(log.find("1.6915"), std::string::npos) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
  EXPECT_NE(log.find("validate_and_send_in_app_purchase"), std::string::npos);
}

TEST(SubscriptionInfo, TimesAreWholeMillisecondsOrTheReceiptHasNone) {
  struct Case {
    const char* data;
    bool read;
    int64_t expiry;
  };
  for (const Case& c : {Case{R"({"productId":"sub","purchaseTime":1,"expiryTime":2000})", true, 2000},
                        Case{R"({"productId":"sub"})", true, 0}, Case{R"({"expiryTime":1.5})", false, 0},
                        Case{R"({"expiryTime":1.7e99})", false, 0}, Case{R"({"purchaseTime":18446744073709551615})", false, 0}}) {
    SCOPED_TRACE(c.data);
    const platform::Json payload = {{"json", c.data}, {"signature", ""}};
    const std::string receipt = platform::DumpJson(platform::Json{{"Payload", platform::DumpJson(payload)}});
    const auto info = platform::ReadSubscriptionInfo(receipt, 1000);
    ASSERT_EQ(info.has_value(), c.read);
    if (info) {
      EXPECT_EQ(info->expireDateMs, c.expiry);
      EXPECT_EQ(info->isSubscribed, c.expiry > 1000);
    }
  }
}

TEST(GrantLedger, ReadsOnlyWhatItWrites) {
  EXPECT_TRUE(grant_ledger::Parse(grant_ledger::Text({"GPA.1", "GPA.2"})).has_value());
  for (const char* bad :
       {"", "[]", "{\"granted\": {}}", "{\"granted\": [1]}", "{\"granted\": [\"a\", \"a\"]}", "{\"granted\": [\"\"]}",
        "{\"granted\": [\"a b\"]}", "{\"granted\": []} x", "{\"granted\": [], \"more\": 1}"}) {
    EXPECT_FALSE(grant_ledger::Parse(bad).has_value()) << bad;
  }
}

TEST(VipSnapshot, RoundTripsAndRefusesOtherFiles) {
  VIPUnsub vip;
  vip.skinBeforeSubscribe = {ItemSkin{"Circle", false, ShapeType::CIRCLE}, ItemSkin{"Star", true, ShapeType::STAR}};
  vip.backgroundBeforeSubscribe = {Backgorund{"BG1", false, BackgroundType::BG1}, Backgorund{"BG2", true, BackgroundType::BG2}};
  const auto bytes = VIPUnsub::Encode(vip);
  ASSERT_TRUE(bytes.has_value());
  const auto back = VIPUnsub::Decode(*bytes);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->skinBeforeSubscribe.size(), 2u);
  EXPECT_TRUE(back->skinBeforeSubscribe[1].isLocked);
  EXPECT_EQ(back->backgroundBeforeSubscribe[1].type, BackgroundType::BG2);
  // One byte too few and one too many are both refused, so a cut file or one with something
  // appended is never taken for a snapshot.
  EXPECT_FALSE(VIPUnsub::Decode(bytes->substr(0, bytes->size() - 1)).has_value());
  EXPECT_FALSE(VIPUnsub::Decode(*bytes + "x").has_value());
}

// The simulator's key is made when the first receipt is checked, not at start: the key's source
// is asked once, and a key set outright replaces it.
TEST(StoreKey, ASourceIsAskedOnceOnTheFirstRead) {
  int asked = 0;
  platform::SetStorePublicKeySource([&asked] {
    ++asked;
    return std::string("MIIBkey");
  });
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(platform::StorePublicKey(), "MIIBkey");
  EXPECT_EQ(platform::StorePublicKey(), "MIIBkey");
  EXPECT_EQ(asked, 1);
  platform::SetStorePublicKeySource([&asked] {
    ++asked;
    return std::string("unused");
  });
  // Replaces the second source before anything has read the key, so that source is never called
  // and the count stays at 1.
  platform::SetStorePublicKey("MIIBset");
  EXPECT_EQ(platform::StorePublicKey(), "MIIBset");
  EXPECT_EQ(asked, 1);
  platform::SetStorePublicKey("");
}

}  // namespace
