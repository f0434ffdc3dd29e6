#include "rewards/spin_panel.h"

#include <cstdio>

#include "board/input_lock.h"
#include "economy/app_constant.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "presentation/audio_manager.h"
#include "rewards/claim_rewardpanel.h"
#include "rewards/reward_rules.h"
#include "services/remote_data_holder.h"

namespace {

void SetText(platform::Text* text, const std::string& value) {
  if (text != nullptr) text->text = value;
}

void ShowObject(platform::GameObject* o, bool shown) {
  if (o != nullptr) o->SetActive(shown);
}

// Scales the frame down, then hides `root`.
void ScaleAndHide(platform::GameObject* frame, platform::GameObject& root, std::function<void()> after) {
  // Without a frame there is nothing to scale, but `after` must still run: SpinPanel::CloseBtn
  // clears anyRewardPanelOpen in it.
  if (frame == nullptr) {
    root.SetActive(false);
    if (after) after();
    return;
  }
  // The callback holds root by reference and frame by pointer, so both objects must live until the
  // scaling ends.
  platform::DOScale(frame->transform(), 0.1f, 0.25f).OnComplete([frame, &root, after = std::move(after)] {
    root.SetActive(false);
    // The full size is restored once the panel is hidden; otherwise its next showing would start
    // at a tenth of it.
    frame->transform().localScale = {1, 1, 1};
    if (after) after();
  });
}

}  // namespace

// Pointer.

void SpinPointer::OnTriggerEnter2D(platform::Component& other) {
  if (spinPanel == nullptr || !spinPanel->wheelSpinning) return;
  if (pointerPivot != nullptr) {
    // A segment can arrive before the 0.4 s tilt of the previous one is done, so the old tilt is
    // ended before a new one starts.
    platform::KillTweens(*pointerPivot);
    platform::DOSequence(pointerPivot)
        .Append(platform::DOLocalRotate(pointerPivot->transform(), 20, 0.2f))
        .Append(platform::DOLocalRotate(pointerPivot->transform(), 0, 0.2f));
  }
  auto* segment = other.gameObject().GetComponent<SpinReward>();
  if (segment == nullptr) {
    platform::Log("Could not get SpinReward component on game object " + other.gameObject().name);
    return;
  }
  PlaySound(SoundName::SpinWheelPinHit);
  ++hits;
  // This is only a fallback: GiveReward replaces it whenever the resting angle yields a segment.
  spinPanel->reward = segment;
}

// Spiral.

void SpiralRotation::SetRotationTrue() {
  if (animator != nullptr) animator->SetTrigger("Rotation");
}

void SpiralRotation::CloseBtn() {
  // The main menu no longer covers the board.
  if (inputLock != nullptr) inputLock->Release(LockReason::MainMenu);
  if (animator != nullptr) animator->SetEnabled(false);
  ScaleAndHide(panel, gameObject(), {});
}

void SpiralRotation::PanelClose() { gameObject().SetActive(false); }

// Panel.

Currency* SpinPanel::Spins() const {
  PlayerInfo* player = Profile();
  return player != nullptr ? player->GetSpins() : nullptr;
}

int SpinPanel::SpinsHeld() const {
  const Currency* s = Spins();
  return s != nullptr ? s->Count() : 0;
}

void SpinPanel::OnEnable() {
  if (animator != nullptr) animator->SetEnabled(true);
  if (!readOnce_) {
    readOnce_ = true;
    ReadLastCollectedTime();
  }
  SpinTextUpdate();
  CheckSpinsForReward();
  const auto tuning = CurrentRemoteData();
  availableTime = static_cast<float>(tuning->spin_wheel_time);
  SetText(smallGemsText, "+" + std::to_string(tuning->level_up_gems / 2));
  SetText(largeGemsText, "+" + std::to_string(tuning->level_up_gems));
  LabelGemSegments();
  LoadSpinWheel();
  SpinWheel();
  UpdateCooldown();
}

void SpinPanel::Update() { UpdateCooldown(); }

void SpinPanel::SpinTextUpdate() { SetText(spinCountText, std::to_string(SpinsHeld()) + " Spins"); }

void SpinPanel::CheckSpinsForReward() {
  const bool held = SpinsHeld() > 0;
  ShowObject(spinNowBtn, held);
  ShowObject(watchAdBtn, !held);
}

