#include "content/panels.h"

namespace content {

void BuildStorePanels(const SceneCanvases& /*canvases*/, UiManager& /*ui*/) {}

}  // namespace content
