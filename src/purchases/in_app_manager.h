#pragma once
// What one purchasable item grants, granted when its store button's purchase completes; the
// offer panels, the remove-ads pop-up and the VIP membership.
#include <optional>

#include "flow/scene_context.h"
#include "platform/purchases.h"
#include "platform/scene.h"
#include "platform/tasks.h"
#include "platform/ui.h"

class InAppManager : public platform::Component {
 public:
  bool isAd = false;
  bool isGem = false;
  bool isHint = false;
  bool isUndo = false;
  bool isSkipLevel = false;
  bool isExtraTube = false;
  bool isSpecialOffersPanel = false;
  // The item unlocks every skin and background for good (bought, or restored as owned).
  bool isUnlockEverything = false;
  int hint = 0;
  int addTube = 0;
  int undo = 0;
  int skipLevel = 0;
  int gems = 0;
  // The scene it grants in: its wallet, HUD and screens, and the run's ad and purchase managers
  // (handed over when the scene is built).
  SceneContext scene;

  void Start() override;
  void PurchaseSucessfull();
  void Restore();
  // The offer animation, `t` seconds between its steps.
  platform::Task OfferAnimation(float t);
};

// The three offer panels fill their holders and labels from the tuning values when they start.
struct OfferLabels {
  platform::Text* gems = nullptr;
  platform::Text* hint = nullptr;
  platform::Text* undo = nullptr;
  platform::Text* skip = nullptr;
  platform::Text* addTube = nullptr;
};
struct OfferContents {
  int gems = 0, hint = 0, undo = 0, skip = 0, addTube = 0;
};
// Copies `contents` into `holder` and writes each amount into its label, with `prefix`.
void FillOffer(InAppManager* holder, const OfferLabels& labels, const OfferContents& contents, const char* prefix = "");
OfferContents SpecialOfferContents();
OfferContents JumboOfferContents();
OfferContents MegaOfferContents();

class SpecialOfferPanel : public platform::Component {
 public:
  InAppManager* specialOffer = nullptr;
  platform::Text *specialGems = nullptr, *specialHint = nullptr, *specialUndo = nullptr, *specialSkip = nullptr,
                 *specialAddTube = nullptr;
  void Start() override;
};
class JumboOfferPanel : public platform::Component {
 public:
  InAppManager* jumboOffer = nullptr;
  platform::Text *jumboGems = nullptr, *jumboHint = nullptr, *jumboUndo = nullptr, *jumboSkip = nullptr, *jumboAddTube = nullptr;
  void Start() override;
};
class MegaOfferPanel : public platform::Component {
 public:
  InAppManager* megaOffer = nullptr;
  platform::Text *megaGems = nullptr, *megaHint = nullptr, *megaUndo = nullptr, *megaSkip = nullptr, *megaAddTube = nullptr;
  void Start() override;
};

class RemoveAdPanel : public platform::Component {
 public:
  platform::GameObject* panel = nullptr;
  platform::GameObject* spiral = nullptr;
  void CloseBtn();
  void SpiralRotation();
};

class VIPMembershipPanel : public platform::Component {
 public:
  platform::Button* purchaseBtn = nullptr;
  std::shared_ptr<platform::AsyncOperation> asyncScene;
  SceneContext scene;  // its wallet and screens, and the run's purchase manager (set when built)

  void SubscribeSucess();
  void SubscribeRestore();
  void Unsubscribe();
};
