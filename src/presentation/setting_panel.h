#pragma once
// The settings panel: sound, music and notification switches (stored at once and applied at
// once), rating the game in the store, the privacy policy, and the way to the remove-ads offer.
#include <string>

#include "levels/scene_panel.h"

class SettingPanel : public ScenePanel {
 public:
  platform::GameObject* soundOn = nullptr;
  platform::GameObject* soundOf = nullptr;
  platform::GameObject* musicOn = nullptr;
  platform::GameObject* musicOf = nullptr;
  platform::GameObject* notificationsOn = nullptr;
  platform::GameObject* NotificationsOff = nullptr;
  platform::Transform* panel = nullptr;  // the frame scaled down on closing
  platform::GameObject* removeAdPanel = nullptr;

  // Settings: the store's product page (the app id goes in its "id" query value) and the
  // privacy policy page.
  std::string storePageAddress = "https://play.google.com/store/apps/details";
  std::string appId;
  std::string privacyLink;

  void OnEnable() override { CheckUIState(); }

  void CheckUIState();
  void SoundBtn();
  void MusicBtn();
  void NotificationsBtn();
  void RateUsBtn();
  void PrivacyPolicyBtn();
  void OpenRemoveAdPanel();
  void CloseBtn();
  void PanelClose();

  // The product page address; empty when the app id is not a plain identifier.
  std::string StorePageUrl() const;
};
