#pragma once
// Purchase pieces of the scene: a store button with its purchase holder, the remove-ads pop-up,
// the offer pop-ups, the VIP membership panel and the simulated store's confirmation card.
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class InAppManager;
class IAPButtonDemo;
class MainMenuPages;
class NoticePanels;
class UiManager;

namespace content {

// A purchase holder on `holderObject` and a BUY button ("BuyBtn", showing the store price) under
// `parent`, selling `productId`; a completed purchase grants through the holder, a restore
// restores it. Returns the holder; the button is put in `button` when given.
InAppManager* AddPurchase(platform::GameObject& holderObject, platform::Transform* parent, const std::string& productId,
                          platform::Vec2 pos, platform::Vec2 size, IAPButtonDemo** button = nullptr);

// The remove-ads pop-up (its BUY button among the screen's remove-ads buttons), the three offer
// pop-ups and the VIP membership panel, under the panels canvas.
void BuildPurchasePanels(platform::Transform* panels, UiManager& ui, NoticePanels& notices, MainMenuPages& menu);

// The confirmation card of the simulated store, on the top canvas; installed for this scene.
void BuildPurchaseCard(platform::Transform* top);

}  // namespace content
