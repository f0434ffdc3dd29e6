#include <gtest/gtest.h>

#include "fixture.h"
#include "levels/buy_powerup_gameplay_panel.h"
#include "levels/powerup_button.h"
#include "rewards/game_store_panel.h"
#include "rewards/watch_video_button.h"

namespace {

using StoreCreditingTest = EngineFixture;

TEST_F(StoreCreditingTest, PaidPackCostsOnePriceAndIsCapped) {
  // Exactly the price: the pack is bought and the gems reach 0.
  Gems().SetCount(35);
  Stock(BoostersType::hint).SetCount(0);
  EXPECT_TRUE(GameStorePanel::AddBoosterFromGems(Scene(), BoostersType::hint, 3, true));
  EXPECT_EQ(Gems().Count(), 0);
  EXPECT_EQ(Stock(BoostersType::hint).Count(), 3);
  // Below the price nothing at all happens.
  EXPECT_FALSE(GameStorePanel::AddBoosterFromGems(Scene(), BoostersType::hint, 3, true));
  EXPECT_EQ(Stock(BoostersType::hint).Count(), 3);
  // At the maximum the stock stays there and the price is charged all the same.
  Gems().SetCount(500);
  Booster& tubes = Stock(BoostersType::addTube);
  tubes.SetCount(tubes.maxCount);
  EXPECT_TRUE(GameStorePanel::AddBoosterFromGems(Scene(), BoostersType::addTube, 1, false));
  EXPECT_EQ(tubes.Count(), tubes.maxCount);
  EXPECT_EQ(Gems().Count(), 500 - 75);
  // Each kind has its own price; the free grant charges nothing.
  GameStorePanel store;
  store.Bind(Scene());
  Gems().SetCount(1000);
  Stock(BoostersType::undo).SetCount(0);
  Stock(BoostersType::skipelevel).SetCount(0);
  store.AddUndoFromGems(2, false);
  store.AddSkipLevelFromGems(1, false);
  EXPECT_EQ(Gems().Count(), 1000 - 25 - 200);
  store.AddUndo(1);
  EXPECT_EQ(Stock(BoostersType::undo).Count(), 3);
  EXPECT_EQ(Stock(BoostersType::skipelevel).Count(), 1);
  EXPECT_EQ(Gems().Count(), 775);
}

TEST_F(StoreCreditingTest, ButtonShowsStockPriceOrVideo) {
  struct Case {
    BoostersType type;
    int stock;
    int gems;
    bool price, video, count;
  };
  const Case cases[] = {
      {BoostersType::undo, 2, 0, false, false, true},       {BoostersType::undo, 0, 0, true, false, false},
      {BoostersType::hint, 0, 1000, true, false, false},    {BoostersType::addTube, 0, 74, false, true, false},
      {BoostersType::addTube, 0, 75, true, false, false},   {BoostersType::skipelevel, 0, 5000, false, true, false},
      {BoostersType::skipelevel, 1, 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(BoostersTypeName(c.type)) + " stock " + std::to_string(c.stock) + " gems " + std::to_string(c.gems));
    platform::GameObject* root = platform::CreateGameObject("Btn");
    auto* button = root->AddComponent<PowerupButton>();
    button->wallet = &gm_->wallet;
    button->powerup = c.type;
    button->price = platform::CreateGameObject("Price", &root->transform());
    button->priceText = button->price->AddComponent<platform::Text>();
    button->rewardedAd = platform::CreateGameObject("Video", &root->transform());
    button->rewardedAdButton = platform::CreateGameObject("VideoBtn", &root->transform());
    button->countContainer = platform::CreateGameObject("Count", &root->transform());
    app_->Step();  // Start: the tuning price
    Stock(c.type).SetCount(c.stock);
    Gems().SetCount(c.gems);
    button->UpdateButtonUI();
    EXPECT_EQ(button->price->activeSelf(), c.price);
    EXPECT_EQ(button->rewardedAd->activeSelf(), c.video);
    EXPECT_EQ(button->rewardedAdButton->activeSelf(), c.video);
    EXPECT_EQ(button->countContainer->activeSelf(), c.count);
    platform::Destroy(root);
  }
  // An unlimited booster without stock shows like one without stock.
  Stock(BoostersType::undo).isUnlimited = true;
  Stock(BoostersType::undo).SetCount(0);
  platform::GameObject* root = platform::CreateGameObject("Btn");
  auto* button = root->AddComponent<PowerupButton>();
  button->wallet = &gm_->wallet;
  button->price = platform::CreateGameObject("Price", &root->transform());
  button->priceText = button->price->AddComponent<platform::Text>();
  app_->Step();
  EXPECT_EQ(button->priceText->text, "25");
  button->UpdateButtonUI();
  EXPECT_TRUE(button->price->activeSelf());
}

class BuyPromptTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    root_ = platform::CreateGameObject("Prompt");
    root_->SetActive(false);
    prompt_ = root_->AddComponent<BuyPowerupGameplayPanel>();
    prompt_->Bind(Scene());
    auto child = [this](const char* name) { return platform::CreateGameObject(name, &root_->transform()); };
    prompt_->namePowerup = child("Name")->AddComponent<platform::Text>();
    prompt_->countText = child("Count")->AddComponent<platform::Text>();
    prompt_->priceGemsText = child("Price")->AddComponent<platform::Text>();
    prompt_->icon = child("Icon")->AddComponent<platform::Image>();
    prompt_->buyFromGemsButton = child("Buy")->AddComponent<platform::Button>();
    platform::GameObject* ad = child("WatchAd");
    ad->AddComponent<platform::Button>();
    prompt_->watchAdButton = ad->AddComponent<WatchVideoButton>();
    caption_ = platform::CreateGameObject("Text", &ad->transform())->AddComponent<platform::Text>();
    prompt_->shopButton = child("Shop")->AddComponent<platform::Button>();
    prompt_->noCoinsAvailable = child("NoCoins");
    for (PowerupType t : {PowerupType::Skip, PowerupType::Undo, PowerupType::Hint, PowerupType::AddTube}) {
      PowerUpData entry;
      entry.type = t;
      entry.powerupName = "Booster " + std::to_string(static_cast<int>(t));
      entry.count = 3;
      entry.paritcle = [](platform::Transform* parent) { return platform::CreateGameObject("Sparkle", parent); };
      prompt_->powerupsData.push_back(entry);
    }
  }
  bool Shown(platform::Component* c) const { return c->gameObject().activeSelf(); }
  platform::GameObject* root_ = nullptr;
  BuyPowerupGameplayPanel* prompt_ = nullptr;
  platform::Text* caption_ = nullptr;
};

