#pragma once
// The one way from the splash into the game: the splash reports that it is done (the remote
// configuration has answered), the ad manager that consent is settled; when both have, the
// game scene is loaded, once per run. A second report of either does nothing.
namespace startup_gate {

enum class Step { SplashDone, ConsentSettled };

// `gameScene` with SplashDone: the scene to open (the one after the splash in build order).
void Reached(Step step, int gameScene = -1);
bool Opened();
// A new run (tests, the runner).
void Reset();

}  // namespace startup_gate
