// The spin wheel, chest and gift-box panels, and the HUD chest that receives a key collected on
// the board.
#include <string>

#include "content/panels.h"
#include "content/scene_art.h"
#include "content/ui_kit.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "platform/sprite.h"
#include "rewards/chest_for_animation.h"
#include "content/art_paths.h"
#include "platform/tween.h"
#include "rewards/chest_panel.h"
#include "rewards/claim_rewardpanel.h"
#include "rewards/game_store_panel.h"
#include "rewards/gift_box_panel.h"
#include "rewards/spin_panel.h"
#include "rewards/watch_video_button.h"

namespace content {

using platform::GameObject;
using namespace ui_kit;

namespace {

namespace paths = content::paths;

// The reward claim panel: a large picture over turning rays, the name, the count with the small
// picture, the hint and the button that hides it. The bubble pops the picture in.
ClaimRewardpanel* BuildClaimRewardPanel(const SceneCanvases& canvases, const SceneContext& scene) {
  GameObject* box = nullptr;
  GameObject* root = MakeModal(canvases.panels, "ClaimRewardpanel", {900, 1100}, "REWARD", &box);
  auto* claim = root->AddComponent<ClaimRewardpanel>();
  platform::Transform* b = &box->transform();
  platform::Image* rays =
      MakeIcon(b, "Rays", {0, 170}, {520, 520}, std::string(paths::kSunRays), platform::Color(1, 0.85f, 0.3f, 0.55f));
  platform::DOLocalRotate(rays->transform(), -360, 12)
      .SetLoops(-1)
      .SetEase(platform::Ease::Linear)
      .SetFrameRate(platform::kGentleSteps);
  claim->rewardToGiveImg = MakeIcon(b, "rewardToGiveImg", {0, 170}, {300, 300}, std::string(paths::kGem));
  claim->rewardToGiveImg->preserveAspect = true;
  claim->itemName = MakeText(b, "itemName", {0, -80}, {820, 90}, "", 64, colors::kOnPanel, true);
  claim->rewardIcon = MakeIcon(b, "rewardIcon", {-70, -180}, {80, 80}, std::string(paths::kGem));
  claim->rewardIcon->preserveAspect = true;
  claim->itemCount = MakeText(b, "itemCount", {40, -180}, {200, 90}, "", 60, colors::kGreen, true);
  claim->itemDescrion = MakeText(b, "itemDescrion", {0, -280}, {820, 80}, "", 38, colors::kOnPanelMuted);
  claim->gem = std::string(paths::kGem);
  claim->key = std::string(paths::kKey);
  claim->tube = std::string(paths::kBoosterAddTube);
  claim->hint = std::string(paths::kBoosterHint);
  claim->undo = std::string(paths::kBoosterUndo);
  claim->skipLevel = std::string(paths::kBoosterSkip);
  claim->gameStorePanel = scene.store;
  claim->chestPanel = scene.chest;
  UiManager* u = scene.ui;
  MakeButton(b, "closeBtn", {0, -420}, {420, 130}, colors::kGreen, "CLAIM", 54, [u, root] {
    u->PlaySimpleButtonClickSound();
    u->ClosePanel(root);
  });
  // The authored animation: the picture pops in with the reward sound, then bubbles.
  auto* animator = root->AddComponent<platform::Animator>();
  animator->defaultState = "Show";
  claim->animator = animator;
  GameObject* picture = &claim->rewardToGiveImg->gameObject();
  animator->OnState("Show", [picture, claim] {
    platform::KillTweens(*picture);
    picture->transform().localScale = {0.3f, 0.3f, 1};
    platform::DOScale(picture->transform(), 1.0f, 0.35f).SetEase(platform::Ease::OutBack).OnComplete([claim] {
      claim->PlayClaimRewardSound();
      claim->BubblePop();
    });
  });
  animator->OnTrigger("Bubble", [picture] {
    platform::DOScale(picture->transform(), 1.08f, 0.5f)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetFrameRate(platform::kGentleSteps);
  });
  animator->OnStop([picture] {
    platform::KillTweens(*picture);
    picture->transform().localScale = {1, 1, 1};
  });
  return claim;
}

// The gift box: the turning spiral behind the gift, the fill bar and its text, the claim and
// watch-ad buttons, the close button. "Claim" shakes the gift and opens it; "Pop" pops the frame.
GiftBoxPanel* BuildGiftBoxPanel(const SceneCanvases& canvases) {
  GameObject* box = nullptr;
  GameObject* root = MakeModal(canvases.panels, "GiftBoxPanel", {900, 1150}, "GIFT BOX", &box);
  auto* gift = root->AddComponent<GiftBoxPanel>();
  gift->panel = box;
  platform::Transform* b = &box->transform();
  gift->spiral = &MakeIcon(b, "spiral", {0, 150}, {560, 560}, std::string(paths::kSunRays), platform::Color(1, 0.8f, 0.3f, 0.6f))
                      ->gameObject();
  platform::Image* picture = MakeIcon(b, "Gift", {0, 150}, {330, 330}, std::string(paths::kGiftClosed));
  picture->preserveAspect = true;
  MakeImage(b, "progressBarBack", {0, -140}, {700, 60}, colors::kWhite, scene_art::kProgressBack)->raycastTarget = false;
  gift->progressBar = MakeImage(b, "progressBar", {0, -140}, {700, 60}, colors::kWhite, scene_art::kProgressFill);
  gift->progressBar->type = platform::ImageType::Filled;
  gift->progressBar->raycastTarget = false;
  // Above the bar, on the panel's face: readable over an empty, a part-filled or a full bar.
  gift->progressBartext = MakeText(b, "progressBartext", {0, -72}, {780, 60}, "0%", 40, colors::kOnPanel, true);
  gift->claimBtn =
      MakeButton(b, "claimBtn", {0, -290}, {460, 140}, colors::kGreen, "CLAIM", 60, [gift] { gift->CliamBtnClick(); });
  platform::Button* watch = MakeButton(b, "watchAdBtn", {0, -290}, {520, 140}, colors::kBlue, "", 0, {});
  MakeIcon(&watch->transform(), "Video", {-180, 0}, {70, 70}, std::string(paths::kVideo));
  MakeText(&watch->transform(), "Text", {40, 0}, {380, 120}, "FILL NOW", 50, colors::kText, true);
  gift->watchAdBtn = watch->gameObject().AddComponent<WatchVideoButton>();
  gift->watchAdBtn->giftBoxPanel = gift;
  gift->closeBtn =
      MakeButton(b, "closeBtn", {0, -450}, {360, 110}, colors::kPanelLight, "CLOSE", 44, [gift] { gift->CloseBtn(); });

  auto* animator = root->AddComponent<platform::Animator>();
  gift->animator = animator;
  GameObject* giftObject = &picture->gameObject();
  animator->OnTrigger("Claim", [giftObject, picture] {
    platform::KillTweens(*giftObject);
    giftObject->transform().localEulerZ = 0;
    platform::DOSequence(giftObject)
        .Append(platform::DOLocalRotate(giftObject->transform(), 8, 0.08f).SetLoops(18, platform::LoopType::Yoyo))
        .Append(platform::DOLocalRotate(giftObject->transform(), 0, 0.05f))
        .AppendCallback([picture] { picture->sprite = std::string(paths::kGiftOpen); })
        .Append(platform::DOScale(giftObject->transform(), 1.15f, 0.15f).SetLoops(2, platform::LoopType::Yoyo))
        .AppendInterval(0.5f)
        .AppendCallback([picture] { picture->sprite = std::string(paths::kGiftClosed); });
  });
  animator->OnTrigger("Pop", [box] {
    box->transform().localScale = {0.8f, 0.8f, 1};
    platform::DOScale(box->transform(), 1.0f, 0.25f).SetEase(platform::Ease::OutBack);
  });

  // The prizes: a random locked skin (gems as the fallback currency), else gems.
  RewardData skinPrize;
  skinPrize.isSkin = true;
  skinPrize.currency = std::make_shared<Currency>("Gems", CurrencyType::gems, 99999, 0);
  RewardData gemPrize;
  gemPrize.isCurrency = true;
  gemPrize.currency = std::make_shared<Currency>("Gems", CurrencyType::gems, 99999, 0);
  gift->chestRewards = {skinPrize, gemPrize};
  return gift;
}

}  // namespace

void BuildRewardPanels(const SceneCanvases& canvases, SceneContext& scene) {
  scene.spin = BuildSpinPanel(canvases);
  scene.chest = BuildChestPanel(canvases);
  scene.giftBox = BuildGiftBoxPanel(canvases);
  // Last: the claim panel shows in front of the panels that hand it a reward.
  ClaimRewardpanel* claim = BuildClaimRewardPanel(canvases, scene);
  scene.giftBox->claimRewardPanel = claim;
  scene.spin->claimRewardPanel = claim;
  scene.chest->claimRewardPanel = claim;

  // The HUD chest lives in the world, beside the view (the camera controller places it).
  GameObject* chest = platform::CreateGameObject("ChestForAnimation", canvases.camera);
  auto* chestSprite = chest->AddComponent<platform::SpriteRenderer>();
  chestSprite->sprite = scene_art::kChest;
  chestSprite->color = platform::Color(1, 1, 1, 1);
  chestSprite->size = {1.1f, 0.9f};
  chestSprite->sortingOrder = 20;
  auto* anim = chest->AddComponent<ChestForAnimation>();
  anim->wallet = scene.wallet;
  for (int i = 0; i < 3; ++i) {
    GameObject* key = platform::CreateGameObject("Key" + std::to_string(i), &chest->transform());
    key->transform().localPosition = {-0.35f + 0.35f * static_cast<float>(i), 0.65f, 0};
    auto* s = key->AddComponent<platform::SpriteRenderer>();
    s->sprite = scene_art::kKey;
    s->color = platform::Color(1, 1, 1, 1);
    s->size = {0.3f, 0.3f};
    s->sortingOrder = 21;
    key->SetActive(false);
    anim->keys.push_back(key);
  }
  scene.chestForAnimation = anim;
}

}  // namespace content
