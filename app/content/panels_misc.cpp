#include "content/panels.h"

namespace content {

void BuildMiscPanels(const SceneCanvases& /*canvases*/, UiManager& /*ui*/) {}

}  // namespace content
