#pragma once
// Picture names of the scene content. An empty name draws a plain coloured rectangle.
// NOTE: names become the generated art's paths once the art is registered by the app.
namespace scene_art {

inline constexpr const char* kTubeGlass = "Board/Tube";
inline constexpr const char* kTubeFront = "Board/TubeFront";
inline constexpr const char* kTick = "Board/Tick";
inline constexpr const char* kKey = "Board/Key";
inline constexpr const char* kChest = "Board/Chest";
inline constexpr const char* kGem = "";
inline constexpr const char* kKeyActive = "";
inline constexpr const char* kKeyInactive = "";
inline constexpr const char* kPanel = "";
inline constexpr const char* kButton = "";

}  // namespace scene_art
