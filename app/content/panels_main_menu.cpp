#include "content/panels.h"

namespace content {

void BuildMainMenu(const SceneCanvases& /*canvases*/, UiManager& /*ui*/) {}

}  // namespace content
