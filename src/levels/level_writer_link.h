#pragma once
// The catalogue and the star records kept for the whole run.
// NOTE: stands in for `levelsData` / `starsData` of the level writer's instance; once the
// writer lives in the run these forward to it.
#include <string>

#include "levels/levels_data.h"

namespace level_writer_link {

// The catalogue in use (empty when none was loaded).
LevelsData& Catalogue();
StarsLevels& Stars();
// Loads the catalogue from a JSON text (the shipped asset); a refused text leaves the catalogue
// empty, with a log line. Also makes the star records (from "/StarsData.json" when present).
void LoadCatalogueText(const std::string& text);
// Records a star value for the level at list position `level` and writes "/StarsData.json".
void WriteStarsData(int level, float starsValue);
// Starts or stops the in-game level writer tool (nothing while no writer lives in the run).
void StartLevelWriter(bool start);

}  // namespace level_writer_link
