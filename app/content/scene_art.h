#pragma once
// Picture names of the scene content (the generated art's paths; see art_paths.h). An empty
// name draws a plain coloured rectangle.
#include <string>

#include "content/art_paths.h"

namespace scene_art {

namespace p = content::paths;

inline const std::string kTubeGlass{p::kTube};
inline const std::string kTubeFront{p::kTubeFront};
inline const std::string kTick{p::kTick};
inline const std::string kKey{p::kKey};
inline const std::string kChest{p::kChestClosed};
inline const std::string kGem{p::kIconGem};
inline const std::string kKeyActive{p::kKey};
inline const std::string kKeyInactive{p::kKeyInactive};
inline const std::string kPanel{p::kPanel};
inline const std::string kPanelDark{p::kPanelDark};
inline const std::string kButtonGreen{p::kButtonGreen};
inline const std::string kButtonBlue{p::kButtonBlue};
inline const std::string kButtonOrange{p::kButtonOrange};
inline const std::string kButtonGrey{p::kButtonGrey};
inline const std::string kButtonRound{p::kButtonRound};
inline const std::string kCountBadge{p::kCountBadge};
inline const std::string kProgressBack{p::kProgressBack};
inline const std::string kProgressFill{p::kProgressFill};
inline const std::string kClose{p::kClose};

}  // namespace scene_art
