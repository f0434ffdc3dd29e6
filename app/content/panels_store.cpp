// The store page of the main menu and the booster purchase prompt of the game screen.
#include <string>

#include "content/booster_content.h"
#include "content/panels.h"
#include "content/ui_kit.h"
#include "levels/ui_manager.h"
#include "rewards/game_store_panel.h"
#include "solver/buy_powerup_gameplay_panel.h"

namespace content {

using platform::GameObject;
using namespace ui_kit;

void BuildStorePanels(const SceneCanvases& canvases, SceneContext& scene) {
  UiManager* u = scene.ui;
  MainMenuPages& menu = *scene.mainMenu;
  platform::Transform* page = canvases.storePage;
  MakeText(page, "Title", {0, 760}, {1000, 140}, "STORE", 110, colors::kText, true);

  // A vertically scrolling list of sections.
  GameObject* view = MakeNode(page, "ShopView", {0, -80}, {1000, 1360});
  view->AddComponent<platform::RectMask2D>();
  MakeImage(&view->transform(), "Back", {0, 0}, {1000, 1360}, platform::Color(0, 0, 0, 0.2f));
  GameObject* content = MakeNode(&view->transform(), "Content", {0, -420}, {1000, 2200});
  auto* scroll = view->AddComponent<platform::ScrollRect>();
  scroll->content = content->GetComponent<platform::RectTransform>();
  menu.shopScroller = scroll;
  const char* sections[] = {"BALL SKINS", "BACKGROUNDS", "BOOSTERS", "GEM PACKS"};
  for (int i = 0; i < 4; ++i) {
    const float y = 880.0f - 520.0f * static_cast<float>(i);
    platform::Image* card = MakeImage(&content->transform(), std::string("Section") + std::to_string(i), {0, y},
                                      {960, 480}, colors::kPanel);
    MakeText(&card->transform(), "Title", {0, 180}, {900, 90}, sections[i], 56, colors::kAccent, true);
  }
  GameObject* storeRoot = MakeNode(page, "GameStorePanel", {0, 0}, {1080, 1920});
  scene.store = storeRoot->AddComponent<GameStorePanel>();

  platform::Button* back = MakeButton(page, "BackToGameplay", {-330, 760}, {360, 110}, colors::kBlue, "< BACK", 46,
                                      [u] { u->BackToGameplayFromPowerup(); });
  menu.backToGameplay = &back->gameObject();
  menu.backToGameplay->SetActive(false);

  // Booster purchase prompt.
  GameObject* box = nullptr;
  GameObject* prompt = MakeModal(canvases.panels, "BuyPowerupGameplayPanel", {900, 1000}, "GET BOOSTER", &box);
  scene.boosterPrompt = prompt->AddComponent<BuyPowerupGameplayPanel>();
  MakeText(&box->transform(), "Name", {0, 250}, {800, 90}, "", 56, colors::kOnPanel, true);
  MakeText(&box->transform(), "Count", {0, 140}, {800, 80}, "", 48, colors::kOnPanelMuted);
  MakeButton(&box->transform(), "BuyFromGems", {0, -60}, {520, 140}, colors::kGreen, "BUY", 56,
             [u] { u->buyPowerupGameplayPanel()->BuyFromGems(); });
  MakeButton(&box->transform(), "ShopButton", {0, -230}, {520, 120}, colors::kBlue, "STORE", 50,
             [u] { u->buyPowerupGameplayPanel()->OpenShop(); });
  MakeButton(&box->transform(), "CloseBtn", {0, -390}, {360, 110}, colors::kPanelLight, "CLOSE", 44, [u] {
    u->PlayClosePanelSound();
    u->CloseBuyPowerGameplayPanel();
  });
  DressBuyPowerupPrompt(*scene.boosterPrompt, *box, *scene.gameScreen);
}

}  // namespace content
