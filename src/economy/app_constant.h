#pragma once
// The preference keys of the game, with their types and defaults on read, and the two views
// of the game scene's input lock that gate taps on tubes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/input_lock.h"
#include "platform/prefs.h"

struct AppConstant {
  // Key names (the stored text; `showCurrentLevel` is stored without its second t).
  static constexpr const char* currentLevel = "currentLevel";
  static constexpr const char* maxLevelsPlayed = "maxLevelsPlayed";
  static constexpr const char* showCurrentLevel = "showCurrenLevel";
  static constexpr const char* SpinWheelIndex = "SpinWheelIndex";
  static constexpr const char* RewardBoxProgress = "RewardBoxProgress";
  static constexpr const char* InAppPanelPopUp = "InAppPanelPopUp";
  static constexpr const char* RemoveAd = "RemoveAd";
  static constexpr const char* IsTutorialOn = "IsTutorialOn";
  static constexpr const char* SoundOn = "SoundOn";
  static constexpr const char* MusicOn = "MusicOn";
  static constexpr const char* NotificationsOn = "NotificationsOn";
  static constexpr const char* EulaAccepted = "EulaAccepted";
  static constexpr const char* AdTimer = "AdTimer";
  static constexpr const char* IsSubscribed = "IsSubscribed";
  static constexpr const char* npa = "npa";
  static constexpr const char* SymbolsOn = "SymbolsOn";
  static constexpr const char* Language = "Language";

  // A menu or overlay covers the board of the scene whose tap lock is `lock`: taps on tubes
  // are ignored while true. Without a lock (between game scenes): whether the next one opens on
  // the main menu.
  static bool isMainMenu(const InputLock* lock) { return lock != nullptr ? lock->Covered() : InputLock::CoveredAtLastScene(); }
  // Tube selection is allowed: false while a move runs, the booster prompt is open or a
  // stuck-help alert is shown.
  static bool isEnableSelection(const InputLock* lock) { return lock == nullptr || lock->SelectionEnabled(); }
};

// A stored value outside [lo, hi]: logged once per key, read as `defaultValue`.
int32_t OutOfRangePref(std::string_view key, int32_t value, int32_t defaultValue);

// A stored key with its type, the default of a read and the range a read accepts (a value
// outside it, which only a damaged or hostile file holds, reads as the default). Booleans are
// int keys holding 0 or 1.
struct IntPref {
  std::string_view key;
  int32_t defaultValue = 0;
  int32_t lo = INT32_MIN;
  int32_t hi = INT32_MAX;
  int32_t Get() const {
    const int32_t v = platform::prefs::GetInt(key, defaultValue);
    return v >= lo && v <= hi ? v : OutOfRangePref(key, v, defaultValue);
  }
  void Set(int32_t value) const { platform::prefs::SetInt(key, value); }
  bool Has() const { return platform::prefs::HasKey(key); }
  void Delete() const { platform::prefs::DeleteKey(key); }
};

struct FloatPref {
  std::string_view key;
  float defaultValue = 0.0f;
  float Get() const { return platform::prefs::GetFloat(key, defaultValue); }
  void Set(float value) const { platform::prefs::SetFloat(key, value); }
  bool Has() const { return platform::prefs::HasKey(key); }
  void Delete() const { platform::prefs::DeleteKey(key); }
};

// A text key that is absent until set (its absence means something).
struct TextPref {
  std::string_view key;
  std::optional<std::string> Get() const {
    if (!platform::prefs::HasKey(key)) return std::nullopt;
    return platform::prefs::GetString(key);
  }
  void Set(std::string_view value) const { platform::prefs::SetString(key, value); }
  bool Has() const { return platform::prefs::HasKey(key); }
  void Delete() const { platform::prefs::DeleteKey(key); }
};

// Every key of the game, with its default on read.
namespace prefs_table {

// Level indices and numbers, and the counters that are raised by one: far past any catalogue
// or lifetime, and far from overflow.
inline constexpr int32_t kMaxLevelIndex = 1'000'000;
inline constexpr int32_t kMaxCounter = 1'000'000'000;

inline constexpr IntPref currentLevel{AppConstant::currentLevel, 0, 0, kMaxLevelIndex};
inline constexpr IntPref maxLevelsPlayed{AppConstant::maxLevelsPlayed, 0, 0, kMaxLevelIndex};
inline constexpr IntPref showCurrentLevel{AppConstant::showCurrentLevel, 1, -kMaxLevelIndex, kMaxLevelIndex};
inline constexpr IntPref SpinWheelIndex{AppConstant::SpinWheelIndex, 0, 0, kMaxCounter};
inline constexpr IntPref RewardBoxProgress{AppConstant::RewardBoxProgress, 0, 0, 100};
inline constexpr IntPref InAppPanelPopUp{AppConstant::InAppPanelPopUp, 0, 0, kMaxCounter};
inline constexpr IntPref RemoveAd{AppConstant::RemoveAd, 0};
inline constexpr IntPref IsTutorialOn{AppConstant::IsTutorialOn, 1};
inline constexpr IntPref SoundOn{AppConstant::SoundOn, 1};
inline constexpr IntPref MusicOn{AppConstant::MusicOn, 1};
inline constexpr IntPref NotificationsOn{AppConstant::NotificationsOn, 1};
inline constexpr IntPref EulaAccepted{AppConstant::EulaAccepted, 0};
inline constexpr FloatPref AdTimer{AppConstant::AdTimer, 0.0f};
inline constexpr IntPref IsSubscribed{AppConstant::IsSubscribed, 0};
inline constexpr IntPref npa{AppConstant::npa, 0};  // 1: no consent to personalised ads (the ad manager reads it)
// Each ball also shows its colour's mark (settings).
inline constexpr IntPref SymbolsOn{AppConstant::SymbolsOn, 0};
// The captions' language ("en", "es"); absent: the desktop's.
inline constexpr TextPref Language{AppConstant::Language};

// Keys written as literals where they are used.
inline constexpr TextPref LastCollectedTime{"LastCollectedTime"};
inline constexpr IntPref interstitialShownCount{"interstitialShownCount", 0, 0, kMaxCounter};
inline constexpr IntPref reardedShownCount{"reardedShownCount", 0, 0, kMaxCounter};
inline constexpr IntPref app_install{"app_install", 0};
inline constexpr IntPref TutorialStarted{"TutorialStarted", 0};

}  // namespace prefs_table
