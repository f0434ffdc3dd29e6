#include "levels/levels_panel.h"

#include <algorithm>
#include <string_view>

#include "economy/app_constant.h"
#include "levels/level_writer_link.h"
#include "levels/set_background.h"
#include "flow/screen_flow.h"
#include "platform/log.h"
#include "presentation/audio_manager.h"
#include "rewards/level_complete_panel.h"

namespace {

// Scrolls `scroll` from the top (1) to `target` with an overshoot, replacing a scroll under way.
void ScrollFromTop(platform::ScrollRect& scroll, platform::Tween& running, float target, float duration) {
  // The old tween goes first, or it would keep writing its own positions over the new scroll.
  // StopMovement then ends any motion left from a drag before the jump to the top.
  running.Kill();
  scroll.StopMovement();
  scroll.SetVerticalNormalizedPosition(1.0f);
  running = platform::DOVerticalNormalizedPos(scroll, target, duration);
  running.SetEase(platform::Ease::OutBack);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// LevelsPanel

void LevelsPanel::OnEnable() {
  if (bg != nullptr && scene_.profile != nullptr) {
    if (auto active = scene_.profile->GetActiveBackGround()) {
      bg->sprite = SetBackground::PicturePath(active->type);
    }
  }
  if (levelsButtonDisplay != nullptr) {
    levelsButtonDisplay->screens = scene_.screens;
    levelsButtonDisplay->writer = scene_.run.writer;
  }
  CloseLevelsButtonDisplay();
  SetSelectorButtons();
}

void LevelsPanel::SetSelectorButtons() {
  const int maxLevelsPlayed = prefs_table::maxLevelsPlayed.Get();
  const int group = CurrentGroup(maxLevelsPlayed);
  platform::Log("selectorIndex " + std::to_string(group));

  // Every level won: the last group is completed too, and no caption names a level past the end.
  const int levelCount = static_cast<int>(level_writer_link::Catalogue(scene_.run.writer).levels.size());
  const bool allDone = levelCount > 0 && maxLevelsPlayed >= levelCount;
  const int count = static_cast<int>(selectorButtons.size());
  for (int i = 0; i < count; ++i) {
    LevelsSelectorButton* button = selectorButtons[static_cast<size_t>(i)];
    if (button == nullptr) continue;
    if (i < group || (allDone && i == group)) {
      button->SetButtons(completedBG, "COMPLETED", true);
    } else if (i == group) {
      button->SetButtons(currentBG, "CURRENT LEVEL " + std::to_string(maxLevelsPlayed + 1), true);
    } else {
      button->SetButtons(lockedBG, "LOCKED", false);
    }
  }

  if (selectorScroller != nullptr && count > 0) {
    const float target = 1.0f - static_cast<float>(group) / static_cast<float>(count);
    ScrollFromTop(*selectorScroller, scroll_, target, kScrollDuration);
  }
}

void LevelsPanel::OpenLevelsButtonDisplay(int minLevel, int maxLevel) {
  if (levelsButtonDisplay == nullptr) return;
  // The range must be set before the grid is shown, since showing it runs OnEnable, which builds
  // the buttons from these two values.
  levelsButtonDisplay->minLevels = minLevel;
  levelsButtonDisplay->maxLevels = maxLevel;
  if (levelSelectorScroll != nullptr) levelSelectorScroll->SetActive(false);
  levelsButtonDisplay->gameObject().SetActive(true);
}

void LevelsPanel::OpenCurrentGroup() {
  if (selectorButtons.empty()) return;
  const int last = static_cast<int>(selectorButtons.size()) - 1;
  const int group = std::clamp(CurrentGroup(prefs_table::maxLevelsPlayed.Get()), 0, last);
  const LevelsSelectorButton* button = selectorButtons[static_cast<size_t>(group)];
  if (button != nullptr) OpenLevelsButtonDisplay(button->minLevels, button->maxLevels);
}

void LevelsPanel::CloseLevelsButtonDisplay() {
  if (levelSelectorScroll != nullptr) levelSelectorScroll->SetActive(true);
  if (levelsButtonDisplay != nullptr) levelsButtonDisplay->gameObject().SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// LevelsSelectorButton

void LevelsSelectorButton::OnEnable() {
  if (levelsCountText != nullptr) {
    // The range 200 to 400 holds indices 200 .. 399 and reads "201 - 400"; only the lower end
    // needs the added one.
    levelsCountText->text = std::to_string(minLevels + 1) + " - " + std::to_string(maxLevels);
  }
  // OnEnable runs again at each showing. Without the flag the listeners would pile up and one tap
  // would run OnClick several times.
  if (buttonCompnent != nullptr && !clickAttached_) {
    clickAttached_ = true;
    buttonCompnent->onClick.AddListener([this] { OnClick(); });
  }
}

void LevelsSelectorButton::SetButtons(const std::string& sprite, const std::string& status, bool interactable) {
  if (bg != nullptr) bg->sprite = sprite;
  if (statusText != nullptr) statusText->text = status;
  if (buttonCompnent != nullptr) buttonCompnent->interactable = interactable;
  if (lockedLook != nullptr) lockedLook->SetActive(!interactable);
}

void LevelsSelectorButton::OnClick() {
  if (levelsPanel != nullptr) levelsPanel->OpenLevelsButtonDisplay(minLevels, maxLevels);
  PlaySound(SoundName::BottomUIBtnClick);
}

// ---------------------------------------------------------------------------------------------
// LevelsButtonDislay

void LevelsButtonDislay::OnEnable() {
  platform::Log("loading buttons");
  StartSpawningButtons();
}

void LevelsButtonDislay::StartSpawningButtons() {
  CancelInvoke("MoveScroller");
  if (content != nullptr) {
    for (platform::Transform* child : content->children()) platform::Destroy(&child->gameObject());
  }
  const int maxLevelsPlayed = prefs_table::maxLevelsPlayed.Get();

  const LevelsData& catalogue = level_writer_link::Catalogue(writer);
  const StarsLevels& stars = level_writer_link::Stars(writer);
  const int levelCount = static_cast<int>(catalogue.levels.size());
  const int starCount = static_cast<int>(stars.stars.size());
  // A range past the catalogue shows the levels that exist; a level without a star record
  // shows no stars.
  const int first = std::max(0, minLevels);
  const int end = std::min(maxLevels, levelCount);
  if (end < maxLevels) {
    platform::LogWarning("Level range " + std::to_string(minLevels) + " - " + std::to_string(maxLevels) +
                         " goes past the catalogue's " + std::to_string(levelCount) + " levels");
  }

  if (content != nullptr && levelButtonTemplate) {
    for (int k = first; k < end; ++k) {
      const LevelContainers& level = catalogue.levels[static_cast<size_t>(k)];
      platform::GameObject* object = platform::Instantiate(levelButtonTemplate, content);
      LevelButtonIndex* button = object != nullptr ? object->GetComponent<LevelButtonIndex>() : nullptr;
      if (button != nullptr) button->screens = screens;
      if (button == nullptr) continue;
      object->name = "Level" + std::to_string(k + 1);  // "tap Level5" in scripts
      const bool locked = k > maxLevelsPlayed;
      const float fill = locked || k >= starCount ? 0.0f : stars.stars[static_cast<size_t>(k)].starsValue;
      button->SetButton(level.levelNumber, fill, locked);
      if (button->currentLook != nullptr) button->currentLook->SetActive(k == maxLevelsPlayed);
      if (button->perfectMark != nullptr) button->perfectMark->SetActive(!locked && level_writer_link::IsPerfect(writer, k));
      // Play order goes by catalogue position: the button starts the level it shows, also when
      // the level's number does not match its position.
      button->levelIndex = k;
    }
  }

  if (minLevels < maxLevelsPlayed && maxLevelsPlayed < maxLevels) {
    Invoke([this] { MoveScroller(); }, kMoveScrollerDelay, "MoveScroller");
  }
}

void LevelsButtonDislay::MoveScroller() {
  const int maxLevelsPlayed = prefs_table::maxLevelsPlayed.Get();
  // For the range 200 to 400 with 250 levels played this is 1 - 50/200 = 0.75, a quarter of the
  // way down from the top.
  const float target = 1.0f - static_cast<float>(maxLevelsPlayed - minLevels) / static_cast<float>(maxLevels - minLevels);
  platform::Log("Move scroller to " + LevelCompletePanel::ShortestText(target));
  if (levelButtonScroller != nullptr) ScrollFromTop(*levelButtonScroller, scroll_, target, kScrollDuration);
}

void LevelsButtonDislay::CloseBtn() {
  PlaySound(SoundName::PanelClose);
  gameObject().SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// LevelButtonIndex

void LevelButtonIndex::OnEnable() {
  if (button != nullptr && !clickAttached_) {
    clickAttached_ = true;
    button->onClick.AddListener([this] { OnPointerClick(); });
  }
}

void LevelButtonIndex::SetButton(int32_t number, float starsFillAmount, bool isLocked) {
  // A first value derived from the caption number. The grid overwrites it with the catalogue
  // position after this call, so that order must be kept.
  levelIndex = number - 1;
  if (levelNumber != nullptr) levelNumber->text = std::to_string(number);
  if (starsfill != nullptr) starsfill->SetFillAmount(starsFillAmount);
  if (button != nullptr) button->interactable = !isLocked;
  if (lockedLook != nullptr) lockedLook->SetActive(isLocked);
}

void LevelButtonIndex::OnPointerClick() {
  // Keeps a locked level from being stored even when the handler is called without a real tap.
  if (button != nullptr && !button->IsInteractable()) return;
  // Stored before the screen flow is called, so the choice is already in place when the level is
  // started.
  prefs_table::currentLevel.Set(levelIndex);
  if (screens != nullptr) screens->ResetLevelSelectedLevel();
  PlaySound(SoundName::BottomUIBtnClick);
}
