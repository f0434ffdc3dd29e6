// The level-complete panel and the screen shown once every level is done.
#include <string>

#include "content/art_paths.h"
#include "content/panels.h"
#include "content/scene_art.h"
#include "content/ui_kit.h"
#include "levels/level_manager.h"
#include "levels/ui_manager.h"
#include "platform/tween.h"
#include "rewards/level_complete_panel.h"
#include "rewards/watch_video_button.h"

namespace content {

using platform::Color;
using platform::GameObject;
using namespace ui_kit;

namespace {

// Shared by the bar and the star positions, so the marks stay on the band edges if the width
// changes.
constexpr float kStarBarWidth = 700;

// The three stars light as the star bar passes their band: any finish earns the first, more
// than 0.33 the second, more than 0.66 the third.
class StarMarks : public platform::Component {
 public:
  platform::Image* bar = nullptr;
  platform::Image* stars[3] = {nullptr, nullptr, nullptr};
  // The stars are worked out afresh from the bar's fill each frame, so they follow it while it
  // animates and go dark again when it is reset. Nobody has to notify this component.
  void Update() override {
    if (bar == nullptr) return;
    const float f = bar->fillAmount;
    // The comparisons are strict: an empty bar lights none, a fill of exactly 0.33 lights one
    // star, and 0.5 lights two.
    const bool lit[3] = {f > 0.0f, f > 0.33f, f > 0.66f};
    for (int i = 0; i < 3; ++i) {
      if (stars[i] == nullptr) continue;
      stars[i]->sprite = std::string(lit[i] ? content::paths::kStarFilled : content::paths::kStarEmpty);
    }
  }
};

// Makes two images of equal place and size, the back first so that the fill is drawn over it. Only
// the fill is returned, and the tint applies to it alone. Callers show progress by setting
// fillAmount from 0 to 1, which crops the picture rather than squeezing it.
platform::Image* MakeFillBar(platform::Transform* parent, const std::string& name, platform::Vec2 pos, platform::Vec2 size,
                             Color tint) {
  MakeImage(parent, name + "Back", pos, size, colors::kWhite, scene_art::kProgressBack)->raycastTarget = false;
  platform::Image* bar = MakeImage(parent, name, pos, size, tint, scene_art::kProgressFill);
  bar->type = platform::ImageType::Filled;
  bar->fillMethod = platform::FillMethod::Horizontal;
  bar->fillAmount = 0;
  bar->raycastTarget = false;
  return bar;
}

// The star bar's fill, as CheckStars animates it.
constexpr float kStarFill = 1.0f;

// The authored animation: the box pops in, the stars fill and the gems are set; once they are
// full the reward box steps, the star value is stored and the reward screen shows the buttons.
void DressAnimation(GameObject* root, GameObject* box, GameObject* buttons, LevelCompletePanel* panel) {
  auto* animator = root->AddComponent<platform::Animator>();
  animator->defaultState = "Show";
  panel->animator = animator;
  auto* group = buttons->AddComponent<platform::CanvasGroup>();
  animator->OnState("Show", [root, box, buttons, group, panel] {
    platform::KillTweens(*root);
    buttons->SetActive(false);
    group->alpha = 0;
    box->transform().localScale = {0.7f, 0.7f, 1};
    platform::DOSequence(root)
        .Append(platform::DOScale(box->transform(), 1.0f, 0.3f).SetEase(platform::Ease::OutBack))
        .AppendCallback([panel] { panel->CheckStars(); })
        .AppendInterval(kStarFill)
        // The stars have filled: the reward box steps while the ways on come up at once.
        .AppendCallback([panel] {
          panel->CalculateStars();
          panel->TriggerRewardAnim();
        });
  });
  animator->OnTrigger(LevelCompletePanel::kRewardScreenTrigger, [buttons, group] {
    buttons->SetActive(true);
    group->alpha = 0;
    platform::DOFade(*group, 1.0f, 0.25f);
  });
  animator->OnStop([root] { platform::KillTweens(*root); });
}

void BuildLevelCompletePanel(const SceneCanvases& canvases, SceneContext& scene) {
  GameObject* box = nullptr;
  GameObject* root = MakeModal(canvases.panels, "LevelCompletePanel", {920, 1440}, "", &box);
  auto* panel = root->AddComponent<LevelCompletePanel>();
  // The moves text on the card's light face: darker tones of the green and red, 5:1 and more.
  panel->green = Color(0.08f, 0.45f, 0.18f, 1);
  panel->red = Color(0.75f, 0.15f, 0.15f, 1);
  platform::Transform* b = &box->transform();

  panel->leveltext = MakeText(b, "LevelText", {0, 600}, {840, 110}, "LEVEL 1 CLEARED", 68, colors::kOnPanel, true);

  // Stars: one bar, three marks at the band edges.
  panel->starProgress = MakeFillBar(b, "StarProgress", {0, 450}, {kStarBarWidth, 56}, colors::kWhite);
  const float marks[] = {0.33f, 0.66f, 1.0f};
  auto* starMarks = box->AddComponent<StarMarks>();
  starMarks->bar = panel->starProgress;
  for (int i = 0; i < 3; ++i) {
    starMarks->stars[i] = MakeIcon(b, "Star" + std::to_string(i + 1), {-kStarBarWidth * 0.5f + kStarBarWidth * marks[i], 505},
                                   {86, 86}, std::string(content::paths::kStarEmpty));
  }
  panel->movestext = MakeText(b, "MovesText", {0, 360}, {800, 70}, "YOUR MOVES: 0", 48, panel->green, true);
  panel->bestMovesText = MakeText(b, "BestMovesText", {0, 295}, {800, 60}, "BEST MOVES: 0", 40, colors::kOnPanelMuted);

  // A ribbon on the box's top edge for a win in the least possible moves.
  platform::Image* perfect =
      MakeImage(b, "Perfect", {0, 720}, {440, 124}, colors::kWhite, std::string(content::paths::kButtonOrange));
  perfect->raycastTarget = false;
  MakeText(&perfect->transform(), "Text", {0, 4}, {420, 110}, "PERFECT", 60, colors::kWhite, true);
  AddPulse(perfect->gameObject(), 1.08f, 0.5f)->SetEnabled(true);
  perfect->gameObject().SetActive(false);
  panel->perfectBadge = &perfect->gameObject();

  // The gems of the plain claim.
  MakeIcon(b, "Gem", {-110, 190}, {90, 90}, scene_art::kGem);
  panel->collectGemsText = MakeText(b, "CollectGemsText", {40, 190}, {220, 100}, "0", 80, colors::kOnPanel, true);

  // The reward box with its spinning decoration and its progress.
  platform::Image* spiral =
      MakeIcon(b, "SpiralRewardBox", {0, 20}, {260, 260}, std::string(content::paths::kSunRays), Color(1, 0.85f, 0.3f, 0.6f));
  spiral->turnSymmetry = 12;  // twelve rays
  panel->spiralRewardBox = &spiral->gameObject();
  platform::Image* gift = MakeIcon(b, "ClaimProgressBox", {0, 20}, {160, 160}, std::string(content::paths::kGiftClosed));
  AddPulse(gift->gameObject(), 1.12f, 0.4f);  // on while the box is full
  panel->claimProgressBox = &gift->gameObject();
  // The percentage beside the bar, on the card's face (readable whatever the fill).
  panel->rewardBoxProgress = MakeFillBar(b, "RewardBoxProgress", {-70, -110}, {540, 44}, colors::kWhite);
  panel->rewardBoxProgressText = MakeText(b, "RewardBoxProgressText", {300, -110}, {160, 60}, "0%", 40, colors::kOnPanel, true);
  panel->rewardBoxProgressText->alignment = platform::TextAlignment::Left;

  // The ways on, shown with the reward screen.
  GameObject* buttons = MakeNode(b, "Buttons", {0, -420}, {920, 560});
  platform::Transform* bt = &buttons->transform();
  panel->chestButton =
      MakeButton(bt, "ChestButton", {-290, 180}, {250, 110}, colors::kBlue, "CHEST", 44, [panel] { panel->ChestClaimBtn(); });
  panel->claimGiftBoxBtn = MakeButton(bt, "ClaimGiftBoxBtn", {0, 180}, {290, 110}, colors::kAccent, "OPEN GIFT", 38,
                                      [panel] { panel->GiftBoxClaimBtn(); });
  panel->spinButton =
      MakeButton(bt, "SpinButton", {290, 180}, {250, 110}, colors::kBlue, "SPIN", 44, [panel] { panel->SpinClaimBtn(); });
  panel->chestButton->gameObject().SetActive(false);
  panel->claimGiftBoxBtn->gameObject().SetActive(false);
  panel->spinButton->gameObject().SetActive(false);

  platform::Button* ad = MakeButton(bt, "AdButton", {0, 30}, {560, 140}, colors::kGreen, "", 0, {});
  MakeIcon(&ad->transform(), "Video", {-200, 0}, {70, 70}, std::string(content::paths::kVideo));
  MakeText(&ad->transform(), "Caption", {-60, 0}, {200, 120}, "WATCH", 42, CaptionOn(colors::kGreen), true);
  MakeIcon(&ad->transform(), "Gem", {70, 0}, {70, 70}, scene_art::kGem);
  panel->adVideoCoinText =
      MakeText(&ad->transform(), "AdVideoCoinText", {170, 0}, {160, 120}, "100", 56, CaptionOn(colors::kGreen), true);
  panel->adButton = ad->gameObject().AddComponent<WatchVideoButton>();

  panel->CollectBtn = MakeButton(bt, "CollectBtn", {0, -130}, {560, 140}, colors::kAccent, "COLLECT", 60,
                                 [panel] { panel->CollectAndContinue(); });
  // The prompt under the collect button comes and goes with it.
  panel->tapToContinueText = MakeText(&panel->CollectBtn->transform(), "TapCollectText", {0, -105}, {560, 60}, "TAP COLLECT", 36,
                                      colors::kOnPanel, true);
  panel->tapToContinueText->raycastTarget = false;

  DressAnimation(root, box, buttons, panel);

  // The gems bar of the HUD (its button goes non-interactive while the panel shows).
  if (GameObject* gemsBar = scene.mainMenu->GemsBar()) panel->gemsBar = gemsBar->GetComponent<platform::Button>();
  scene.levelComplete = panel;
  scene.lm->levelCompletepanel = root;
}

}  // namespace

void BuildLevelCompletePanels(const SceneCanvases& canvases, SceneContext& scene) {
  LevelManager* l = scene.lm;
  BuildLevelCompletePanel(canvases, scene);

  GameObject* doneBox = nullptr;
  GameObject* done = MakeModal(canvases.panels, "AllLevelsDonePanel", {920, 900}, "ALL LEVELS DONE", &doneBox);
  MakeText(&doneBox->transform(), "Message", {0, 120}, {820, 220}, "You have finished every level!", 54, colors::kOnPanel, true);
  MakeButton(&doneBox->transform(), "ReplayBtn", {0, -130}, {640, 150}, colors::kGreen, "PLAY FROM LEVEL 1", 56,
             [l] { l->ReplayFromFirstLevel(); });
  UiManager* u = scene.ui;
  MakeButton(&doneBox->transform(), "HomeBtn", {0, -310}, {400, 120}, colors::kBlue, "HOME", 50, [u, done] {
    u->PlaySimpleButtonClickSound();
    u->ClosePanel(done);
    u->HomeButton();
  });
  l->allLevelsDonePanel = done;

  // A catalogue level the game cannot build: why, and the ways on.
  GameObject* refusedBox = nullptr;
  GameObject* refused = MakeModal(canvases.panels, "LevelRefusedPanel", {920, 900}, "LEVEL UNAVAILABLE", &refusedBox);
  l->refusedReasonText = MakeText(&refusedBox->transform(), "Message", {0, 110}, {820, 260}, "", 44, colors::kOnPanel, true);
  MakeButton(&refusedBox->transform(), "SkipBtn", {0, -130}, {640, 150}, colors::kGreen, "SKIP LEVEL", 56, [u, l, refused] {
    u->PlaySimpleButtonClickSound();
    u->ClosePanel(refused);
    l->LoadNextLevel();
  });
  MakeButton(&refusedBox->transform(), "HomeBtn", {0, -310}, {400, 120}, colors::kBlue, "HOME", 50, [u, refused] {
    u->PlaySimpleButtonClickSound();
    u->ClosePanel(refused);
    u->HomeButton();
  });
  l->levelRefusedPanel = refused;
}

}  // namespace content
