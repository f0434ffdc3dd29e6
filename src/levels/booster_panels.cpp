// The booster purchase prompt and the booster buttons.
#include <string>

#include "economy/wallet.h"
#include "levels/buy_powerup_gameplay_panel.h"
#include "levels/powerup_button.h"
#include "flow/screen_flow.h"
#include "platform/log.h"
#include "presentation/crediting.h"
#include "rewards/game_store_panel.h"
#include "rewards/watch_video_button.h"
#include "services/remote_data_holder.h"

namespace {

void SetShown(platform::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void SetShown(platform::Component* component, bool shown) {
  if (component != nullptr) component->gameObject().SetActive(shown);
}

BoostersType BoosterOf(PowerupType type) {
  switch (type) {
    case PowerupType::Skip: return BoostersType::skipelevel;
    case PowerupType::Undo: return BoostersType::undo;
    case PowerupType::Hint: return BoostersType::hint;
    case PowerupType::AddTube: return BoostersType::addTube;
  }
  return BoostersType::undo;
}

}  // namespace

int32_t BuyPowerupGameplayPanel::TuningPrice(PowerupType type) { return crediting::BoosterPrice(BoosterOf(type)); }

PowerUpData* BuyPowerupGameplayPanel::Entry(PowerupType type) {
  for (PowerUpData& entry : powerupsData) {
    if (entry.type == type) return &entry;
  }
  return nullptr;
}

void BuyPowerupGameplayPanel::OnEnable() {
  if (watchAdButton != nullptr) {
    const int reward = CurrentRemoteData()->gems_skin_reward;
    watchAdButton->gemsCount = reward;
    if (auto* caption = watchAdButton->gameObject().GetComponentInChildren<platform::Text>(true)) {
      caption->text = "+" + std::to_string(reward);
    }
    watchAdButton->extraInvokeOnRewardAd = [this] { UpdateInfo(); };
  }
  UpdateInfo();
}

void BuyPowerupGameplayPanel::UpdateInfo() {
  PowerUpData* entry = Entry(powerupType);
  if (entry == nullptr) {
    platform::LogWarning("The booster prompt has no entry for type " + std::to_string(static_cast<int>(powerupType)));
    return;
  }
  entry->priceInGems = TuningPrice(entry->type);
  if (icon != nullptr) icon->sprite = entry->icon;
  if (namePowerup != nullptr) namePowerup->text = entry->powerupName;
  if (countText != nullptr) countText->text = "+" + std::to_string(entry->count);
  if (priceGemsText != nullptr) priceGemsText->text = std::to_string(entry->priceInGems);
  if (particleSpawned == nullptr && icon != nullptr && entry->paritcle) {
    particleSpawned = platform::Instantiate(entry->paritcle, &icon->transform());
    if (particleSpawned != nullptr) particleSpawned->transform().localPosition = {0, 0, 0};
  }
  const int gems = crediting::Gems(scene_.wallet);
  platform::Log("Gems " + std::to_string(gems));
  const bool gemsShort = gems < entry->priceInGems;
  SetShown(buyFromGemsButton, !gemsShort);
  SetShown(noCoinsAvailable, gemsShort);
  SetShown(watchAdButton, gemsShort);
  SetShown(shopButton, gemsShort);
}

void BuyPowerupGameplayPanel::BuyFromGems() {
  PowerUpData* entry = Entry(powerupType);
  if (entry == nullptr) return;
  GameStorePanel::AddBoosterFromGems(scene_, BoosterOf(entry->type), entry->count, true);
  UpdateInfo();
}

void BuyPowerupGameplayPanel::OpenShop() {
  ScreenFlow* screens = scene_.screens;
  if (screens == nullptr) return;
  screens->HomeButton();
  screens->OpenShopPowerUpsFromGameplay(ScreenFlow::kStorePagePos);
}

void BuyPowerupGameplayPanel::Closed() {
  if (particleSpawned != nullptr) platform::Destroy(particleSpawned);
  particleSpawned = nullptr;
}

void PowerupButton::Start() {
  priceInGems = crediting::BoosterPrice(powerup);
  if (priceText != nullptr) priceText->text = std::to_string(priceInGems);
}

void PowerupButton::UpdateButtonUI() {
  const Booster* booster = wallet != nullptr ? wallet->GetBooster(powerup) : nullptr;
  if (booster != nullptr && booster->Count() >= 1) {
    SetShown(price, false);
    SetShown(rewardedAd, false);
    SetShown(rewardedAdButton, false);
    SetShown(countContainer, true);
    return;
  }
  SetShown(countContainer, false);
  bool video = false;
  switch (powerup) {
    case BoostersType::skipelevel: video = true; break;
    case BoostersType::undo:
    case BoostersType::hint: video = false; break;
    case BoostersType::addTube: video = crediting::Gems(wallet) < priceInGems; break;
  }
  SetShown(price, !video);
  SetShown(rewardedAd, video);
  SetShown(rewardedAdButton, video);
}
