// The level selection panel.
#include "content/panels.h"
#include "content/ui_kit.h"
#include "levels/levels_panel.h"
#include "levels/ui_manager.h"

namespace content {

using platform::GameObject;
using namespace ui_kit;

void BuildLevelsPanel(const SceneCanvases& canvases, UiManager& ui) {
  UiManager* u = &ui;
  platform::Image* root = MakeImage(canvases.panels, "LevelsPanel", {0, 0}, {1080, 1920}, colors::kPanel);
  auto* panel = root->gameObject().AddComponent<LevelsPanel>();
  panel->bg = root;
  MakeText(&root->transform(), "Title", {0, 800}, {1000, 140}, "SELECT LEVEL", 90, colors::kText, true);
  GameObject* list = MakeNode(&root->transform(), "LevelSelectorScroll", {0, -40}, {1000, 1400});
  panel->levelSelectorScroll = list;
  MakeButton(&root->transform(), "CloseBtn", {0, -840}, {360, 120}, colors::kPanelLight, "BACK", 48,
             [u] { u->CoseLevelsPanel(); });
  ui.levelsPanel = panel;
  root->gameObject().SetActive(false);
}

}  // namespace content
