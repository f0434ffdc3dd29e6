#pragma once
// Who holds the board's taps, and why. One per game scene, made with it and gone with it, so
// every load starts with taps allowed; a reason is taken and given back by the one who holds it.
//
// Two views over the reasons stand for the game's two tap gates: the board is covered (a menu,
// panel or pop-up over it) and selection is off (a move running, the booster prompt or a
// stuck-help alert shown). Taps on tubes need neither.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/scene.h"

enum class LockReason : uint8_t {
  // Selection off.
  Move,
  BoosterPrompt,
  AddTubeAlert,
  NoAddTubeAlert,
  // Board covered.
  MainMenu,
  Pause,
  BoosterShop,
  OfferPopUp,
  Tutorial,
  kCount
};

std::string_view LockReasonName(LockReason reason);

class InputLock : public platform::Component {
 public:
  // The loaded game scene's lock; nullptr between scenes and before the first game scene.
  static InputLock* Current() { return current_; }
  // Whether the last game scene ended with its board covered: the next load opens on the main
  // menu then (true before the first game scene).
  static bool CoveredAtLastScene() { return coveredAtLastScene_; }
  // A new run: no scene lock, the next load opens on the main menu.
  static void ResetRun();

  void Acquire(LockReason reason);
  void Release(LockReason reason);
  bool Held(LockReason reason) const { return held_[Index(reason)]; }

  // Every covering reason given back at once (a screen change that leaves the board bare).
  void ReleaseCover();
  bool Covered() const;
  bool SelectionEnabled() const;
  bool TapsAllowed() const { return !Covered() && SelectionEnabled(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  static size_t Index(LockReason r) { return static_cast<size_t>(r); }
  static inline InputLock* current_ = nullptr;
  static inline bool coveredAtLastScene_ = true;
  std::array<bool, static_cast<size_t>(LockReason::kCount)> held_{};
};
