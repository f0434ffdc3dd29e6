// The booster shop panel of the game screen: the four boosters with their stock and a gem price
// each, bought one at a time without leaving the level, and the way to the store for more.
#include <string>

#include "content/art_paths.h"
#include "content/panels.h"
#include "content/scene_art.h"
#include "content/scene_components.h"
#include "content/ui_kit.h"
#include "economy/player_info.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "presentation/crediting.h"
#include "rewards/game_store_panel.h"

namespace content {

using platform::GameObject;
using namespace ui_kit;

void BuildBoosterShopPanel(const SceneCanvases& canvases, SceneContext& scene) {
  UiManager* u = scene.ui;
  GameManager* g = scene.gm;
  GameObject* box = nullptr;
  GameObject* shop = MakeModal(canvases.panels, "GameplayPowerupPanel", {900, 1160}, "BOOSTERS", &box);
  platform::Transform* b = &box->transform();
  struct Row {
    BoostersType type;
    const char* name;
    const char* caption;
    std::string_view icon;
  };
  const Row rows[] = {{BoostersType::undo, "Undo", "UNDO", paths::kBoosterUndo},
                      {BoostersType::hint, "Hint", "HINT", paths::kBoosterHint},
                      {BoostersType::addTube, "AddTube", "EXTRA TUBE", paths::kBoosterAddTube},
                      {BoostersType::skipelevel, "Skip", "SKIP LEVEL", paths::kBoosterSkip}};
  for (int i = 0; i < 4; ++i) {
    const Row& row = rows[i];
    const float y = 330.0f - 140.0f * static_cast<float>(i);
    MakeIcon(b, std::string(row.name) + "Icon", {-350, y}, {96, 96}, std::string(row.icon));
    platform::Text* name =
        MakeText(b, std::string(row.name) + "Name", {-120, y + 22}, {300, 56}, row.caption, 40, colors::kOnPanel, true);
    name->alignment = platform::TextAlignment::Left;
    platform::Text* stock =
        MakeText(b, std::string(row.name) + "Stock", {-120, y - 28}, {300, 46}, "", 34, colors::kOnPanelMuted);
    stock->alignment = platform::TextAlignment::Left;
    const BoostersType type = row.type;
    platform::Button* buy =
        MakeButton(b, std::string(row.name) + "BuyBtn", {250, y}, {260, 110}, colors::kGreen, "", 0, [u, g, type] {
          u->PlaySimpleButtonClickSound();
          GameStorePanel::AddBoosterFromGems(g->scene(), type, 1, true);
        });
    MakeIcon(&buy->transform(), "Gem", {-70, 0}, {56, 56}, scene_art::kGem);
    platform::Text* price = MakeText(&buy->transform(), "Price", {40, 0}, {150, 90}, "", 48, CaptionOn(colors::kGreen), true);
    // Stock, price and whether the gems cover it, as they stand now.
    buy->gameObject().AddComponent<FrameHook>()->onUpdate = [g, type, stock, price, buy] {
      const Booster* booster = g->playerInfo.economy.GetBooster(type);
      const std::string have = "YOU HAVE " + std::to_string(booster != nullptr ? booster->Count() : 0);
      if (stock->text != have) stock->text = have;
      const int cost = crediting::BoosterPrice(type);
      const std::string text = std::to_string(cost);
      if (price->text != text) price->text = text;
      buy->interactable = crediting::Gems(&g->wallet) >= cost;
    };
  }
  MakeButton(b, "StoreBtn", {0, -300}, {520, 130}, colors::kBlue, "OPEN STORE", 50, [u, g] {
    g->CloseShopPanel();
    u->OpenShopPowerUpsFromGameplay(UiManager::kStorePagePos);
  });
  MakeButton(b, "CloseBtn", {0, -450}, {360, 110}, colors::kPanelLight, "CLOSE", 44, [u, g] {
    u->PlayClosePanelSound();
    g->CloseShopPanel();
  });
  scene.gameScreen->gameplayPowerupPanel = shop;
}

}  // namespace content
