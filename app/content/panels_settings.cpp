// The settings panel: the sound, music, notification and colour-symbol switches, rate us, privacy and the way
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
void MakeSwitch(platform::Transform* box, float y, const std::string& button, const std::string& caption, const std::string& icon,
                const std::string& onName, const std::string& offName, GameObject** on, GameObject** off,
                std::function<void()> click) {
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
  // Stores that give owned products back only when asked (Apple's) get a restore button, and
  // the box grows to hold it. Rows are placed down from the box's top edge.
  const bool restore = platform::Purchases().NeedsRestoreButton();
  const float height = restore ? 1665.0f : 1550.0f, top = height * 0.5f;
  GameObject* root = MakeModal(panels, "SettingsPanel", {880, height}, "SETTINGS", &box);
  auto* s = root->AddComponent<SettingPanel>();
  s->panel = &box->transform();
  s->appId = settings.appId;
  s->storePageAddress = settings.storePageAddress;
  s->privacyLink = CurrentSplashSettings().privacyLink;
  s->removeAdPanel = removeAdPanel;
  UiManager* u = &ui;
  platform::Transform* b = &box->transform();
  MakeSwitch(b, top - 300, "SoundBtn", "Sound", std::string(paths::kSoundOn), "soundOn", "soundOf", &s->soundOn, &s->soundOf,
             [s, u] {
               u->PlaySimpleButtonClickSound();
               s->SoundBtn();
             });
  MakeSwitch(b, top - 430, "MusicBtn", "Music", std::string(paths::kMusicOn), "musicOn", "musicOf", &s->musicOn, &s->musicOf,
             [s, u] {
               u->PlaySimpleButtonClickSound();
               s->MusicBtn();
             });
  MakeSwitch(b, top - 560, "NotificationsBtn", "Reminders", std::string(paths::kGear), "notificationsOn", "NotificationsOff",
             &s->notificationsOn, &s->NotificationsOff, [s, u] {
               u->PlaySimpleButtonClickSound();
               s->NotificationsBtn();
             });
  MakeSwitch(b, top - 690, "SymbolsBtn", "Symbols", std::string(paths::kSymbolsIcon), "symbolsOn", "symbolsOff", &s->symbolsOn,
             &s->symbolsOff, [s, u] {
               u->PlaySimpleButtonClickSound();
               s->SymbolsBtn();
             });
  MakeIcon(b, "LanguageBtnIcon", {-300, top - 820}, {96, 96}, std::string(paths::kLanguageIcon), colors::kOnPanel);
  MakeText(b, "LanguageBtnCaption", {-60, top - 820}, {360, 90}, "Language", 46, colors::kOnPanel, true)->alignment =
      platform::TextAlignment::Left;
  platform::Button* language = MakeButton(b, "LanguageBtn", {270, top - 820}, {220, 100}, colors::kBlue, "AUTO", 40, [s, u] {
    u->PlaySimpleButtonClickSound();
    s->LanguageBtn();
  });
  s->languageText = language->gameObject().GetComponentInChildren<platform::Text>(true);
  MakeButton(b, "RateUsBtn", {-200, top - 990}, {360, 120}, colors::kAccent, "RATE US", 44, [s, u] {
    u->PlaySimpleButtonClickSound();
    s->RateUsBtn();
  });
  MakeButton(b, "PrivacyPolicyBtn", {200, top - 990}, {360, 120}, colors::kBlue, "PRIVACY", 44, [s, u] {
    u->PlaySimpleButtonClickSound();
    s->PrivacyPolicyBtn();
  });
  MakeButton(b, "RemoveAdBtn", {0, top - 1140}, {760, 130}, colors::kGreen, "REMOVE ADS", 48, [s, u] {
    u->PlaySimpleButtonClickSound();
    s->OpenRemoveAdPanel();
  });
  // Under REMOVE ADS: the restore button where the store needs one, the personalised-ads question
  // again, then CLOSE.
  float y = top - 1270;
  if (restore) {
    MakeButton(b, "RestorePurchasesBtn", {0, y}, {760, 100}, colors::kBlue, "RESTORE PURCHASES", 40, [u] {
      u->PlaySimpleButtonClickSound();
      if (MyIAPManager* iap = MyIAPManager::Instance) {
        iap->RestorePurchases([](const std::string& said) {
          if (UiManager* shown = UiManager::instance) shown->ShowToast(said);
        });
      }
    });
    y -= 115;
  }
  // The agreement panel sits under this one: this one closes first.
  MakeButton(b, "AdChoicesBtn", {0, y}, {760, 100}, colors::kBlue, "AD CHOICES", 40, [s, u] {
    u->PlaySimpleButtonClickSound();
    s->CloseBtn();
    u->OpenEULA(true);
  });
  MakeButton(b, "CloseBtn", {0, y - 140}, {360, 110}, colors::kPanelLight, "CLOSE", 44, [s] { s->CloseBtn(); });
  return s;
}

}  // namespace content
