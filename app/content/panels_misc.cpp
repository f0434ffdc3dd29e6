// Pause, settings, user agreement, remove-ads and offer panels, the toast, the floating reward
// text and the flying rewards, the gem counter and the tutorial.
#include <string>

#include "content/art_paths.h"
#include "content/panels.h"
#include "content/panels_settings.h"
#include "presentation/setting_panel.h"
#include "content/panels_tutorial.h"
#include "content/scene_art.h"
#include "content/panels_purchases.h"
#include "content/ui_kit.h"
#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/main_menu_ui.h"
#include "levels/ui_manager.h"
#include "platform/tween.h"
#include "presentation/fly_and_fade.h"
#include "presentation/number_counter.h"
#include "presentation/toast.h"

namespace content {

using platform::GameObject;
using namespace ui_kit;

namespace {

// Each showing plays the flight once, then the effect hides itself.
void AddFlight(GameObject& effect, platform::Vec3 from, platform::Vec3 to, float duration, float fadeTime) {
  auto* group = effect.AddComponent<platform::CanvasGroup>();
  group->interactable = false;
  group->blocksRaycasts = false;
  auto* flight = effect.AddComponent<FlyAndFade>();
  flight->from = from;
  flight->to = to;
  flight->duration = duration;
  flight->fadeTime = fadeTime;
  flight->group = group;
}

}  // namespace

void BuildMiscPanels(SceneCanvases& canvases, SceneContext& scene) {
  UiManager* u = scene.ui;
  GameScreen& hud = *scene.gameScreen;
  MainMenuPages& menu = *scene.mainMenu;
  platform::Transform* panels = canvases.panels;
  NoticePanels& notices = *platform::CreateGameObject("Notices", panels)->AddComponent<NoticePanels>();
  scene.notices = &notices;

  // Pause.
  GameObject* box = nullptr;
  scene.pause = MakeModal(panels, "PausePanel", {820, 980}, "PAUSED", &box)->AddComponent<PausePanel>();
  MakeButton(&box->transform(), "ResumeBtn", {0, 180}, {560, 150}, colors::kGreen, "RESUME", 60, [u] {
    u->PlaySimpleButtonClickSound();
    u->ClosePausePanel();
  });
  MakeButton(&box->transform(), "RestartBtn", {0, 0}, {560, 150}, colors::kBlue, "RESTART", 60, [u] {
    u->PlaySimpleButtonClickSound();
    u->ResetLevel();
  });
  MakeButton(&box->transform(), "HomeBtn", {0, -180}, {560, 150}, colors::kPanelLight, "HOME", 60, [u] {
    u->PlaySimpleButtonClickSound();
    u->ShowAdOnHomeBtn();
    u->HomeButton();
  });
  // The settings over the paused game (its CLOSE comes back here).
  MakeButton(&box->transform(), "SettingsBtn", {0, -350}, {560, 120}, colors::kPanelLight, "SETTINGS", 52, [u] {
    u->PlaySimpleButtonClickSound();
    u->OpenPanel(&u->settingsPanel()->gameObject());
  });

  // User agreement.
  notices.eulaPanel = MakeModal(panels, "EulaPanel", {900, 1000}, "PRIVACY", &box);
  MakeText(&box->transform(), "Message", {0, 120}, {800, 300}, "May we show personalised ads?", 46, colors::kOnPanel);
  MakeButton(&box->transform(), "AcceptBtn", {0, -150}, {520, 140}, colors::kGreen, "ACCEPT", 54, [u] { u->AceptEULA(true); });
  MakeButton(&box->transform(), "DeclineBtn", {0, -320}, {520, 120}, colors::kPanelLight, "NO, THANKS", 46,
             [u] { u->AceptEULA(false); });

  // Remove ads, the offers shown every fourth completed level, VIP; the store's card.
  BuildPurchasePanels(panels, *u, notices, menu);
  BuildPurchaseCard(canvases.top);
  scene.settings = BuildSettingsPanel(panels, *u, notices.removeAdPanel);

  // Toast, floating text and flying rewards.
  platform::Image* toastBack = MakeImage(canvases.top, "Toast", {0, 420}, {860, 120}, platform::Color(0, 0, 0, 0.75f));
  auto* toast = toastBack->gameObject().AddComponent<Toast>();
  toast->message = MakeText(&toastBack->transform(), "Message", {0, 0}, {820, 110}, "", 44, colors::kText, true);
  toastBack->raycastTarget = false;
  toastBack->gameObject().SetActive(false);
  notices.toast = toast;

  // The floating text rises under the gems bar and fades.
  hud.animatedText = MakeText(canvases.top, "AnimatedText", {250, 730}, {300, 90}, "", 58, colors::kAccent, true);
  AddFlight(hud.animatedText->gameObject(), {250, 700, 0}, {250, 790, 0}, 1.0f, 0.4f);
  hud.animatedText->gameObject().SetActive(false);
  // The flying rewards: from the middle of the screen to the gems bar or to their booster button.
  struct Flight {
    GameObject** effect;
    const char* name;
    std::string icon;
    const platform::Transform* target;
  };
  const platform::Transform* gemIcon = nullptr;
  if (menu.gemsText != nullptr && menu.gemsText->transform().parent() != nullptr) {
    gemIcon = menu.gemsText->transform().parent()->Find("Gem");
  }
  auto at = [](const platform::Button* b) { return b != nullptr ? &b->transform() : nullptr; };
  const Flight flights[] = {
      {&hud.gemLerp, "GemLerp", std::string(scene_art::kGem), gemIcon},
      {&hud.hintLerp, "HintLerp", std::string(content::paths::kBoosterHint), at(hud.hintBtn)},
      {&hud.undoLerp, "UndoLerp", std::string(content::paths::kBoosterUndo), at(hud.undoBtn)},
      {&hud.skipLevelLerp, "SkipLevelLerp", std::string(content::paths::kBoosterSkip), at(hud.skipBtn)},
      {&hud.extratubeLerp, "ExtraTubeLerp", std::string(content::paths::kBoosterAddTube), at(hud.addTubeBtn)},
  };
  // Behind the gem's flight, the turning rays an offer's animation shows.
  platform::Image* rays = MakeIcon(canvases.top, "GemLerpBackdrop", {0, 100}, {560, 560}, std::string(content::paths::kSunRays),
                                   platform::Color(1, 0.7f, 0.15f, 0.85f));
  rays->raycastTarget = false;
  platform::DOLocalRotate(rays->transform(), -360, 12)
      .SetLoops(-1)
      .SetEase(platform::Ease::Linear)
      .SetFrameRate(platform::kGentleSteps);
  rays->gameObject().SetActive(false);
  hud.gemLerpBackdrop = &rays->gameObject();
  for (const Flight& f : flights) {
    GameObject& fly = MakeIcon(canvases.top, f.name, {0, 0}, {90, 90}, f.icon)->gameObject();
    // Root canvases sit at the origin: a world position is a position on the top canvas.
    const platform::Vec3 to = f.target != nullptr ? f.target->position() : platform::Vec3{0, 600, 0};
    AddFlight(fly, {0, 100, 0}, to, 0.7f, 0.25f);
    fly.SetActive(false);
    *f.effect = &fly;
  }

  // The gem counter on the gems bar.
  if (menu.gemsText != nullptr && menu.gemsText->transform().parent() != nullptr) {
    GameObject& bar = menu.gemsText->transform().parent()->gameObject();
    auto* counter = bar.AddComponent<NumberCounter>();
    counter->text = menu.gemsText;
    counter->profile = scene.profile;
    if (platform::Transform* gem = bar.transform().Find("Gem")) counter->gem = &gem->gameObject();
    menu.tickerCounter = counter;
  }

  hud.tip = &MakeText(canvases.hud, "Tip", {0, -560}, {1000, 80}, "", 40, colors::kTextMuted)->gameObject();
  hud.tip->SetActive(false);

  GameObject* tutorial = BuildTutorial(canvases.top);
  canvases.tutorial = tutorial;
}

}  // namespace content
