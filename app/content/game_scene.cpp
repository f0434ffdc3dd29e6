#include "content/game_scene.h"

namespace content {

void RegisterGameContent(platform::Engine& engine, const GameContentOptions& /*options*/) {
  engine.RegisterScene(kSplashScene, "Splash", BuildSplashScene);
  engine.RegisterScene(kGameScene, "Game", BuildGameScene);
}

void BuildSplashScene(platform::Scene& /*scene*/) {}
void BuildGameScene(platform::Scene& /*scene*/) {}

}  // namespace content
