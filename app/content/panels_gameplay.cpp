// The game screen: level caption, moves, pause and restart, gems, the four booster buttons with
// their count badges, the stuck-help alerts and the booster shop panel.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/container_pos.h"
#include "content/panels.h"
#include "content/art_paths.h"
#include "content/scene_art.h"
#include "content/screen_shape.h"
#include "content/ui_kit.h"
#include "levels/game_manager.h"
#include "levels/powerup_button.h"
#include "levels/ui_manager.h"
#include "platform/device.h"
#include "platform/tween.h"
#include "presentation/banner_safe_area.h"
#include "rewards/watch_video_button.h"

namespace content {

using platform::GameObject;
using platform::Vec2;
using namespace ui_kit;

namespace {

// The text members only point at their characters, so whatever fills them must outlive the look.
// The table in BuildGameplay uses string literals and path constants.
struct BoosterLook {
  const char* name;
  const char* caption;
  std::string_view icon;
  BoostersType type;
  platform::Color color;  // a game button colour
};

// One booster button: icon, caption, stock badge, price tag and video badge.
platform::Button* MakeBoosterButton(platform::Transform* parent, const BoosterLook& look, float x, platform::Text** countText,
                                    const Wallet* wallet, std::function<void()> onClick) {
  platform::Button* button = MakeButton(parent, look.name, {x, 20}, {210, 210}, look.color, "", 0, std::move(onClick));
  platform::Transform* t = &button->transform();
  MakeIcon(t, "Icon", {0, 18}, {120, 120}, std::string(look.icon));
  MakeText(t, "Caption", {0, -72}, {210, 50}, look.caption, 34, colors::kText, true);

  auto* pb = button->gameObject().AddComponent<PowerupButton>();
  pb->powerup = look.type;
  pb->wallet = wallet;
  platform::Image* badge = MakeImage(t, "Count", {80, 80}, {84, 84}, colors::kWhite, scene_art::kCountBadge);
  badge->raycastTarget = false;
  *countText = MakeText(&badge->transform(), "Text", {0, 0}, {84, 84}, "0", 38, colors::kText, true);
  pb->countContainer = &badge->gameObject();

  platform::Image* price = MakeImage(t, "Price", {0, -130}, {170, 60}, colors::kWhite, scene_art::kButtonOrange);
  price->raycastTarget = false;
  MakeIcon(&price->transform(), "Gem", {-52, 0}, {44, 44}, scene_art::kGem);
  pb->priceText = MakeText(&price->transform(), "Text", {22, 0}, {110, 56}, "150", 34, colors::kText, true);
  pb->price = &price->gameObject();
  price->gameObject().SetActive(false);

  platform::Image* video = MakeImage(t, "Video", {-80, 80}, {84, 84}, colors::kWhite, scene_art::kButtonRound);
  video->raycastTarget = false;
  MakeIcon(&video->transform(), "Icon", {0, 0}, {56, 56}, std::string(content::paths::kVideo));
  pb->rewardedAd = &video->gameObject();
  video->gameObject().SetActive(false);
  platform::Button* videoButton = MakeButton(t, "WatchVideo", {0, -130}, {170, 56}, colors::kGreen, "FREE", 32, {});
  videoButton->gameObject().AddComponent<WatchVideoButton>();
  pb->rewardedAdButton = &videoButton->gameObject();
  videoButton->gameObject().SetActive(false);
  return button;
}

// Builds a hidden card and returns it for the caller to keep. The close button does not hide the
// card itself but runs onClose, which lets UiManager stay in charge of the alert's state. Both
// alerts share one position, so they would overlap if shown together.
GameObject* MakeAlert(platform::Transform* parent, const std::string& name, const std::string& message,
                      std::function<void()> onClose) {
  platform::Image* card = MakeImage(parent, name, {0, -500}, {960, 220}, colors::kWhite, scene_art::kPanelDark);
  MakeText(&card->transform(), "Title", {-30, 40}, {840, 70}, "NO MOVES LEFT", 52, colors::kAccent, true);
  MakeText(&card->transform(), "Message", {-30, -40}, {840, 90}, message, 38, colors::kText);
  MakeButton(&card->transform(), "Close", {420, 70}, {80, 80}, colors::kWhite, "", 0, std::move(onClose), scene_art::kClose);
  card->gameObject().SetActive(false);
  return &card->gameObject();
}

// The booster bar's rest on a portrait screen (its centre, its height).
constexpr float kBarRestY = -790;
constexpr float kBarHeight = 340;

}  // namespace

void BuildGameplay(SceneCanvases& canvases, SceneContext& scene) {
  UiManager* u = scene.ui;
  GameManager& gm = *scene.gm;
  GameManager* g = &gm;
  GameObject* screen = MakeNode(canvases.hud, "GameplayPanel", {0, 0}, {1080, 1920});
  GameScreen& hud = *screen->AddComponent<GameScreen>();
  scene.gameScreen = &hud;
  platform::Transform* s = &screen->transform();

  // Top bar.
  GameObject* top = MakeNode(s, "TopBar", {0, 795}, {1080, 330});
  platform::Transform* tb = &top->transform();
  MakeImage(tb, "Shade", {0, 0}, {1080, 330}, platform::Color(0.05f, 0.06f, 0.12f, 0.55f));
  platform::Button* pause = MakeButton(
      tb, "PauseBtn", {-440, 45}, {130, 130}, colors::kWhite, "", 0,
      [u] {
        u->PlaySimpleButtonClickSound();
        u->OpenPausePanel();
      },
      scene_art::kButtonRound);
  MakeIcon(&pause->transform(), "Icon", {0, 0}, {70, 70}, std::string(content::paths::kPause));
  platform::Button* restart = MakeButton(
      tb, "RestartBtn", {-440, -105}, {110, 110}, colors::kWhite, "", 0,
      [u] {
        u->PlaySimpleButtonClickSound();
        u->ResetLevel();
      },
      scene_art::kButtonRound);
  MakeIcon(&restart->transform(), "Icon", {0, 0}, {62, 62}, std::string(content::paths::kReplay));
  // The caption and the moves keep between the pause button (x < -375) and the gem counter
  // (x > 200); long texts ("LEVEL: 1000") shrink to fit.
  hud.levelText = MakeText(tb, "LevelText", {0, 55}, {370, 90}, "LEVEL: 1", 68, colors::kText, true);
  gm.movesText = MakeText(tb, "MovesText", {0, -35}, {370, 70}, "MOVES 0 / 0", 46, colors::kTextMuted, true);
  platform::Image* gems = MakeImage(tb, "GemsGameplay", {350, 45}, {300, 100}, colors::kWhite, scene_art::kPanelDark);
  MakeIcon(&gems->transform(), "Gem", {-105, 0}, {70, 70}, scene_art::kGem);
  hud.gemsGameplayText = MakeText(&gems->transform(), "Text", {30, 0}, {190, 90}, "0", 50, colors::kText, true);

  // The bottom of the screen (booster bar, stuck help), lifted above the banner while it shows.
  GameObject* dock = MakeNode(s, "BottomDock", {0, 0}, {1080, 1920});
  dock->AddComponent<BannerSafeArea>();
  platform::Transform* d = &dock->transform();

  // Booster bar.
  GameObject* bar = MakeNode(d, "PowerUpGameplayBtns", {0, kBarRestY}, {1080, kBarHeight});
  hud.powerUpGameplayBtns = bar;
  AddPulse(*bar, 1.06f, 0.45f);
  platform::Transform* bb = &bar->transform();
  MakeImage(bb, "Shade", {0, 0}, {1080, kBarHeight}, platform::Color(0.05f, 0.06f, 0.12f, 0.55f));
  const BoosterLook looks[] = {
      {"UndoBtn", "UNDO", content::paths::kBoosterUndo, BoostersType::undo, colors::kBlue},
      {"HintBtn", "HINT", content::paths::kBoosterHint, BoostersType::hint, colors::kAccent},
      {"AddTubeBtn", "+TUBE", content::paths::kBoosterAddTube, BoostersType::addTube, colors::kGreen},
      {"SkipBtn", "SKIP", content::paths::kBoosterSkip, BoostersType::skipelevel, colors::kBlue},
  };
  const float xs[] = {-375, -125, 125, 375};
  hud.undoBtn = MakeBoosterButton(bb, looks[0], xs[0], &hud.undoCountText, scene.wallet, [g] { g->UndoMove(); });
  hud.hintBtn = MakeBoosterButton(bb, looks[1], xs[1], &hud.hintCountText, scene.wallet, [g] { g->Hint(); });
  hud.addTubeBtn = MakeBoosterButton(bb, looks[2], xs[2], &hud.addTubeCountText, scene.wallet, [g] { g->AddTube(); });
  hud.skipBtn = MakeBoosterButton(bb, looks[3], xs[3], &hud.skipLevelCountText, scene.wallet, [g] { g->SkipLevel(); });
  for (platform::Button* b : {hud.skipBtn, hud.undoBtn, hud.hintBtn, hud.addTubeBtn}) {
    hud.boosterButtons.push_back(b->gameObject().GetComponent<PowerupButton>());
  }
  gm.watchAdButton = hud.addTubeBtn;

  // Where the bars rest and how they leave at the end of a level: down and up in portrait; on a
  // landscape screen the booster column leaves to the right.
  struct BarPlaces {
    Vec2 top{0, 795};
    Vec2 bar{0, kBarRestY};
    bool column = false;
  };
  auto places = std::make_shared<BarPlaces>();
  auto* anim = screen->AddComponent<platform::Animator>();
  anim->defaultState = "Idle";
  anim->OnState("Idle", [top, bar, places] {
    top->transform().localPosition = {places->top.x, places->top.y, 0};
    bar->transform().localPosition = {places->bar.x, places->bar.y, 0};
  });
  anim->OnTrigger("PlayEnd", [top, bar, places] {
    platform::DOLocalMoveY(top->transform(), places->top.y + 330, 0.35f).SetEase(platform::Ease::InBack);
    if (places->column) {
      platform::DOLocalMoveX(bar->transform(), places->bar.x + 420, 0.35f).SetEase(platform::Ease::InBack);
    } else {
      platform::DOLocalMoveY(bar->transform(), places->bar.y - 340, 0.35f).SetEase(platform::Ease::InBack);
    }
  });

  // On a landscape screen the top bar spans the screen (pause and restart at its left edge, the
  // gems at its right) and the boosters stand in a column along the right edge, beside the
  // board; the stock badges and price tags keep their places on each button.
  platform::Transform* pauseT = &pause->transform();
  platform::Transform* restartT = &restart->transform();
  platform::Transform* gemsT = &gems->transform();
  platform::RectTransform* barRect = bar->GetComponent<platform::RectTransform>();
  platform::RectTransform* barShade = bb->Find("Shade")->gameObject().GetComponent<platform::RectTransform>();
  std::vector<platform::Transform*> boosters;
  for (platform::Button* b : {hud.undoBtn, hud.hintBtn, hud.addTubeBtn, hud.skipBtn}) boosters.push_back(&b->transform());
  canvases.shape->AddHook([=](Vec2 screenSize) {
    const bool landscape = platform::IsLandscape(screenSize);
    const float half = screenSize.x * 0.5f;
    pauseT->localPosition.x = landscape ? -half + 130 : -440;
    restartT->localPosition.x = pauseT->localPosition.x;
    gemsT->localPosition.x = landscape ? half - 200 : 350;
    places->column = landscape;
    if (landscape) {
      // Buttons 350 apart: the column stays under the top bar when the banner lifts it.
      places->bar = {screenSize.x * 0.5f - board_layout::kLandscapeBoosterColumn * 0.5f, -175};
      barRect->size = {320, 1360};
      barShade->size = {320, 1360};
      barShade->transform().localPosition = {0, -40, 0};
      for (size_t i = 0; i < boosters.size(); ++i) {
        boosters[i]->localPosition = {0, 525.0f - 350.0f * static_cast<float>(i), 0};
      }
    } else {
      places->bar = {0, kBarRestY};
      barRect->size = {1080, kBarHeight};
      barShade->size = {1080, kBarHeight};
      barShade->transform().localPosition = {0, 0, 0};
      for (size_t i = 0; i < boosters.size(); ++i) boosters[i]->localPosition = {xs[i], 20, 0};
    }
    top->transform().localPosition = {places->top.x, places->top.y, 0};
    bar->transform().localPosition = {places->bar.x, places->bar.y, 0};
  });

  // Stuck help.
  hud.addTubeAlert = MakeAlert(d, "AddTubeAlert", "Add a tube to keep going.", [u] { u->EnableAddTubeAlert(false); });
  hud.noAddTubeAlert =
      MakeAlert(d, "NoAddTubeAlert", "Undo a move or restart the level.", [u] { u->EnableNoAddTubeAlert(false); });

  // What the board keeps above: the booster bar where it rests (portrait; on a landscape screen
  // the column stands beside the board and the banner's strip is below it) and a stuck-help
  // alert while it shows, all lifted with the dock by the banner.
  canvases.boardBottom = [alerts = std::vector<GameObject*>{hud.addTubeAlert, hud.noAddTubeAlert}](Vec2 screenSize) {
    const float lift = BannerSafeArea::Room();
    float edge = platform::IsLandscape(screenSize) ? -screenSize.y * 0.5f + lift + 20 : kBarRestY + kBarHeight * 0.5f + lift;
    for (GameObject* alert : alerts) {
      if (!alert->activeSelf()) continue;
      const auto* rect = alert->GetComponent<platform::RectTransform>();
      edge = std::max(edge, alert->transform().localPosition.y + rect->size.y * 0.5f + lift);
    }
    return edge;
  };

  BuildBoosterShopPanel(canvases, scene);
  screen->SetActive(false);
}

}  // namespace content
