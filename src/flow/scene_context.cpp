#include "flow/scene_context.h"

#include <cassert>

#include "platform/log.h"

std::vector<std::string> SceneContext::Missing() const {
  std::vector<std::string> missing;
  auto need = [&missing](const void* piece, const char* name) {
    if (piece == nullptr) missing.emplace_back(name);
  };
  need(gm, "gameplay controller");
  need(lm, "level manager");
  need(cm, "board registry");
  need(ui, "screen manager");
  need(screens, "screen flow");
  need(powerUps, "booster manager");
  need(inputLock, "input lock");
  need(profile, "profile");
  need(wallet, "wallet");
  need(play, "state of the play");
  need(camera, "camera");
  need(moves, "move history");
  need(newTubeParticle, "new-tube effect");
  need(gameScreen, "game screen");
  need(mainMenu, "main menu");
  need(pause, "pause panel");
  need(levelComplete, "level-complete panel");
  need(boosterPrompt, "booster purchase prompt");
  need(levels, "level selection");
  need(store, "store");
  need(claimReward, "reward claim panel");
  need(giftBox, "gift box");
  need(chest, "chest panel");
  need(spin, "spin wheel");
  need(settings, "settings panel");
  need(notices, "notice panels");
  need(chestForAnimation, "chest animation");
  return missing;
}

bool SceneContext::Check() const {
  const std::vector<std::string> missing = Missing();
  for (const std::string& piece : missing) platform::LogError("Scene wiring: no " + piece);
  assert(missing.empty() && "scene wiring incomplete");
  return missing.empty();
}
