#pragma once
// The settings panel: sound, music, notification and colour-symbol switches (stored at once and
// applied at once), rating the game in the store, the privacy policy, and the way to the
// remove-ads offer.
#include <string>

#include "flow/scene_panel.h"
#include "platform/ui.h"

class SettingPanel : public ScenePanel {
 public:
  platform::GameObject* soundOn = nullptr;
  platform::GameObject* soundOf = nullptr;
  platform::GameObject* musicOn = nullptr;
  platform::GameObject* musicOf = nullptr;
  platform::GameObject* notificationsOn = nullptr;
  platform::GameObject* NotificationsOff = nullptr;
  platform::GameObject* symbolsOn = nullptr;
  platform::GameObject* symbolsOff = nullptr;
  platform::Text* languageText = nullptr;  // the language button's caption
  platform::Transform* panel = nullptr;    // the frame scaled down on closing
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
  // Colour symbols on the balls: stored, and the board on screen shows or drops them at once.
  void SymbolsBtn();
  // The captions' language: the desktop's ("AUTO"), then each shipped language in turn; stored,
  // and every caption on screen changes at once.
  void LanguageBtn();
  // Makes the stored language current, or the desktop's when none is stored (at start).
  static void ApplyLanguagePreference();
  void RateUsBtn();
  void PrivacyPolicyBtn();
  void OpenRemoveAdPanel();
  void CloseBtn();
  void PanelClose();

  // The product page address; empty when the app id is not a plain identifier.
  std::string StorePageUrl() const;
};
