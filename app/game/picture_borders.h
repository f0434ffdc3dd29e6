#pragma once
// The nine-slice borders of the game's buttons and panels, for the compositor of any front end.
#include <string>
#include <string_view>

#include "content/art_paths.h"
#include "platform/sdl/scene_renderer.h"

namespace game {

// Buttons and panels stretch by nine slices (borders in picture pixels: the rounded corners).
inline void InstallPictureBorders() {
  namespace paths = content::paths;
  using platform::sdl::SetPictureBorder;
  using platform::sdl::SliceBorder;
  const float b = static_cast<float>(paths::kButtonSlice);
  const float p = static_cast<float>(paths::kPanelSlice);
  for (std::string_view button :
       {paths::kButtonGreen, paths::kButtonBlue, paths::kButtonOrange, paths::kButtonGrey, paths::kTile}) {
    SetPictureBorder(std::string(button), SliceBorder{b, b, b, b});
  }
  SetPictureBorder(std::string(paths::kPanel), SliceBorder{p, p, p, p});
  SetPictureBorder(std::string(paths::kPanelDark), SliceBorder{36, 34, 36, 34});   // a 192 x 72 pill
  SetPictureBorder(std::string(paths::kProgressBack), SliceBorder{20, 0, 20, 0});  // a 256 x 40 track: ends only
}

}  // namespace game