// Follows one visit to the prompt: 10 gems against a price of 25, a video reward, two purchases
// and the closing.
TEST_F(BuyPromptTest, ShortOfGemsOffersVideoAndStoreThenBuysAfterReward) {
  Gems().SetCount(10);
  // Chosen before the root is activated, since activation reads it to pick the entry and the
  // price.
  prompt_->powerupType = PowerupType::Undo;
  root_->SetActive(true);
  EXPECT_FALSE(Shown(prompt_->buyFromGemsButton));
  EXPECT_TRUE(prompt_->noCoinsAvailable->activeSelf());
  EXPECT_TRUE(Shown(prompt_->watchAdButton));
  EXPECT_TRUE(Shown(prompt_->shopButton));
  EXPECT_EQ(prompt_->watchAdButton->gemsCount, 50);
  EXPECT_EQ(caption_->text, "+50");
  EXPECT_EQ(prompt_->namePowerup->text, "Booster 1");
  EXPECT_EQ(prompt_->countText->text, "+3");
  EXPECT_EQ(prompt_->priceGemsText->text, "25");
  ASSERT_NE(prompt_->particle(), nullptr);
  // The effect hangs under the icon, so the prompt must pass the icon's transform to the factory.
  EXPECT_EQ(prompt_->particle()->transform().parent(), &prompt_->icon->transform());
  EXPECT_TRUE(platform::LogContains("Gems 10"));

  // The video's gems arrive; the prompt refreshes itself and offers the purchase.
  Gems().SetCount(60);
  // No video is played: the test sets the gems and then calls the callback that a finished video
  // would run.
  ASSERT_TRUE(prompt_->watchAdButton->extraInvokeOnRewardAd);
  prompt_->watchAdButton->extraInvokeOnRewardAd();
  EXPECT_TRUE(Shown(prompt_->buyFromGemsButton));
  EXPECT_FALSE(Shown(prompt_->watchAdButton));

  // A pack of 3 for one price; the prompt stays open and refreshes.
  Stock(BoostersType::undo).SetCount(0);
  // The first pack takes 60 to 35, which still covers 25, so the offer stays. The second leaves
  // 10, and the purchase button goes away.
  prompt_->BuyFromGems();
  EXPECT_EQ(Stock(BoostersType::undo).Count(), 3);
  EXPECT_EQ(Gems().Count(), 35);
  EXPECT_TRUE(Shown(prompt_->buyFromGemsButton));
  prompt_->BuyFromGems();
  EXPECT_EQ(Gems().Count(), 10);
  EXPECT_FALSE(Shown(prompt_->buyFromGemsButton)) << "short again after the second pack";

  // Closing removes the effect; the next refresh makes a new one.
  platform::GameObject* first = prompt_->particle();
  // The old effect is kept in a local pointer beforehand, because closing clears the prompt's own.
  prompt_->Closed();
  EXPECT_EQ(prompt_->particle(), nullptr);
  EXPECT_TRUE(first->IsDestroyed());
  prompt_->UpdateInfo();
  EXPECT_NE(prompt_->particle(), nullptr);
}

}  // namespace
