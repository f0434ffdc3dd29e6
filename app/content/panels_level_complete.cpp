#include "content/panels.h"

namespace content {

void BuildLevelCompletePanels(const SceneCanvases& /*canvases*/, UiManager& /*ui*/, LevelManager& /*lm*/) {}

}  // namespace content