// The idle turn runs as a clock while the wheel rests where it is: a picture of the whole wheel
// turned every frame would cost most of a core. The spin starts from the rest and ends where it
// would have ended from the idle turn's angle at the tap.
void SpinPanel::SpinWheel() {
  if (wheel == nullptr) return;
  platform::KillTweens(*wheel);
  idleFrom_ = wheel->transform().localEulerZ;
  idleSince_ = platform::Time().time;
}

float SpinPanel::IdleAngle() const { return reward_rules::IdleTurnAngle(idleFrom_, platform::Time().time - idleSince_); }

void SpinPanel::LoadSpinWheel() {
  const int index = prefs_table::SpinWheelIndex.Get();
  for (platform::GameObject* w : spinWheels) ShowObject(w, false);
  for (platform::GameObject* w : {NoSkinSpin, noBackgrounSpin, bothNullSpin}) ShowObject(w, false);
  bool skins = false, backgrounds = false;
  // Without a profile both flags stay false, which selects bothNullSpin for an index in range.
  if (const PlayerInfo* player = Profile()) {
    skins = !player->GetLockedSkins(true).empty();
    backgrounds = !player->GetLockedBackground(true).empty();
  }
  platform::GameObject* chosen = nullptr;
  switch (reward_rules::ChooseLayout(index, static_cast<int>(spinWheels.size()), skins, backgrounds)) {
    // ChooseLayout returns Regular only for an index inside spinWheels, so the access needs no
    // check of its own.
    case reward_rules::Layout::Regular: chosen = spinWheels[static_cast<size_t>(index)]; break;
    case reward_rules::Layout::NoSkin: chosen = NoSkinSpin; break;
    case reward_rules::Layout::NoBackground: chosen = noBackgrounSpin; break;
    case reward_rules::Layout::BothNull: chosen = bothNullSpin; break;
    case reward_rules::Layout::FirstRegular: chosen = spinWheels.empty() ? nullptr : spinWheels.front(); break;
  }
  if (chosen == nullptr) {
    platform::LogError("Spin wheel has no layout to show");
    return;
  }
  // The new layout takes over the angle of the old one, whose endless turn is ended because it is
  // now hidden.
  if (wheel != nullptr && wheel != chosen) {
    platform::KillTweens(*wheel);
    chosen->transform().localEulerZ = wheel->transform().localEulerZ;
  }
  ShowObject(chosen, true);
  wheel = chosen;
}

void SpinPanel::StopWheelButtonClicked() {
  Currency* spins = Spins();
  if (wheelSpinning) return;
  if (spins == nullptr || spins->Count() <= 0) {
    platform::Log("Spin refused: no spin held");
    CheckSpinsForReward();
    return;
  }
  // Checked before the spin is spent, so a wheel without a layout costs the player nothing.
  if (wheel == nullptr) {
    platform::LogError("Spin refused: the wheel has no layout");
    return;
  }
  if (animator != nullptr) animator->SetEnabled(false);
  wheelSpinning = true;
  // Cleared so that the prize of an earlier spin cannot be given again if this one finds no
  // segment.
  reward = nullptr;
  // Spent in memory; the profile is saved with the prize, so a kill before it loses nothing.
  spins->SetCount(spins->Count() - 1);
  SpinTextUpdate();
  StopWheel();
  EnableClick(false);
}

void SpinPanel::StopWheel() {
  platform::KillTweens(*wheel);
  const float turn = reward_rules::SpinTurnFromRest(wheel->transform().localEulerZ, IdleAngle());
  platform::DOLocalRotate(wheel->transform(), turn, kStopSeconds).SetRelative().SetEase(stopEaseTypes).OnComplete([this] {
    // The spin spent, its prize and the cooldown it starts land in one commit.
    platform::FileAction action("spin");
    GiveReward();
    wheelSpinning = false;
    EnableClick(true);
    CollectSpinWheel();
    action.Commit();
    SpinWheel();
  });
}

std::vector<SpinReward*> SpinPanel::Segments() const {
  std::vector<SpinReward*> out;
  if (wheel == nullptr) return out;
  // The order of the children decides which prize belongs to which angle, so they must follow the
  // wheel clockwise. Children without a SpinReward are skipped and take up no index.
  for (platform::Transform* child : wheel->transform().children()) {
    if (auto* s = child->gameObject().GetComponent<SpinReward>()) out.push_back(s);
  }
  return out;
}

