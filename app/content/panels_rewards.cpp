#include "content/panels.h"

namespace content {

void BuildRewardPanels(const SceneCanvases& /*canvases*/, UiManager& /*ui*/) {}

}  // namespace content
