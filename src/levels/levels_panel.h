#pragma once
// The level selection: a list of level groups, then a grid of the levels of one group. Choosing
// an unlocked level stores it as the level to play and reloads the game scene.
#include <cstdint>
#include <string>
#include <vector>

#include "flow/scene_panel.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

class LevelsButtonDislay;
class ScreenFlow;
class LevelsSelectorButton;

// The first screen: one button per group of levels, marked completed, current or locked.
class LevelsPanel : public ScenePanel {
 public:
  // The group status counts groups of this many levels, whatever the buttons' ranges say.
  static constexpr int kLevelsPerGroup = 200;
  static constexpr float kScrollDuration = 0.5f;

  platform::Image* bg = nullptr;                        // the panel's background picture
  platform::GameObject* levelSelectorScroll = nullptr;  // the group list
  platform::ScrollRect* selectorScroller = nullptr;     // scrolls the group list vertically
  LevelsButtonDislay* levelsButtonDisplay = nullptr;    // the level grid screen
  // Backgrounds of a completed, current and locked group button (picture paths).
  std::string completedBG;
  std::string currentBG;
  std::string lockedBG;
  std::vector<LevelsSelectorButton*> selectorButtons;  // first group first

  // When shown: the active background, the group list (grid hidden), the group statuses.
  void OnEnable() override;

  // Statuses from "maxLevelsPlayed": groups before the current one completed, the current one
  // "CURRENT LEVEL <maxLevelsPlayed + 1>", later ones locked; scrolls the current group into view.
  void SetSelectorButtons();
  // The grid of the group holding the frontier (the last group past the catalogue's end): where
  // the level selection opens, one tap from the group list.
  void OpenCurrentGroup();
  // The grid of levels minLevel .. maxLevel - 1 in place of the group list.
  void OpenLevelsButtonDisplay(int minLevel, int maxLevel);
  // The group list in place of the grid.
  void CloseLevelsButtonDisplay();

  // The group that holds the level index `maxLevelsPlayed`.
  static int CurrentGroup(int maxLevelsPlayed) { return maxLevelsPlayed / kLevelsPerGroup; }

 private:
  platform::Tween scroll_;
};

// One group of levels: indices minLevels .. maxLevels - 1.
class LevelsSelectorButton : public platform::Component {
 public:
  int32_t minLevels = 0;
  int32_t maxLevels = 0;
  platform::Text* levelsCountText = nullptr;  // "<minLevels + 1> - <maxLevels>"
  platform::Image* bg = nullptr;
  platform::Text* statusText = nullptr;
  platform::Button* buttonCompnent = nullptr;
  LevelsPanel* levelsPanel = nullptr;
  // Shown while the group is locked (optional scene dressing).
  platform::GameObject* lockedLook = nullptr;

  // When shown: the range caption, and the tap handler (attached once).
  void OnEnable() override;
  void SetButtons(const std::string& sprite, const std::string& status, bool interactable);
  // Opens the group's grid.
  void OnClick();

 private:
  bool clickAttached_ = false;
};

// The second screen: a scrolling grid with one button per level of a group.
class LevelsButtonDislay : public platform::Component {
 public:
  static constexpr float kMoveScrollerDelay = 0.4f;
  static constexpr float kScrollDuration = 0.5f;

  int32_t minLevels = 0;
  int32_t maxLevels = 250;
  platform::ScrollRect* levelButtonScroller = nullptr;
  platform::Transform* content = nullptr;  // parent of the level buttons
  platform::Template levelButtonTemplate;  // its root carries a LevelButtonIndex
  ScreenFlow* screens = nullptr;           // handed on to each level button (from the panel)
  const LevelWriter* writer = nullptr;     // the run's catalogue and star records (from the panel)

  // When shown: "loading buttons", then the buttons of the range.
  void OnEnable() override;
  // Replaces the buttons under `content` with one per level of the range; levels past
  // "maxLevelsPlayed" are locked with no star fill. Scrolls to the frontier when it lies inside.
  void StartSpawningButtons();
  // Scrolls the grid so that the level "maxLevelsPlayed" comes into view.
  void MoveScroller();
  // The grid's close button: "PanelClose" and the grid hidden.
  void CloseBtn();

 private:
  platform::Tween scroll_;
};

// One level of the grid.
class LevelButtonIndex : public platform::Component {
 public:
  platform::Text* levelNumber = nullptr;
  platform::Image* starsfill = nullptr;  // filled from 0 to 1 by the level's star value
  platform::Button* button = nullptr;
  // Shown while the level is locked (optional scene dressing).
  platform::GameObject* lockedLook = nullptr;
  // Shown on the player's frontier level, "maxLevelsPlayed" (optional scene dressing).
  platform::GameObject* currentLook = nullptr;
  // Shown on a level won in the least possible moves (optional scene dressing).
  platform::GameObject* perfectMark = nullptr;
  int32_t levelIndex = 0;         // the catalogue index this button starts
  ScreenFlow* screens = nullptr;  // starts the chosen level

  // When shown: the tap handler (attached once).
  void OnEnable() override;
  // levelIndex = number - 1; the caption shows `number`; the star fill; reacts only when unlocked.
  void SetButton(int32_t number, float starsFillAmount, bool isLocked);
  // Stores levelIndex as "currentLevel" and starts it through the screen manager.
  void OnPointerClick();

 private:
  bool clickAttached_ = false;
};
