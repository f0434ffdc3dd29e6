#pragma once
// The one way from the splash into the game. Two answers open it: the remote configuration's
// (the splash, when it has answered or its wait ran out) and the consent's (the ad manager, when
// consent is settled). Whatever their order, the scene after the splash is loaded once per run.
class StartupGate {
 public:
  // A new run: both answers outstanding, the game not entered.
  static void Reset();
  // The splash's answer: remote configuration answered, or the bound on the wait passed.
  static void ConfigSettled();
  // The ad manager's answer (its completion step).
  static void ConsentSettled();

  static bool configSettled();
  static bool consentSettled();
  // The next scene has been asked for.
  static bool entered();

 private:
  static void OpenWhenReady();
};
