#include "presentation/setting_panel.h"

#include <algorithm>
#include <cctype>

#include "board/container_manager.h"
#include "economy/app_constant.h"
#include "flow/screen_flow.h"
#include "platform/browser.h"
#include "platform/catalogue.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "presentation/audio_manager.h"

namespace {

// Exactly one of the two is active afterwards; either may be missing.
void ShowPair(platform::GameObject* on, platform::GameObject* off, bool isOn) {
  if (on != nullptr) on->SetActive(isOn);
  if (off != nullptr) off->SetActive(!isOn);
}

// Swaps a switch: returns whether it was on, and stores the new value at once.
bool Toggle(const IntPref& key, platform::GameObject* on, platform::GameObject* off) {
  // The switch as displayed decides, so a tap flips what the player sees; the preference is
  // consulted only when there is no `on` object.
  const bool wasOn = on != nullptr ? on->activeSelf() : key.Get() == 1;
  ShowPair(on, off, !wasOn);
  key.Set(wasOn ? 0 : 1);
  platform::prefs::Save();
  return wasOn;
}

}  // namespace

void SettingPanel::CheckUIState() {
  ShowPair(soundOn, soundOf, prefs_table::SoundOn.Get() == 1);
  ShowPair(musicOn, musicOf, prefs_table::MusicOn.Get() == 1);
  ShowPair(notificationsOn, NotificationsOff, prefs_table::NotificationsOn.Get() == 1);
  ShowPair(symbolsOn, symbolsOff, prefs_table::SymbolsOn.Get() == 1);
  if (languageText != nullptr) {
    const std::optional<std::string> stored = prefs_table::Language.Get();
    languageText->text = stored ? std::string(platform::catalogue::LanguageName(*stored)) : "AUTO";
  }
}

void SettingPanel::ApplyLanguagePreference() {
  const std::optional<std::string> stored = prefs_table::Language.Get();
  const std::vector<std::string>& shipped = platform::catalogue::Languages();
  const bool known = stored && std::find(shipped.begin(), shipped.end(), *stored) != shipped.end();
  if (stored && !known) platform::LogWarning("Settings: unknown language '" + *stored + "'; the desktop's is used");
  platform::catalogue::UseLanguage(known ? *stored : platform::catalogue::DesktopLanguage());
}

void SettingPanel::LanguageBtn() {
  const std::vector<std::string>& shipped = platform::catalogue::Languages();
  const std::optional<std::string> stored = prefs_table::Language.Get();
  // AUTO -> the first language -> ... -> the last -> AUTO.
  auto at = stored ? std::find(shipped.begin(), shipped.end(), *stored) : shipped.end();
  if (!stored) at = shipped.begin();
  else if (at != shipped.end()) ++at;
  if (at == shipped.end()) prefs_table::Language.Delete();
  else prefs_table::Language.Set(*at);
  platform::prefs::Save();
  ApplyLanguagePreference();
  CheckUIState();
}

void SettingPanel::SoundBtn() {
  const bool wasOn = Toggle(prefs_table::SoundOn, soundOn, soundOf);
  if (AudioManager* audio = scene_.run.audio) audio->MuteSfx(wasOn);
}

void SettingPanel::MusicBtn() {
  const bool wasOn = Toggle(prefs_table::MusicOn, musicOn, musicOf);
  if (AudioManager* audio = scene_.run.audio) audio->MuteMusic(wasOn);
}

void SettingPanel::NotificationsBtn() { Toggle(prefs_table::NotificationsOn, notificationsOn, NotificationsOff); }

void SettingPanel::SymbolsBtn() {
  const bool wasOn = Toggle(prefs_table::SymbolsOn, symbolsOn, symbolsOff);
  if (ContainerManager* cm = scene_.cm) cm->ShowSymbols(!wasOn);
}

std::string SettingPanel::StorePageUrl() const {
  const bool plain = !appId.empty() && std::all_of(appId.begin(), appId.end(),
                                                   [](unsigned char c) { return std::isalnum(c) != 0 || c == '.' || c == '_'; });
  if (!plain) return {};
  return storePageAddress + "?id=" + appId;
}

void SettingPanel::RateUsBtn() {
  const std::string url = StorePageUrl();
  if (url.empty()) {
    platform::LogWarning("Settings: the app id '" + appId + "' is not a store identifier; the store page is not opened");
    return;
  }
  platform::OpenURL(url);
}

void SettingPanel::PrivacyPolicyBtn() { platform::OpenURL(privacyLink); }

void SettingPanel::OpenRemoveAdPanel() {
  ScreenFlow* screens = scene().screens;
  if (!AppConstant::isMainMenu(scene_.inputLock) && screens != nullptr) screens->HomeButton();
  gameObject().SetActive(false);
  if (removeAdPanel != nullptr) {
    if (auto* anim = removeAdPanel->GetComponent<platform::Animator>()) anim->SetEnabled(true);
    removeAdPanel->SetActive(true);
  }
}

void SettingPanel::CloseBtn() {
  PlaySound(SoundName::PanelClose);
  // A running animator could write the frame's scale against the tween below.
  if (auto* anim = gameObject().GetComponent<platform::Animator>()) anim->SetEnabled(false);
  if (panel == nullptr) {
    PanelClose();
    return;
  }
  platform::Transform* frame = panel;
  platform::DOScale(*frame, platform::Vec3(0.1f, 0.1f, 1), 0.25f).OnComplete([this, frame] {
    // The full size is restored before hiding; otherwise the next opening would show the frame at
    // a tenth of its size.
    frame->localScale = {1, 1, 1};
    PanelClose();
  });
}

void SettingPanel::PanelClose() { gameObject().SetActive(false); }
