#pragma once
// The level writer's object: the keeper of the catalogue and the star records for the whole run,
// and the in-game tool that grows the catalogue.
#include <string>

#include "platform/scene.h"

namespace content {

// A root of the active scene carrying the LevelWriterComponent, with the shipped catalogue as
// its text asset (none when `catalogueText` is empty: "/LevelsData.json" of the data folder is
// read instead). It loads the catalogue and the stars as it comes to life; when a writer lives in
// the run already, the new object removes itself.
platform::GameObject* BuildLevelWriter(const std::string& catalogueText);

}  // namespace content
