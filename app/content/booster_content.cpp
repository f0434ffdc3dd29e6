#include "content/booster_content.h"

#include <string>

#include "ads/watch_video_button.h"
#include "content/ui_kit.h"
#include "levels/ui_manager.h"
#include "platform/tween.h"
#include "solver/buy_powerup_gameplay_panel.h"

namespace content {

using platform::Color;
using platform::GameObject;
using namespace ui_kit;

namespace {

// A slowly turning glow behind the booster icon.
GameObject* MakeSparkle(platform::Transform* parent) {
  platform::Image* glow = MakeImage(parent, "Sparkle", {0, 0}, {170, 170}, Color(1, 0.9f, 0.4f, 0.35f));
  glow->raycastTarget = false;
  glow->transform().SetAsFirstSibling();
  platform::DOLocalRotate(glow->transform(), 360, 4.0f)
      .SetRelative()
      .SetEase(platform::Ease::Linear)
      .SetLoops(-1, platform::LoopType::Restart);
  return &glow->gameObject();
}

template <class T>
T* Child(GameObject& box, const char* path) {
  platform::Transform* t = box.transform().Find(path);
  return t != nullptr ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void DressBuyPowerupPrompt(BuyPowerupGameplayPanel& prompt, GameObject& box, UiManager& ui) {
  if (ui.gameplayPanel != nullptr) prompt.transform().SetParent(&ui.gameplayPanel->transform(), false);
  platform::Transform* b = &box.transform();
  prompt.namePowerup = Child<platform::Text>(box, "Name");
  prompt.countText = Child<platform::Text>(box, "Count");
  prompt.buyFromGemsButton = Child<platform::Button>(box, "BuyFromGems");
  prompt.shopButton = Child<platform::Button>(box, "ShopButton");

  prompt.icon = MakeImage(b, "Icon", {-330, 200}, {130, 130}, Color::FromBytes(64, 132, 240));
  prompt.icon->raycastTarget = false;

  // The price sits on the buy button, beside its caption.
  if (prompt.buyFromGemsButton != nullptr) {
    platform::Transform* buy = &prompt.buyFromGemsButton->transform();
    if (platform::Transform* caption = buy->Find("Text")) caption->localPosition = {-110, 0, 0};
    MakeImage(buy, "Gem", {60, 0}, {60, 60}, Color::FromBytes(80, 220, 255));
    prompt.priceGemsText = MakeText(buy, "Price", {160, 0}, {150, 120}, "0", 52, colors::kText, true);
  }

  platform::Text* notice = MakeText(b, "NoCoinsAvailable", {0, 40}, {800, 70}, "NOT ENOUGH GEMS", 44, colors::kRed, true);
  prompt.noCoinsAvailable = &notice->gameObject();
  notice->gameObject().SetActive(false);

  platform::Button* ad = MakeButton(b, "WatchAdButton", {0, -80}, {520, 120}, colors::kGreen, "", 0, {});
  MakeText(&ad->transform(), "Text", {60, 0}, {300, 110}, "+50", 52, colors::kText, true);
  MakeText(&ad->transform(), "Caption", {-140, 0}, {220, 110}, "AD", 44, colors::kText, true);
  prompt.watchAdButton = ad->gameObject().AddComponent<WatchVideoButton>();
  ad->gameObject().SetActive(false);

  struct Entry {
    PowerupType type;
    const char* name;
    int count;
  };
  const Entry entries[] = {
      {PowerupType::Skip, "SKIP LEVEL", 1},
      {PowerupType::Undo, "UNDO", 3},
      {PowerupType::Hint, "HINT", 3},
      {PowerupType::AddTube, "EXTRA TUBE", 2},
  };
  prompt.powerupsData.clear();
  for (const Entry& e : entries) {
    PowerUpData data;
    data.type = e.type;
    data.powerupName = e.name;
    data.count = e.count;
    data.paritcle = MakeSparkle;
    prompt.powerupsData.push_back(std::move(data));
  }
}

}  // namespace content
