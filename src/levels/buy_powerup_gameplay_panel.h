#pragma once
// The booster purchase prompt of the game screen: a pack of one booster for gems and, when the
// gems are short, a rewarded video for gems and a way to the store.
#include <cstdint>
#include <string>
#include <vector>

#include "flow/scene_panel.h"
#include "flow/screen_flow.h"
#include "platform/scene.h"
#include "platform/ui.h"

class WatchVideoButton;

// One entry of the prompt's catalogue (set with the scene).
struct PowerUpData {
  PowerupType type = PowerupType::Undo;
  std::string icon;             // picture path
  std::string powerupName;      // the title shown
  int32_t count = 1;            // boosters one purchase gives
  int32_t priceInGems = 0;      // replaced by the tuning price at every refresh
  platform::Template paritcle;  // decorative effect shown on the icon
};

class BuyPowerupGameplayPanel : public ScenePanel {
 public:
  PowerupType powerupType = PowerupType::Undo;
  std::vector<PowerUpData> powerupsData;  // one entry per type

  platform::Text* namePowerup = nullptr;
  platform::Text* countText = nullptr;
  platform::Text* priceGemsText = nullptr;
  platform::Image* icon = nullptr;
  platform::Button* buyFromGemsButton = nullptr;
  WatchVideoButton* watchAdButton = nullptr;
  platform::Button* shopButton = nullptr;
  platform::GameObject* noCoinsAvailable = nullptr;

  // Prompt shown: configures the watch-ad button (gems_skin_reward gems, "+" caption, refresh
  // after the reward), then UpdateInfo.
  void OnEnable() override;

  void UpdateInfo();
  void BuyFromGems();
  void OpenShop();
  void Closed();

  // The first entry of that type, or nullptr.
  PowerUpData* Entry(PowerupType type);
  // The tuning price of a type: Skip gems_skip, Undo gems_undo, Hint gems_hint, AddTube gems_addTube.
  static int32_t TuningPrice(PowerupType type);

  platform::GameObject* particle() const { return particleSpawned; }

 private:
  platform::GameObject* particleSpawned = nullptr;
};
