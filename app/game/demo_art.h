#pragma once
// Stand-in pictures for the renderer's demo board ("Demo/..." paths).
namespace game {
void RegisterDemoArt();
}  // namespace game
