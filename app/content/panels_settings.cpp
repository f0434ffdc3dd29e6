// The settings panel: the sound, music and notification switches, rate us, privacy and the way
// to the remove-ads offer.
#include "content/panels_settings.h"

#include "content/art_paths.h"
#include "content/panels_splash.h"
#include "content/ui_kit.h"
#include "levels/ui_manager.h"
#include "platform/purchases.h"
#include "purchases/my_iap_manager.h"
#include "presentation/setting_panel.h"

namespace content {

using platform::GameObject;
using namespace ui_kit;

namespace {

// One switch row: an icon, a caption, and a button showing the on or the off indicator.
void MakeSwitch(platform::Transform* box, float y, const std::string& button, const std::string& caption,
                const std::string& icon, const std::string& onName, const std::string& offName, GameObject** on,
                GameObject** off, std::function<void()> click) {
  MakeIcon(box, button + "Icon", {-300, y}, {96, 96}, icon, colors::kOnPanel);
  MakeText(box, button + "Caption", {-60, y}, {360, 90}, caption, 46, colors::kOnPanel, true)->alignment =
      platform::TextAlignment::Left;
  platform::Button* b = MakeButton(box, button, {270, y}, {220, 100}, colors::kWhite, "", 40, std::move(click));
  b->gameObject().GetComponent<platform::Image>()->color = platform::Color(0, 0, 0, 0);
  *on = &MakeButton(&b->transform(), onName, {0, 0}, {220, 100}, colors::kGreen, "ON", 46, {})->gameObject();
  *off = &MakeButton(&b->transform(), offName, {0, 0}, {220, 100}, colors::kPanelLight, "OFF", 46, {})->gameObject();
  // The indicators only show the state: the row's button takes the tap.
  for (GameObject* o : {*on, *off}) o->GetComponent<platform::Button>()->SetEnabled(false);
}

}  // namespace

SettingPanel* BuildSettingsPanel(platform::Transform* panels, UiManager& ui, GameObject* removeAdPanel,
                                 const SettingsPanelSettings& settings) {
  GameObject* box = nullptr;
  GameObject* root = MakeModal(panels, "SettingsPanel", {880, 1320}, "SETTINGS", &box);
  auto* s = root->AddComponent<SettingPanel>();
  s->panel = &box->transform();
  s->appId = settings.appId;
  s->storePageAddress = settings.storePageAddress;
  s->privacyLink = CurrentSplashSettings().privacyLink;
  s->removeAdPanel = removeAdPanel;
  UiManager* u = &ui;
  platform::Transform* b = &box->transform();
  MakeSwitch(b, 360, "SoundBtn", "Sound", std::string(paths::kSoundOn), "soundOn", "soundOf", &s->soundOn, &s->soundOf,
             [s, u] {
               u->PlaySimpleButtonClickSound();
               s->SoundBtn();
             });
  MakeSwitch(b, 220, "MusicBtn", "Music", std::string(paths::kMusicOn), "musicOn", "musicOf", &s->musicOn, &s->musicOf,
             [s, u] {
               u->PlaySimpleButtonClickSound();
               s->MusicBtn();
             });
  MakeSwitch(b, 80, "NotificationsBtn", "Reminders", std::string(paths::kGear), "notificationsOn", "NotificationsOff",
             &s->notificationsOn, &s->NotificationsOff, [s, u] {
               u->PlaySimpleButtonClickSound();
               s->NotificationsBtn();
             });
  MakeButton(b, "RateUsBtn", {-200, -90}, {360, 120}, colors::kAccent, "RATE US", 44, [s, u] {
    u->PlaySimpleButtonClickSound();
    s->RateUsBtn();
  });
  MakeButton(b, "PrivacyPolicyBtn", {200, -90}, {360, 120}, colors::kBlue, "PRIVACY", 44, [s, u] {
    u->PlaySimpleButtonClickSound();
    s->PrivacyPolicyBtn();
  });
  MakeButton(b, "RemoveAdBtn", {0, -250}, {760, 130}, colors::kGreen, "REMOVE ADS", 48, [s, u] {
    u->PlaySimpleButtonClickSound();
    s->OpenRemoveAdPanel();
  });
  // Stores that give owned products back only when asked (Apple's) get a restore button.
  if (platform::Purchases().NeedsRestoreButton()) {
    MakeButton(b, "RestorePurchasesBtn", {0, -385}, {760, 100}, colors::kBlue, "RESTORE PURCHASES", 40, [u] {
      u->PlaySimpleButtonClickSound();
      if (MyIAPManager* iap = MyIAPManager::Instance) {
        iap->RestorePurchases([](const std::string& said) {
          if (UiManager* ui = UiManager::instance) ui->ShowToast(said);
        });
      }
    });
  }
  MakeButton(b, "CloseBtn", {0, -520}, {360, 110}, colors::kPanelLight, "CLOSE", 44, [s] { s->CloseBtn(); });
  return s;
}

}  // namespace content
