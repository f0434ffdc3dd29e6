#include "content/panels.h"

namespace content {

void BuildGameplay(const SceneCanvases& /*canvases*/, UiManager& /*ui*/, GameManager& /*gm*/) {}

}  // namespace content
