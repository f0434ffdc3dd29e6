#pragma once
// A panel of the game scene: it owns its widgets and operations and gets what it needs of the
// scene (the gameplay controller, the screen manager, ...) from the scene's context, handed over
// by the scene build before the panel's Awake.
#include "economy/player_info.h"
#include "levels/game_manager.h"
#include "levels/scene_context.h"
#include "platform/scene.h"

class ScenePanel : public platform::Component {
 public:
  void Bind(const SceneContext& scene) { scene_ = scene; }
  const SceneContext& scene() const { return scene_; }

 protected:
  // The player's profile (nullptr when the panel was never bound to a game scene).
  PlayerInfo* Profile() const { return scene_.gm != nullptr ? &scene_.gm->playerInfo : nullptr; }
  // Progress made (a reward granted, an item unlocked): the profile and the preferences are
  // written at once, so a kill right after keeps it.
  void SaveProgress() const {
    if (const PlayerInfo* player = Profile()) PlayerInfo::SaveProgress(*player);
  }

 private:
  SceneContext scene_;
};