SpinReward* SpinPanel::SegmentAtPointer() const {
  const std::vector<SpinReward*> segments = Segments();
  if (segments.empty() || wheel == nullptr) return nullptr;
  const int i = reward_rules::SegmentAtPointer(wheel->transform().localEulerZ, static_cast<int>(segments.size()));
  return segments[static_cast<size_t>(i)];
}

// Writes the tuned gems into the segment's own currency record, chosen by its name, so that the
// prize matches the labels set in OnEnable. With level_up_gems = 25 a "Small" record gets 12 and a
// "Large" one 25; other names keep their count.
void SpinPanel::ApplyGemLabels(SpinReward& segment) const {
  if (!segment.reward.isCurrency || segment.reward.currency == nullptr) return;
  Currency& c = *segment.reward.currency;
  const int gems = CurrentRemoteData()->level_up_gems;
  if (c.name.find("Small") != std::string::npos) {
    c.SetCount(gems / 2);
  } else if (c.name.find("Large") != std::string::npos) {
    c.SetCount(gems);
  }
}

void SpinPanel::LabelGemSegments() const {
  std::vector<platform::GameObject*> layouts = spinWheels;
  layouts.insert(layouts.end(), {NoSkinSpin, noBackgrounSpin, bothNullSpin});
  for (platform::GameObject* layout : layouts) {
    if (layout == nullptr) continue;
    for (platform::Transform* child : layout->transform().children()) {
      auto* segment = child->gameObject().GetComponent<SpinReward>();
      if (segment == nullptr || !segment->reward.isCurrency || segment->reward.currency == nullptr) continue;
      ApplyGemLabels(*segment);
      SetText(segment->label, "+" + std::to_string(segment->reward.currency->Count()));
    }
  }
}

void SpinPanel::GiveReward() {
  prefs_table::SpinWheelIndex.Set(
      reward_rules::NextWheelIndex(prefs_table::SpinWheelIndex.Get(), static_cast<int>(spinWheels.size())));
  // The prize is the segment under the pointer at rest, whatever passed it last.
  if (SpinReward* atRest = SegmentAtPointer()) reward = atRest;
  restAngle_ = wheel != nullptr ? wheel->transform().localEulerZ : 0.0f;
  restSegment_ = reward != nullptr ? reward->gameObject().name : std::string();
  OpenRewardPanel();
  CheckSpinsForReward();
  // The next spin turns the next layout (behind the claim panel, at the same angle).
  LoadSpinWheel();
  if (SpinsHeld() == 0 && scene().play != nullptr && scene().play->anyRewardPanelOpen) {
    scene().play->anyRewardPanelOpen = false;
    CloseBtn();
  }
}

void SpinPanel::OpenRewardPanel() {
  if (reward == nullptr || claimRewardPanel == nullptr) {
    platform::Log(reward == nullptr ? "No Reward Set" : "Spin wheel has no claim panel: the prize is not granted");
    SaveProgress();  // the spin is spent
    return;
  }
  // The tuned count must be in the record before the prize is kept in lastPrize_ and handed to the
  // claim panel.
  ApplyGemLabels(*reward);
  lastPrize_ = reward->reward;
  // The claim panel grants the prize when shown and saves the profile (the spin spent with it).
  claimRewardPanel->SetReward(reward->reward);
  // Hiding the panel first makes the next line a real change to shown, even if the panel was left
  // active.
  claimRewardPanel->gameObject().SetActive(false);
  claimRewardPanel->gameObject().SetActive(true);
}

void SpinPanel::EnableClick(bool check) {
  if (spin != nullptr) spin->interactable = check;
  if (close != nullptr) close->interactable = check;
}

// Adds the free spin and ends the cooldown. Deleting the key is what limits the grant to one spin,
// because the next UpdateCooldown then returns early. Saving comes last, so it covers both the new
// count and the deleted key.
void SpinPanel::MakeSpinWheelAvailable() {
  platform::Log("MakeSpinWheelAvailable()");
  if (Currency* spins = Spins()) spins->SetCount(spins->Count() + 1);
  SpinTextUpdate();
  CheckSpinsForReward();
  platform::prefs::DeleteKey(kLastCollectedTime);
  lastCollectedTime.reset();
  SaveProgress();
}

