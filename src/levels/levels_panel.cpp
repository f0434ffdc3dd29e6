#include "levels/levels_panel.h"

void LevelsPanel::SetSelectorButtons() {}
void LevelsPanel::OpenLevelsButtonDisplay(int /*minLevel*/, int /*maxLevel*/) {}
void LevelsPanel::CloseLevelsButtonDisplay() {}
