#include "platform/assets.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/data_folder.h"
#include "platform/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProbe = "levels/LevelsData.json";

AssetsLookup Lookup() {
  AssetsLookup r;
#if defined(TUBESORT_WEB)
  // The web page puts the assets it fetched under /assets of its data folder.
  r.looked.emplace_back("/assets");
  if (FileExists(r.looked.back() + "/" + kProbe)) r.dir = r.looked.back();
  return r;
#else
  if (const char* env = std::getenv("TUBESORT_ASSETS_DIR"); env != nullptr && *env != '\0') {
    r.looked.emplace_back(env);
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path bin = exe.parent_path();
    r.looked.push_back((bin.parent_path() / "share" / "tubesort").string());
    r.looked.push_back((bin / "assets").string());
    r.looked.push_back((bin.parent_path() / "assets").string());
  }
  for (const std::string& dir : r.looked) {
    if (fs::is_regular_file(fs::path(dir) / kProbe, ec)) {
      r.dir = dir;
      break;
    }
  }
  return r;
#endif
}

}  // namespace

const AssetsLookup& FindAssets() {
  static const AssetsLookup lookup = [] {
    AssetsLookup found = Lookup();
    if (!found.dir.empty()) Log("Assets: " + found.dir);
    return found;
  }();
  return lookup;
}

std::string AssetPath(const std::string& relative) {
  const AssetsLookup& a = FindAssets();
  const std::string base = !a.dir.empty() ? a.dir : (a.looked.empty() ? std::string("assets") : a.looked.front());
  return base + "/" + relative;
}

std::string AssetsNotFoundMessage() {
  std::string text = "no assets folder holding " + std::string(kProbe) + " (looked in ";
  const AssetsLookup& a = FindAssets();
  for (size_t i = 0; i < a.looked.size(); ++i) text += (i > 0 ? ", " : "") + a.looked[i];
  return text + "; set TUBESORT_ASSETS_DIR to the folder)";
}

}  // namespace platform
