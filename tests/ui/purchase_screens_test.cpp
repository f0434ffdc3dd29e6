// Purchases in the real window, through the simulated store's confirmation card: the store's gem
// packs with their prices, the card, an offer's animation, and the boosters a membership makes
// unlimited.
#include <gtest/gtest.h>

#include <string>

#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/game_screen.h"
#include "levels/main_menu_pages.h"
#include "levels/ui_manager.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "purchases/my_iap_manager.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

using platform::GameObject;

// Looked up on each call and not kept, so a check made before the manager exists sees null, and
// one made after the reload below sees the current instance.
UiManager* Ui() { return UiManager::instance; }

// Null counts as hidden, so the result of a lookup can be passed straight in. An object whose
// parent is switched off counts as hidden too.
bool Shown(const GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

// Passes the same flag used below to fetch panels that are not open yet. A missing object or text
// gives "(none)", which shows up as a readable mismatch in EXPECT_EQ.
std::string TextOf(const char* path) {
  GameObject* o = platform::FindObject(path, true);
  const platform::Text* t = o != nullptr ? o->GetComponent<platform::Text>() : nullptr;
  return t != nullptr ? t->text : "(none)";
}

// A missing object is recorded as a failure and measured as 0, so the test goes on to its other
// checks. The object's rectangle is read at the time of the call, so call this before the layout
// moves on from the one in the shot.
float InkOf(const platform::Picture& shot, Harness& h, const char* path) {
  GameObject* o = platform::FindObject(path);
  if (o == nullptr) {
    ADD_FAILURE() << path << " not shown";
    return 0;
  }
  return InkOf(shot, h, *o);
}

bool AtHome() { return Ui() != nullptr && Shown(Ui()->mainMenu()->menuPanelScroll) && !Shown(&Ui()->gameScreen()->gameObject()); }

bool CardShown() { return Shown(platform::FindObject("PurchaseCard")); }

// Taps a BUY button, waits for the card and answers it with BUY.
bool BuyThroughCard(Harness& h, const char* buyButton) {
  // Each step runs only if the one before it worked. A button that is missing, a click that could
  // not be sent or a card that takes over 3 seconds all end in false.
  GameObject* b = platform::FindObject(buyButton);
  if (b == nullptr || !h.Click(*b) || !h.RunUntil(CardShown, 3.0)) return false;
  h.RunFor(0.2);
  GameObject* buy = platform::FindObject("PurchaseCard/Card/BUY");
  // True means that the card went away within 3 seconds, not that the goods arrived; callers check
  // the grant themselves.
  return buy != nullptr && h.Click(*buy) && h.RunUntil([] { return !CardShown(); }, 3.0);
}

TEST(PurchaseScreens, GemPacksCardOfferAnimationAndUnlimitedBoosters) {
  HarnessOptions options;
  options.returningPlayer = true;
  options.servicesJson = R"({"store": {"confirm": true}})";
  Harness h(options);
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(h.RunUntil(
      [] { return AtHome() && MyIAPManager::Instance != nullptr && MyIAPManager::Instance->initializationComplete; }, 10.0))
      << "no main menu with the store initialised";
  h.RunFor(0.5);

  // The gem packs, each BUY button showing its store price.
  ASSERT_TRUE(h.Click(*platform::FindObject("StoreTab")));
  h.RunFor(0.6);
  ASSERT_TRUE(h.Click(*platform::FindObject("PowerUpStoreBtn")));
  h.RunFor(1.0);
  const platform::Picture packs = h.Screenshot();
  h.Keep(packs, "store_gem_packs");
  const struct {
    const char* button;
    const char* product;
  } gemPacks[] = {{"gems1/BuyBtn/Text", "gems_fist"},
                  {"gems2/BuyBtn/Text", "gems_pot"},
                  {"gems3/BuyBtn/Text", "gems_sack"},
                  {"gems4/BuyBtn/Text", "gems_chest"}};
  const platform::Rect view = platform::FindObject("ShopView")->GetComponent<platform::RectTransform>()->WorldRect();
  for (const auto& pack : gemPacks) {
    SCOPED_TRACE(pack.product);
    const platform::Rect price = platform::FindObject(pack.button)->GetComponent<platform::RectTransform>()->WorldRect();
    EXPECT_TRUE(price.y >= view.y && price.yMax() <= view.yMax()) << "the price whole in the list's view";
    const platform::Product* p = MyIAPManager::Instance->GetProduct(pack.product);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TextOf(pack.button), p->metadata.localizedPriceString);
    EXPECT_NE(p->metadata.localizedPriceString.find('$'), std::string::npos);
    EXPECT_GT(InkOf(packs, h, pack.button), 0.08f) << "the price drawn";
  }
  EXPECT_GT(InkOf(packs, h, "gems1/Name"), 0.05f) << "the pack's name drawn";

  // The confirmation card: the product and its price; BUY grants the pack.
  const int gems = GameManager::GM->playerInfo.GetGems()->Count();
  ASSERT_TRUE(h.Click(*platform::FindObject("gems1/BuyBtn")));
  ASSERT_TRUE(h.RunUntil(CardShown, 3.0));
  h.RunFor(0.3);
  const platform::Picture card = h.Screenshot();
  h.Keep(card, "purchase_card");
  EXPECT_EQ(TextOf("PurchaseCard/Card/Product"), "Fist of Gems");
  EXPECT_EQ(TextOf("PurchaseCard/Card/Price"), "$0.99");
  EXPECT_GT(InkOf(card, h, "PurchaseCard/Card/Product"), 0.05f);
  EXPECT_GT(InkOf(card, h, "PurchaseCard/Card/Price"), 0.05f);
  EXPECT_GT(InkOf(card, h, "PurchaseCard/Card/BUY"), 0.05f);
  EXPECT_GT(InkOf(card, h, "PurchaseCard/Card/CANCEL"), 0.05f);
  EXPECT_EQ(GameManager::GM->playerInfo.GetGems()->Count(), gems) << "nothing before the answer";
  ASSERT_TRUE(h.Click(*platform::FindObject("PurchaseCard/Card/BUY")));
  h.RunFor(2.5);
  EXPECT_FALSE(CardShown());
  EXPECT_EQ(GameManager::GM->playerInfo.GetGems()->Count(), gems + 800);

  // The special offer's pop-up, bought: the gems fly in over the turning rays under "+N", then
  // each booster in turn; the rays go when the last has flown.
  GameObject* offer = platform::FindObject("SpecialOfferPanel", true);
  ASSERT_NE(offer, nullptr);
  Ui()->OpenPanel(offer);
  h.RunFor(0.8);
  const int gemsBefore = GameManager::GM->playerInfo.GetGems()->Count();
  ASSERT_TRUE(BuyThroughCard(h, "SpecialOfferPanel/Box/BuyBtn")) << "no card for the offer";
  GameScreen& screen = *Ui()->gameScreen();
  h.RunFor(0.15);
  const platform::Picture flight = h.Screenshot();
  h.Keep(flight, "offer_animation");
  ASSERT_TRUE(Shown(&screen.animatedText->gameObject()));
  EXPECT_EQ(screen.animatedText->text, "+" + TextOf("SpecialOfferPanel/Box/Gems"));
  EXPECT_GT(InkOf(flight, h, screen.animatedText->gameObject()), 0.05f) << "the floating amount drawn";
  ASSERT_TRUE(Shown(screen.gemLerp));
  EXPECT_GT(InkOf(flight, h, *screen.gemLerp), 0.2f) << "the flying gem drawn";
  ASSERT_TRUE(Shown(screen.gemLerpBackdrop));
  EXPECT_GT(InkOf(flight, h, *screen.gemLerpBackdrop), 0.1f) << "the rays behind it drawn";
  h.RunFor(1.1);
  EXPECT_TRUE(Shown(screen.hintLerp)) << "the hint boosters next";
  EXPECT_EQ(screen.animatedText->text, "+" + TextOf("SpecialOfferPanel/Box/Hint"));
  h.RunFor(3.6);
  EXPECT_FALSE(Shown(screen.gemLerpBackdrop)) << "the rays stay after the animation";
  EXPECT_EQ(GameManager::GM->playerInfo.GetGems()->Count(), gemsBefore + std::stoi(TextOf("SpecialOfferPanel/Box/Gems")));

  // A membership: every booster unlimited, shown "∞" on the game screen after the reload.
  GameObject* close = platform::FindObject("SpecialOfferPanel/Box/CloseBtn");
  if (close != nullptr) h.Click(*close);
  h.RunFor(0.6);
  Ui()->OpenPanel(platform::FindObject("VIPMembershipPanel", true));
  h.RunFor(0.8);
  int loads = 0;
  platform::Engine& engine = platform::Engine::Current();
  const uint64_t listener = engine.AddSceneLoadedListener([&loads](platform::Scene&) { ++loads; });
  ASSERT_TRUE(BuyThroughCard(h, "VIPMembershipPanel/Box/purchaseBtn")) << "no card for the membership";
  EXPECT_EQ(platform::prefs::GetInt("IsSubscribed", 0), 1);
  const bool reloaded = h.RunUntil([&loads] { return loads > 0; }, 4.0);
  engine.RemoveSceneLoadedListener(listener);
  ASSERT_TRUE(reloaded) << "no reload";
  ASSERT_TRUE(h.RunUntil(AtHome, 10.0)) << "no main menu after the reload";
  h.RunFor(0.5);
  ASSERT_TRUE(h.Click(*platform::FindObject("PlayBtn")));
  ASSERT_TRUE(h.RunUntil([] { return Shown(&Ui()->gameScreen()->gameObject()); }, 5.0));
  h.RunFor(1.5);
  const platform::Picture boosters = h.Screenshot();
  h.Keep(boosters, "boosters_infinite");
  GameScreen& game = *Ui()->gameScreen();
  for (platform::Text* count : {game.hintCountText, game.undoCountText, game.skipLevelCountText, game.addTubeCountText}) {
    ASSERT_NE(count, nullptr);
    SCOPED_TRACE(count->gameObject().name);
    EXPECT_EQ(count->text, "\u221E");
    EXPECT_GT(InkOf(boosters, h, count->gameObject()), 0.05f) << "the infinity sign drawn";
  }
}

}  // namespace
}  // namespace ui_test
