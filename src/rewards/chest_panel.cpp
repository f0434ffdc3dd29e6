#include "rewards/chest_panel.h"

#include <algorithm>
#include <memory>

#include "flow/screen_flow.h"
#include "platform/log.h"
#include "platform/random.h"
#include "presentation/audio_manager.h"
#include "rewards/claim_rewardpanel.h"
#include "rewards/reward_rules.h"
#include "services/remote_data_holder.h"

namespace {

// Caps the gem prizes twice: in the prize calculation and as the maximum of each prize's Currency.
constexpr int kGemsMax = 99999;

// Gives null for a missing button or too few children, so callers can skip absent art. Child 0 is
// the closed chest and child 1 the open one.
platform::GameObject* Child(platform::Button* b, int i) {
  if (b == nullptr || b->transform().childCount() <= i) return nullptr;
  return &b->transform().GetChild(i)->gameObject();
}

platform::CanvasGroup* Group(platform::Button* b) {
  return b != nullptr ? b->gameObject().GetComponent<platform::CanvasGroup>() : nullptr;
}

void SetInteractable(platform::Button* b, bool on) {
  if (b != nullptr) b->interactable = on;
}

// The opening of one chest: a shake, then the lid opens with a pop.
void PlayOpening(platform::Button* chest) {
  platform::GameObject& o = chest->gameObject();
  // Any tween still running is stopped and the angle zeroed, so the shake starts upright.
  platform::KillTweens(o);
  o.transform().localEulerZ = 0;
  platform::GameObject* closed = Child(chest, 0);
  platform::GameObject* open = Child(chest, 1);
  // Ten swings of 0.07 s take 0.7 s and settling takes 0.05 s, so the lid changes at about 0.75 s,
  // followed by the pop.
  platform::DOSequence(&o)
      .Append(platform::DOLocalRotate(o.transform(), 9, 0.07f).SetLoops(10, platform::LoopType::Yoyo))
      .Append(platform::DOLocalRotate(o.transform(), 0, 0.05f))
      .AppendCallback([closed, open] {
        if (closed != nullptr) closed->SetActive(false);
        if (open != nullptr) open->SetActive(true);
        PlaySound(SoundName::RewardSound);
      })
      .Append(platform::DOScale(o.transform(), 1.2f, 0.12f).SetLoops(2, platform::LoopType::Yoyo));
}

}  // namespace

Currency* ChestPanel::Keys() const {
  PlayerInfo* player = Profile();
  return player != nullptr ? player->GetKeys() : nullptr;
}

int ChestPanel::KeysHeld() const {
  const Currency* k = Keys();
  return k != nullptr ? k->Count() : 0;
}

// The order matters: ResetChestboxes stops the chests' tweens and makes them tappable, then
// InitAnimation records their places and blocks taps until the intro ends. The animator is
// switched back on because CloseBtn turns it off.
void ChestPanel::OnEnable() {
  closing_ = false;
  if (animator != nullptr) animator->SetEnabled(true);
  SetChestRewards();
  UpdateKeysUI();
  ResetChestboxes();
  InitAnimation();
}

void ChestPanel::OnDisable() {
  // Hidden, or the scene going away (every OnDisable comes before any OnDestroy, so the profile
  // is still there), between a tap and its prize: the spent key pays out now.
  if (isChestOpening) {
    // The flag is needed only during this direct call, which also cancels the pending timer, so
    // the prize can't be paid a second time.
    grantHere_ = true;
    OpenChessReward();
    grantHere_ = false;
  }
}

void ChestPanel::SetChestRewards() {
  chestRewards.clear();
  won_.clear();
  const auto gems = reward_rules::ChestPrizeGems(CurrentRemoteData()->level_up_gems, kGemsMax);
  for (int32_t g : gems) {
    RewardData prize;
    prize.isCurrency = true;
    prize.currency = std::make_shared<Currency>("Gems", CurrencyType::gems, kGemsMax, g);
    chestRewards.push_back(std::move(prize));
  }
  // Labels and prizes may differ in number; only the pairs that exist are filled. A label isn't
  // tied to a chest, since the prize is drawn at random on opening.
  const size_t labels = std::min(gemsCountTexts.size(), chestRewards.size());
  for (size_t i = 0; i < labels; ++i) {
    if (gemsCountTexts[i] != nullptr) gemsCountTexts[i]->text = "+" + std::to_string(chestRewards[i].currency->Count());
  }
}

