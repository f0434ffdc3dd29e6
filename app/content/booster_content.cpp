#include "content/booster_content.h"

#include <string>
#include <string_view>

#include "ads/watch_video_button.h"
#include "content/art_paths.h"
#include "content/scene_art.h"
#include "content/ui_kit.h"
#include "levels/buy_powerup_gameplay_panel.h"
#include "levels/ui_manager.h"
#include "platform/tween.h"

namespace content {

using platform::Color;
using platform::GameObject;
using namespace ui_kit;

namespace {

// A slowly turning glow behind the booster icon.
GameObject* MakeSparkle(platform::Transform* parent) {
  platform::Image* glow =
      MakeIcon(parent, "Sparkle", {0, 0}, {190, 190}, std::string(content::paths::kSunRays), Color(1, 0.9f, 0.4f, 0.7f));
  // Siblings draw in order, so the first place keeps the glow behind whatever else the parent
  // holds.
  glow->transform().SetAsFirstSibling();
  // A relative turn of 360 degrees in 4 seconds is a steady 90 degrees a second. Linear easing and
  // the endless restart let one turn run into the next without a visible stop.
  platform::DOLocalRotate(glow->transform(), 360, 4.0f)
      .SetRelative()
      .SetEase(platform::Ease::Linear)
      .SetLoops(-1, platform::LoopType::Restart);
  return &glow->gameObject();
}

// Gives the T component of the child at that path, or null when the frame has no such child.
template <class T>
T* Child(GameObject& box, const char* path) {
  platform::Transform* t = box.transform().Find(path);
  return t != nullptr ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void DressBuyPowerupPrompt(BuyPowerupGameplayPanel& prompt, GameObject& box, GameScreen& screen) {
  prompt.transform().SetParent(&screen.transform(), false);
  platform::Transform* b = &box.transform();
  prompt.namePowerup = Child<platform::Text>(box, "Name");
  prompt.countText = Child<platform::Text>(box, "Count");
  prompt.buyFromGemsButton = Child<platform::Button>(box, "BuyFromGems");
  prompt.shopButton = Child<platform::Button>(box, "ShopButton");

  // The booster's icon above its name; under the name the pack and its price, shown whether or
  // not the gems cover it.
  prompt.icon = MakeIcon(b, "Icon", {0, 225}, {120, 120}, std::string(content::paths::kBoosterUndo));
  if (prompt.countText != nullptr) {
    prompt.countText->alignment = platform::TextAlignment::Right;
    prompt.countText->transform().localPosition = {-140, 35, 0};
  }
  MakeIcon(b, "PriceGem", {-5, 35}, {56, 56}, scene_art::kGem);
  prompt.priceGemsText = MakeText(b, "Price", {105, 35}, {160, 80}, "0", 52, colors::kOnPanel, true);
  prompt.priceGemsText->alignment = platform::TextAlignment::Left;

  platform::Text* notice = MakeText(b, "NoCoinsAvailable", {0, -45}, {800, 70}, "NOT ENOUGH GEMS", 44, colors::kRed, true);
  prompt.noCoinsAvailable = &notice->gameObject();
  notice->gameObject().SetActive(false);

  platform::Button* ad = MakeButton(b, "WatchAdButton", {0, -150}, {520, 120}, colors::kGreen, "", 0, {});
  // A video pays gems: the camera, the gem, then the amount.
  MakeIcon(&ad->transform(), "Video", {-170, 0}, {70, 70}, std::string(content::paths::kVideo));
  MakeIcon(&ad->transform(), "Gem", {-60, 0}, {62, 62}, scene_art::kGem);
  MakeText(&ad->transform(), "Text", {90, 0}, {240, 110}, "+50", 52, colors::kText, true);
  prompt.watchAdButton = ad->gameObject().AddComponent<WatchVideoButton>();
  ad->gameObject().SetActive(false);

  struct Entry {
    PowerupType type;
    const char* name;
    int count;
    std::string_view icon;
  };
  const Entry entries[] = {
      {PowerupType::Skip, "SKIP LEVEL", 1, content::paths::kBoosterSkip},
      {PowerupType::Undo, "UNDO", 3, content::paths::kBoosterUndo},
      {PowerupType::Hint, "HINT", 3, content::paths::kBoosterHint},
      {PowerupType::AddTube, "EXTRA TUBE", 2, content::paths::kBoosterAddTube},
  };
  prompt.powerupsData.clear();
  for (const Entry& e : entries) {
    PowerUpData data;
    data.type = e.type;
    data.powerupName = e.name;
    data.icon = std::string(e.icon);
    data.count = e.count;
    data.paritcle = MakeSparkle;
    prompt.powerupsData.push_back(std::move(data));
  }
}

}  // namespace content
