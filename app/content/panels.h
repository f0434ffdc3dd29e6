#pragma once
// Builders of the game scene's interface, one file per panel group, so that a group can be
// rebuilt or extended without touching the others. Each builder makes its objects under the
// given canvas, puts the panel components on them and registers each in the scene context
// (whose ui, gm and lm are set before the builders run).
#include <functional>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

struct SceneContext;
class ChestPanel;
class SpinPanel;

namespace content {

class ScreenShapeLayout;

// The scene's canvases, bottom first.
struct SceneCanvases {
  ScreenShapeLayout* shape = nullptr;     // hooks that lay the builders' objects out for the screen's shape
  platform::Transform* camera = nullptr;  // world objects that follow the view
  platform::Transform* hud = nullptr;     // game screen and HUD (over the board)
  platform::Transform* menu = nullptr;    // main menu pages and bottom bar
  platform::Transform* panels = nullptr;  // panels over both
  platform::Transform* top = nullptr;     // toasts, flying rewards, alerts
  // Filled by the builders for the ones that follow.
  platform::Transform* storePage = nullptr;  // the store page of the page strip (main menu)
  platform::GameObject* tutorial = nullptr;  // the tutorial's object (misc panels)
  // The top of what stands at the bottom of the game screen now, for a screen of this size
  // (canvas units): the board keeps above it (board_layout::BoardArea). Set by BuildGameplay.
  std::function<float(platform::Vec2 screen)> boardBottom;
};

// panels_main_menu.cpp: page strip (home, levels entry, store page frame), bottom bar, gems bar,
// the main menu's chest / spin / gift-box buttons, stats.
void BuildMainMenu(SceneCanvases& canvases, SceneContext& scene);
// panels_gameplay.cpp: level caption, moves, booster buttons with count badges, gems bar, pause
// button and pause panel, stuck-help alerts, the booster shop panel of the game screen.
void BuildGameplay(SceneCanvases& canvases, SceneContext& scene);
// panels_booster_shop.cpp: the game screen's booster shop panel (boosters for gems, the store).
void BuildBoosterShopPanel(const SceneCanvases& canvases, SceneContext& scene);
// panels_rewards.cpp: spin, chest, gift-box panels and the HUD chest animation.
void BuildRewardPanels(const SceneCanvases& canvases, SceneContext& scene);
// panels_spin.cpp: the spin wheel panel with its layouts. panels_chest.cpp: the chest panel.
SpinPanel* BuildSpinPanel(const SceneCanvases& canvases);
ChestPanel* BuildChestPanel(const SceneCanvases& canvases);
// The watch-ad button of the chest and the wheel: a rewarded-video button (panels_chest.cpp).
platform::Button* MakeVideoRewardButton(platform::Transform* parent, platform::Vec2 pos, const std::string& caption);
// panels_store.cpp: the store page content and the booster purchase prompt.
void BuildStorePanels(const SceneCanvases& canvases, SceneContext& scene);
// panels_level_complete.cpp: the level-complete panel and the end-of-catalogue screen.
void BuildLevelCompletePanels(const SceneCanvases& canvases, SceneContext& scene);
// panels_levels.cpp: the level selection panel.
void BuildLevelsPanel(const SceneCanvases& canvases, SceneContext& scene);
// panels_misc.cpp: settings, statistics, user agreement, remove-ads and offer panels, toast.
void BuildMiscPanels(SceneCanvases& canvases, SceneContext& scene);

}  // namespace content