void SpinPanel::CollectSpinWheel() {
  // Stored as ISO-8601 UTC: a change of locale, time zone or daylight saving reads it the same.
  const std::string text = platform::IsoUtcText(platform::Now());
  platform::prefs::SetString(kLastCollectedTime, text);
  readText_ = text;
  // Parsed back from the text rather than kept from the clock, so this session counts from the
  // same value that a later one will read.
  lastCollectedTime = platform::ParseIsoTime(text);
  cooldownOverByUnreadable_ = false;
  SaveProgress();
}

void SpinPanel::ReadLastCollectedTime() {
  if (!platform::prefs::HasKey(kLastCollectedTime)) {
    lastCollectedTime.reset();
    readText_.reset();
    return;
  }
  const std::string text = platform::prefs::GetString(kLastCollectedTime);
  if (readText_ && *readText_ == text) return;  // read already (and logged, if unreadable)
  readText_ = text;
  lastCollectedTime = reward_rules::ReadCollectedTime(text, platform::DeviceDateOrder());
  // An unreadable text is only flagged here; the next UpdateCooldown adds the spin and deletes the
  // key.
  cooldownOverByUnreadable_ = !lastCollectedTime;
  if (!lastCollectedTime) {
    platform::LogWarning("LastCollectedTime '" + text + "' is not a date and time: the spin cooldown counts as over");
  }
}

void SpinPanel::UpdateCooldown() {
  if (!platform::prefs::HasKey(kLastCollectedTime)) {
    SetText(spinTimerText, "SPIN & WIN");
    return;
  }
  // Read again on each update, so a changed spin_wheel_time also applies to a cooldown that is
  // already running.
  availableTime = static_cast<float>(CurrentRemoteData()->spin_wheel_time);
  if (cooldownOverByUnreadable_) {
    // The flag is cleared before the grant, so one unreadable text gives one spin.
    cooldownOverByUnreadable_ = false;
    MakeSpinWheelAvailable();
    return;
  }
  const reward_rules::Cooldown c = reward_rules::CooldownAt(lastCollectedTime, platform::Now(), availableTime);
  if (c.over) {
    char line[80];
    std::snprintf(line, sizeof line, "%g >= %g", c.elapsedHours, static_cast<double>(availableTime));
    platform::Log(line);
    MakeSpinWheelAvailable();
    return;
  }
  // With 24 hours and a spin collected 23.5 hours ago, 1800 seconds remain and the text ends in
  // 00:30:00.
  SetText(spinTimerText, "TIME LEFT: " + reward_rules::TimeLeftText(c.remainingSeconds));
}

std::string SpinPanel::GetSpinTimeLeft() {
  if (!platform::prefs::HasKey(kLastCollectedTime)) return {};
  // The panel may not have been shown yet, so the time is read here as well; a text already read
  // is not parsed twice.
  ReadLastCollectedTime();
  if (!lastCollectedTime) return reward_rules::TimeLeftText(0);
  const auto c = reward_rules::CooldownAt(lastCollectedTime, platform::Now(), CurrentRemoteData()->spin_wheel_time);
  return reward_rules::TimeLeftText(c.remainingSeconds);
}

// The added spin also ends a running cooldown, so that cooldown gives no further spin. The next
// one starts when CollectSpinWheel stamps a finished spin.
void SpinPanel::GiveExtraSpinOn_WatchAdd() {
  if (Currency* spins = Spins()) spins->SetCount(spins->Count() + 1);
  platform::prefs::DeleteKey(kLastCollectedTime);
  lastCollectedTime.reset();
  SpinTextUpdate();
  CheckSpinsForReward();
  SaveProgress();
}

void SpinPanel::CloseBtn() {
  PlaySound(SoundName::PanelClose);
  if (animator != nullptr) animator->SetEnabled(false);
  ScaleAndHide(panel, gameObject(), [this] {
    if (scene().play != nullptr) scene().play->anyRewardPanelOpen = false;
  });
}

void SpinPanel::PanelClose() { gameObject().SetActive(false); }