// With 2 keys and 3 icons, icons 0 and 1 are lit and icon 2 is not. The claim button and the ad
// button exclude each other: one needs a key, the other needs none.
void ChestPanel::UpdateKeysUI() {
  const int k = KeysHeld();
  // Bounded by the icons there are, whatever the key maximum.
  for (size_t i = 0; i < chesskeyesObj.size(); ++i) {
    if (chesskeyesObj[i] != nullptr) chesskeyesObj[i]->sprite = static_cast<int>(i) < k ? activekey : deActivekey;
  }
  if (claimBtn != nullptr) claimBtn->gameObject().SetActive(k > 0);
  if (watchAdBtn != nullptr) watchAdBtn->SetActive(k == 0);
}

void ChestPanel::ResetChestboxes() {
  for (platform::Button* chest : chestbuttons) {
    if (chest == nullptr) continue;
    platform::KillTweens(chest->gameObject());
    chest->interactable = true;
    chest->transform().localEulerZ = 0;
    chest->transform().localScale = {1, 1, 1};
    if (platform::GameObject* closed = Child(chest, 0)) closed->SetActive(true);
    if (platform::GameObject* open = Child(chest, 1)) open->SetActive(false);
  }
}

void ChestPanel::InitAnimation() {
  revealed_ = false;
  if (!homes_.empty() && homes_.size() == chestbuttons.size()) {
    // A showing cut short left the chests gathered: put them home before recording.
    for (size_t i = 0; i < chestbuttons.size(); ++i) {
      if (chestbuttons[i] != nullptr) chestbuttons[i]->transform().localPosition = homes_[i];
    }
  }
  homes_.clear();
  for (platform::Button* chest : chestbuttons) {
    homes_.push_back(chest != nullptr ? chest->transform().localPosition : platform::Vec3{});
    SetInteractable(chest, false);
    if (platform::CanvasGroup* g = Group(chest)) g->alpha = 0;
  }
  platform::GameObject& owner = gameObject();
  platform::KillTweens(owner);
  auto setLabelScale = [this](float s) {
    for (platform::Text* t : gemsCountTexts) {
      if (t != nullptr) t->transform().localScale = {s, s, 1};
    }
  };
  auto setAlpha = [this](float a) {
    for (platform::Button* chest : chestbuttons) {
      if (platform::CanvasGroup* g = Group(chest)) g->alpha = a;
    }
  };
  auto labelScale = std::make_shared<float>(1.0f);
  auto alpha = std::make_shared<float>(0.0f);
  setLabelScale(1);

  platform::Sequence seq = platform::DOSequence(&owner);
  // The prizes are shown, then hidden as the chests fade in over them.
  seq.Append(platform::DOFloat(
      &owner, [labelScale] { return *labelScale; }, [labelScale, setLabelScale](float v) { *labelScale = v, setLabelScale(v); },
      1.1f, 1.0f));
  seq.Append(platform::DOFloat(
                 &owner, [labelScale] { return *labelScale; },
                 [labelScale, setLabelScale](float v) { *labelScale = v, setLabelScale(v); }, 0.0f, 0.4f)
                 .SetEase(platform::Ease::InBack));
  seq.Join(platform::DOFloat(
      &owner, [alpha] { return *alpha; }, [alpha, setAlpha](float v) { *alpha = v, setAlpha(v); }, 1.0f, 0.4f));
  // Gathered in the middle, then dealt back one after the other.
  seq.AppendCallback([this] {
    for (platform::Button* chest : chestbuttons) {
      if (chest != nullptr) platform::DOLocalMove(chest->transform(), {0, 0, 0}, 0.6f).SetEase(platform::Ease::InOutBack);
    }
  });
  seq.AppendInterval(0.6f);
  seq.AppendCallback([this] {
    for (size_t i = 0; i < chestbuttons.size() && i < homes_.size(); ++i) {
      if (chestbuttons[i] == nullptr) continue;
      platform::DOLocalMove(chestbuttons[i]->transform(), homes_[i], 0.4f)
          .SetEase(platform::Ease::InOutBack)
          .SetDelay(static_cast<float>(i) * 0.1f);
    }
  });
  seq.AppendInterval(1.0f);
  seq.AppendCallback([this] {
    for (platform::Button* chest : chestbuttons) SetInteractable(chest, true);
    revealed_ = true;
  });
}

