// The level-complete panel and the screen shown once every level is done.
#include <string>

#include "content/panels.h"
#include "content/ui_kit.h"
#include "levels/level_manager.h"
#include "levels/ui_manager.h"
#include "rewards/level_complete_panel.h"

namespace content {

using platform::GameObject;
using namespace ui_kit;

void BuildLevelCompletePanels(const SceneCanvases& canvases, UiManager& ui, LevelManager& lm) {
  LevelManager* l = &lm;
  GameObject* box = nullptr;
  GameObject* panelObj = MakeModal(canvases.panels, "LevelCompletePanel", {920, 1200}, "LEVEL COMPLETE!", &box);
  auto* panel = panelObj->AddComponent<LevelCompletePanel>();
  MakeText(&box->transform(), "Message", {0, 200}, {800, 120}, "Every tube holds one colour.", 46, colors::kText);
  panel->CollectBtn = MakeButton(&box->transform(), "CollectBtn", {0, -330}, {560, 170}, colors::kGreen, "CONTINUE", 64,
                                 [panel] {
                                   panel->ClaimBtnClick(0);
                                   panel->LevelDone();
                                 });
  ui.levelCompletePanel = panel;
  lm.levelCompletepanel = panelObj;

  GameObject* doneBox = nullptr;
  GameObject* done = MakeModal(canvases.panels, "AllLevelsDonePanel", {920, 900}, "ALL LEVELS DONE", &doneBox);
  MakeText(&doneBox->transform(), "Message", {0, 120}, {820, 220}, "You have finished every level!", 54, colors::kText,
           true);
  MakeButton(&doneBox->transform(), "ReplayBtn", {0, -220}, {640, 170}, colors::kGreen, "PLAY FROM LEVEL 1", 56,
             [l] { l->ReplayFromFirstLevel(); });
  lm.allLevelsDonePanel = done;
}

}  // namespace content
