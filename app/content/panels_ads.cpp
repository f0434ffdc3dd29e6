// The ad card and banner strip drawn for a service that draws none (the simulator), and the
// rewarded-video buttons of the game scene: each watch button gets its RewardButton, and one
// RvListManager lists them all.
#include "content/panels_ads.h"

#include <memory>
#include <vector>

#include "ads/ad_card_panel.h"
#include "content/art_paths.h"
#include "content/scene_art.h"
#include "content/title_screen.h"
#include "content/ui_kit.h"
#include "levels/powerup_button.h"
#include "platform/ads.h"
#include "platform/device.h"
#include "platform/tween.h"
#include "rewards/chest_panel.h"
#include "rewards/game_store_panel.h"
#include "rewards/gift_box_panel.h"
#include "rewards/reward_button.h"
#include "rewards/spin_panel.h"
#include "rewards/watch_video_button.h"

namespace content {

using platform::Color;
using platform::GameObject;
using namespace ui_kit;

namespace {

// The strip's first height; the service sets its own when it shows the banner.
constexpr float kBannerHeight = 150;

AdCardPanel* BuildAdCard() {
  GameObject* canvas = MakeCanvas("AdCanvas", 100);
  platform::DontDestroyOnLoad(canvas);
  auto* panel = canvas->AddComponent<AdCardPanel>();
  const platform::Vec2 screen = platform::ScreenSize();
  platform::Transform* c = &canvas->transform();

  // The banner: a strip along the bottom edge, under the card.
  platform::Image* banner =
      MakeImage(c, "Banner", {0, -screen.y * 0.5f + kBannerHeight * 0.5f}, {screen.x, kBannerHeight}, Color(0, 0, 0, 1));
  panel->banner = &banner->gameObject();
  panel->bannerBackground = banner;
  MakeText(&banner->transform(), "Label", {-330, 0}, {360, 60}, "Advertisement", 34, colors::kTextMuted);
  MakeText(&banner->transform(), "Headline", {150, 0}, {560, 80}, "Play more puzzles!", 44, colors::kAccent, true);
  banner->gameObject().SetActive(false);
  // The card: the whole screen, catching every tap while it shows. A house ad for the game
  // itself, in its own art: a background, a sorted board under sun rays, and a bar that fills
  // with the countdown.
  platform::Image* card = MakeImage(c, "AdCard", {0, 0}, {screen.x, screen.y}, Color::FromBytes(16, 18, 30));
  platform::Transform* t = &card->transform();
  panel->card = &card->gameObject();
  MakeIcon(t, "Backdrop", {0, 0}, {screen.x, screen.y}, paths::Background(5));
  MakeIcon(t, "Shade", {0, 0}, {screen.x, screen.y}, "", Color(0.03f, 0.02f, 0.10f, 0.45f));
  panel->title = MakeText(t, "Title", {0, 700}, {900, 110}, "Advertisement", 76, colors::kText, true);
  MakeText(t, "Sponsor", {0, 610}, {900, 60}, "A word from our sponsors", 38, colors::kTextMuted);
  platform::Image* art = MakeImage(t, "Art", {0, 60}, {900, 1000}, colors::kPanelLight, scene_art::kPanelDark);
  art->raycastTarget = false;
  platform::Transform* a = &art->transform();
  MakeIcon(a, "Glow", {0, 40}, {860, 860}, std::string(paths::kGlow), Color(0.55f, 0.75f, 1.0f, 0.30f));
  platform::Image* rays = MakeIcon(a, "Rays", {0, 40}, {1000, 1000}, std::string(paths::kSunRays), Color(1, 1, 1, 0.08f));
  platform::DORotate(rays->transform(), -360, 40).SetEase(platform::Ease::Linear).SetLoops(-1);
  MakeText(a, "Headline", {0, 380}, {840, 150}, "YOUR AD HERE", 96, colors::kAccent, true);
  MakeSortedTubes(a, "Ad", {0, -10}, 0.9f, {ColorCode::ORANGE, ColorCode::GREEN, ColorCode::PURPLE, ColorCode::C15});
  MakeText(a, "Body", {0, -400}, {840, 110}, "Simulated advertising", 48, colors::kText);
  panel->countdownText = MakeText(t, "Countdown", {0, -580}, {900, 90}, "", 56, colors::kText, true);
  MakeImage(t, "CountdownBack", {0, -680}, {640, 48}, colors::kWhite, scene_art::kProgressBack);
  platform::Image* fill = MakeImage(t, "CountdownFill", {0, -680}, {628, 38}, colors::kWhite, scene_art::kProgressFill);
  fill->type = platform::ImageType::Filled;
  fill->fillMethod = platform::FillMethod::Horizontal;
  panel->countdownFill = fill;
  panel->closeBtn = MakeButton(
      t, "CloseBtn", {screen.x * 0.5f - 90, screen.y * 0.5f - 90}, {110, 110}, colors::kWhite, "", 0,
      [panel] { panel->CloseTapped(); }, scene_art::kClose);
  card->gameObject().SetActive(false);

  return panel;
}

AdCardPanel* Card() { return AdCardPanel::instance != nullptr ? AdCardPanel::instance : BuildAdCard(); }

class CardPresenter : public platform::AdPresenter {
 public:
  void ShowAdCard(bool rewarded, double seconds, std::function<void()> closeTapped) override {
    if (platform::Engine::HasCurrent()) Card()->ShowCard(rewarded, seconds, std::move(closeTapped));
  }
  void HideAdCard() override {
    if (AdCardPanel::instance != nullptr) AdCardPanel::instance->HideCard();
  }
  void SetBannerShown(bool shown, Color background, float height) override {
    if (platform::Engine::HasCurrent()) Card()->SetBanner(shown, background, height);
  }
};

// The purpose of a watch button, from where it sits: a booster button's video is that booster;
// a button under a reward panel pays that panel's goods; the others pay gems in the game.
RewardType TypeOf(GameObject& object) {
  for (platform::Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
    GameObject& o = t->gameObject();
    if (auto* pb = o.GetComponent<PowerupButton>()) {
      switch (pb->powerup) {
        case BoostersType::undo: return RewardType::undo;
        case BoostersType::hint: return RewardType::hint;
        case BoostersType::skipelevel: return RewardType::skip;
        case BoostersType::addTube: return RewardType::add_tube;
      }
    }
    if (o.GetComponent<SpinPanel>() != nullptr) return RewardType::spin_wheel;
    if (o.GetComponent<ChestPanel>() != nullptr) return RewardType::chest_keys;
    if (o.GetComponent<GiftBoxPanel>() != nullptr) return RewardType::gift_box;
    if (o.GetComponent<GameStorePanel>() != nullptr) return RewardType::gmes_shop;
  }
  return RewardType::gmes_gameplay;
}

}  // namespace

void InstallAdPresenter() { platform::SetAdPresenter(std::make_shared<CardPresenter>()); }

void DressRewardButtons(platform::GameObject& listHolder, const std::vector<platform::Transform*>& roots) {
  std::vector<RewardButton*> buttons;
  std::vector<platform::Transform*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    platform::Transform* t = stack.back();
    stack.pop_back();
    if (t == nullptr) continue;
    const auto& children = t->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    GameObject& o = t->gameObject();
    auto* grant = o.GetComponent<WatchVideoButton>();
    if (grant == nullptr) continue;
    auto* reward = o.GetComponent<RewardButton>();
    if (reward == nullptr) {
      reward = o.AddComponent<RewardButton>();
      reward->myRewardType = TypeOf(o);
    }
    if (reward->button == nullptr) reward->button = grant;
    if (reward->myButton == nullptr) reward->myButton = o.GetComponent<platform::Button>();
    buttons.push_back(reward);
  }
  auto* list = listHolder.AddComponent<RvListManager>();
  list->myRewardedList = std::move(buttons);
}

}  // namespace content
