#pragma once
// The chest panel: nine closed chests over nine gem prizes, a hide-and-gather reveal, and one
// chest opened per key. The prize of an opened chest is drawn from those not yet won in this
// showing, whichever chest was tapped.
#include <optional>
#include <string>
#include <vector>

#include "economy/economy.h"
#include "platform/scene.h"
#include "rewards/scene_panel.h"
#include "platform/tween.h"
#include "platform/ui.h"

class ClaimRewardpanel;

class ChestPanel : public ScenePanel {
 public:
  static constexpr float kOpenDelay = 1.2f;  // from the tap to the prize

  std::string activekey = "UI/KeyActive";      // picture of a held key
  std::string deActivekey = "UI/KeyInactive";  // picture of a key not held

  std::vector<RewardData> chestRewards;         // the prizes still available in this showing
  std::vector<platform::Button*> chestbuttons;  // child 0 closed picture, child 1 open picture
  std::vector<platform::Text*> gemsCountTexts;  // one per chest position
  std::vector<platform::Image*> chesskeyesObj;  // key icons
  platform::Button* claimBtn = nullptr;         // shown while keys are held
  platform::GameObject* watchAdBtn = nullptr;   // shown when no key is held
  platform::Button* closeBtn = nullptr;
  platform::GameObject* panel = nullptr;  // the frame, scaled when closing
  platform::Animator* animator = nullptr;
  ClaimRewardpanel* claimRewardPanel = nullptr;  // the panel's animation; each chest's "Open" plays on its own
  bool isChestOpening = false;

  void OnEnable() override;  // the panel is shown
  void OnDisable() override;

  void SetChestRewards();
  void UpdateKeysUI();
  void ResetChestboxes();
  void InitAnimation();
  // The tapped chest is passed in.
  void ChessClick(platform::Button* chest);
  void OpenChessReward();
  void CloseBtn();
  void PanelClose();

  // The prizes won in this showing, in order (for the runner and tests).
  const std::vector<RewardData>& won() const { return won_; }
  // The reveal has ended and chests can be tapped.
  bool revealed() const { return revealed_; }

 private:
  Currency* Keys() const;
  int KeysHeld() const;
  std::vector<platform::Vec3> homes_;  // recorded chest positions
  std::vector<RewardData> won_;
  bool revealed_ = false;
  bool closing_ = false;
  bool grantHere_ = false;  // the scene is going: grant without the claim panel
};
