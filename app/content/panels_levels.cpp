#include "content/panels.h"

namespace content {

void BuildLevelsPanel(const SceneCanvases& /*canvases*/, UiManager& /*ui*/) {}

}  // namespace content
