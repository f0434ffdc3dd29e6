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
#include "rewards/chest_panel.h"
#include "rewards/gift_box_panel.h"
#include "rewards/spin_panel.h"

namespace content {

using platform::GameObject;
using namespace ui_kit;

namespace {

// A reward panel that clears the reward-panel mark when it closes.
GameObject* MakeRewardModal(platform::Transform* parent, const std::string& name, const std::string& title,
                            const std::string& message, UiManager* u, GameObject** frame) {
  GameObject* box = nullptr;
  GameObject* panel = MakeModal(parent, name, {900, 1100}, title, &box);
  MakeText(&box->transform(), "Message", {0, 120}, {800, 300}, message, 46, colors::kOnPanel);
  MakeButton(&box->transform(), "CloseBtn", {0, -420}, {360, 110}, colors::kPanelLight, "CLOSE", 44, [u, panel] {
    u->PlayClosePanelSound();
    u->ClosePanel(panel);
    if (GameManager::GM != nullptr) GameManager::GM->anyRewardPanelOpen = false;
  });
  if (frame != nullptr) *frame = box;
  return panel;
}

}  // namespace

void BuildRewardPanels(const SceneCanvases& canvases, UiManager& ui) {
  UiManager* u = &ui;
  ui.spinPanel = BuildSpinPanel(canvases);
  ui.chestBonusPanel = BuildChestPanel(canvases);
  GameObject* frame = nullptr;
  ui.giftBoxPanel = MakeRewardModal(canvases.panels, "GiftBoxPanel", "GIFT BOX", "Fill the box by completing levels.", u,
                                    &frame)
                        ->AddComponent<GiftBoxPanel>();
  ui.giftBoxPanel->panel = frame;

  // The HUD chest lives in the world, beside the view (the camera controller places it).
  GameObject* chest = platform::CreateGameObject("ChestForAnimation", canvases.camera);
  auto* chestSprite = chest->AddComponent<platform::SpriteRenderer>();
  chestSprite->sprite = scene_art::kChest;
  chestSprite->color = platform::Color(1, 1, 1, 1);
  chestSprite->size = {1.1f, 0.9f};
  chestSprite->sortingOrder = 20;
  auto* anim = chest->AddComponent<ChestForAnimation>();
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
  ui.chestForAnimation = anim;
}

}  // namespace content
