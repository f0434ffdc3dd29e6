#pragma once
// The folder of the shipped assets (level catalogue, store catalogue), found at run time so that
// an installed or moved program needs no path of the build machine:
//   $TUBESORT_ASSETS_DIR, when set;
//   PROGRAM/../share/tubesort (an installed program, e.g. /usr/bin -> /usr/share/tubesort);
//   PROGRAM/assets, PROGRAM/../assets (a build tree: the build folder links to the sources').
// PROGRAM is the folder of the running executable.
#include <string>
#include <vector>

namespace platform {

struct AssetsLookup {
  std::string dir;                  // empty when no candidate holds the level catalogue
  std::vector<std::string> looked;  // every folder tried, in order
};

// The first candidate holding "levels/LevelsData.json" (worked out once, then remembered).
const AssetsLookup& FindAssets();

// A file under the assets folder ("levels/LevelsData.json"); with no assets folder found, the
// path under the first candidate, so that the error names a real place.
std::string AssetPath(const std::string& relative);

// "no assets folder (looked in A, B, C; set TUBESORT_ASSETS_DIR)" for error lines.
std::string AssetsNotFoundMessage();

}  // namespace platform