void ChestPanel::ChessClick(platform::Button* chest) {
  Currency* keys = Keys();
  if (keys == nullptr || keys->Count() <= 0 || isChestOpening || closing_) return;
  isChestOpening = true;
  // Spent in memory; the profile is saved with the prize, so a kill in between loses nothing.
  keys->SetCount(keys->Count() - 1);
  if (ScreenFlow* screens = scene().screens) {
    screens->UpdateKeysUI();
    screens->UpdateChestClaimBtn();
  }
  UpdateKeysUI();
  if (chest != nullptr) {
    PlayOpening(chest);
    chest->interactable = false;
  }
  Invoke([this] { OpenChessReward(); }, kOpenDelay, "OpenChessReward");
  if (watchAdBtn != nullptr) {
    if (auto* b = watchAdBtn->GetComponent<platform::Button>()) b->interactable = false;
  }
  // Closing waits for the prize.
  SetInteractable(closeBtn, false);
}

void ChestPanel::OpenChessReward() {
  if (!isChestOpening) return;
  CancelInvoke("OpenChessReward");
  isChestOpening = false;
  SetInteractable(closeBtn, true);
  if (watchAdBtn != nullptr) {
    if (auto* b = watchAdBtn->GetComponent<platform::Button>()) b->interactable = true;
  }
  if (chestRewards.empty()) {
    platform::LogError("Chest opened with no prize left: the key is given back");
    if (Currency* keys = Keys()) keys->SetCount(keys->Count() + 1);
    SaveProgress();
    UpdateKeysUI();
    return;
  }
  const int index = platform::RandomRange(0, static_cast<int>(chestRewards.size()));
  RewardData prize = chestRewards[static_cast<size_t>(index)];
  chestRewards.erase(chestRewards.begin() + index);
  won_.push_back(prize);
  // The claim panel grants the prize when shown and saves the profile (the key spent with it).
  if (grantHere_) {
    // No panel can show any more: granted on the profile, and saved with the spent key.
    if (PlayerInfo* player = Profile()) {
      RewardData grant = ClaimRewardpanel::Copy(prize);
      ClaimRewardpanel::Grant(*player, grant);
    }
    SaveProgress();
    return;
  }
  if (claimRewardPanel != nullptr) {
    claimRewardPanel->SetReward(prize);
    claimRewardPanel->gameObject().SetActive(false);
    claimRewardPanel->gameObject().SetActive(true);
  } else {
    platform::LogError("Chest has no claim panel: the prize is not granted");
  }
  if (KeysHeld() == 0 && scene().play != nullptr && scene().play->anyRewardPanelOpen) {
    scene().play->anyRewardPanelOpen = false;
    CloseBtn();
  }
}

void ChestPanel::CloseBtn() {
  if (isChestOpening || closing_) return;  // the prize of the chest being opened comes first
  closing_ = true;
  PlaySound(SoundName::PanelClose);
  if (animator != nullptr) animator->SetEnabled(false);
  auto hide = [this] {
    closing_ = false;
    gameObject().SetActive(false);
    if (scene().play != nullptr) scene().play->anyRewardPanelOpen = false;
  };
  if (panel == nullptr) {
    hide();
    return;
  }
  platform::GameObject* frame = panel;
  platform::DOScale(frame->transform(), 0.1f, 0.25f).OnComplete([frame, hide] {
    frame->transform().localScale = {1, 1, 1};
    hide();
  });
}

// Hides at once, without sound or shrink; a chest still opening is paid out through OnDisable.
void ChestPanel::PanelClose() { gameObject().SetActive(false); }
