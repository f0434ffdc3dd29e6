#include "web_setup.h"

#include <optional>
#include <string>
#include <utility>

#include "content/game_scene.h"
#include "content/key_targets.h"
#include "content/scene_resources.h"
#include "game/board_demo.h"
#include "game/picture_borders.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace web {

bool SetUpGame(platform::web::WebApp& app, int demoTubes) {
  content::InstallGeneratedResources();  // pictures and sounds made on their first request
  game::InstallPictureBorders();
  if (demoTubes > 0) {
    app.engine().RegisterScene(0, "Demo", [demoTubes](platform::Scene& scene) { game::BuildBoardDemo(scene, demoTubes); });
    app.engine().LoadScene(0);
    return true;
  }
  content::GameContentOptions gameContent;
  const std::string catalogue = content::DefaultCataloguePath();
  std::string error;
  std::optional<std::string> text = content::ReadCatalogueFile(catalogue, &error);
  if (!text) {
    platform::LogError("The level catalogue " + error);
    return false;
  }
  gameContent.catalogueText = std::move(*text);
  content::RegisterGameContent(app.engine(), gameContent);
  app.keyTarget = content::KeyTarget;
  app.engine().LoadScene(content::kSplashScene);
  return true;
}

}  // namespace web
