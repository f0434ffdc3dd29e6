// The include rules of the game's floors, read from the sources: the board depends only on
// itself and the platform, the solver's search only on the board state and the platform, and
// no header or source of src/ takes part in an include circle; only the simulators include the
// simulators.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSrc = fs::path(TUBESORT_SOURCE_DIR) / "src";

// file (relative to src/) -> its quoted includes that name files under src/.
std::map<std::string, std::vector<std::string>> ReadGraph() {
  std::map<std::string, std::vector<std::string>> graph;
  for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), kSrc).generic_string();
    std::vector<std::string>& out = graph[file];
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const size_t start = line.find_first_not_of(" \t");
      if (start == std::string::npos || line.compare(start, 9, "#include ") != 0) continue;
      const size_t open = line.find('"', start);
      const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
      if (close == std::string::npos) continue;
      const std::string name = line.substr(open + 1, close - open - 1);
      if (fs::exists(kSrc / name)) out.push_back(name);
    }
  }
  return graph;
}

std::string Folder(const std::string& file) { return file.substr(0, file.find('/')); }

// The module of a file: its path without the extension (a header and its source are one).
std::string Module(const std::string& file) { return file.substr(0, file.rfind('.')); }

TEST(IncludeGraph, TheBoardIncludesOnlyTheBoardAndThePlatform) {
  std::vector<std::string> wrong;
  for (const auto& [file, includes] : ReadGraph()) {
    if (Folder(file) != "board") continue;
    for (const std::string& inc : includes) {
      if (Folder(inc) != "board" && Folder(inc) != "platform") wrong.push_back(file + " -> " + inc);
    }
  }
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

// The simulators are chosen by the programs (app/): no interface of src/platform/, no front end
// (sdl/, headless/, web/: they implement interfaces, they pick no service) and no game code
// includes one. Only platform/sim/ itself does.
std::vector<std::string> SimulatorIncludesOutsideSim(const std::map<std::string, std::vector<std::string>>& graph) {
  std::vector<std::string> wrong;
  for (const auto& [file, includes] : graph) {
    if (file.starts_with("platform/sim/")) continue;
    for (const std::string& inc : includes) {
      if (inc.starts_with("platform/sim/")) wrong.push_back(file + " -> " + inc);
    }
  }
  return wrong;
}

TEST(IncludeGraph, OnlyTheSimulatorsIncludeTheSimulators) {
  const auto graph = ReadGraph();
  ASSERT_GT(graph.count("platform/ads.cpp"), 0u) << "the graph is read from the sources";
  EXPECT_TRUE(SimulatorIncludesOutsideSim(graph).empty())
      << "install simulators in the program (app/), not here: " << ::testing::PrintToString(SimulatorIncludesOutsideSim(graph));

  // One such include added, from an interface, a front end or the game, is named.
  const std::vector<std::pair<std::string, std::string>> added = {
      {"platform/ads.cpp", "platform/sim/sim_ads.h"},
      {"platform/sdl/sdl_app.cpp", "platform/sim/sim_browser.h"},
      {"ads/ads_manager_sort.cpp", "platform/sim/sim_ads.h"},
  };
  for (const auto& [file, inc] : added) {
    auto changed = graph;
    changed[file].push_back(inc);
    EXPECT_EQ(SimulatorIncludesOutsideSim(changed), std::vector<std::string>{file + " -> " + inc});
  }
}

TEST(IncludeGraph, TheSolverSearchIncludesOnlyTheBoardStateAndThePlatform) {
  const std::set<std::string> search = {"solver/puzzle_solver", "solver/solver_position", "solver/tube_pack",
                                        "solver/solver_board",  "solver/optimal_solver",  "solver/level_generator",
                                        "solver/level_rating"};
  const std::set<std::string> boardState = {"board/board_state.h", "board/pour_rule.h", "board/color_code.h",
                                            "board/level_records.h"};
  std::vector<std::string> wrong;
  for (const auto& [file, includes] : ReadGraph()) {
    if (search.count(Module(file)) == 0) continue;
    for (const std::string& inc : includes) {
      const bool ok = search.count(Module(inc)) > 0 || boardState.count(inc) > 0 || Folder(inc) == "platform";
      if (!ok) wrong.push_back(file + " -> " + inc);
    }
  }
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

// A circle of headers: a.h reaches b.h, which reaches a.h again.
TEST(IncludeGraph, NoIncludeCircles) {
  std::map<std::string, std::set<std::string>> modules;
  for (const auto& [file, includes] : ReadGraph()) {
    if (file.size() < 2 || file.compare(file.size() - 2, 2, ".h") != 0) continue;
    for (const std::string& inc : includes) modules[file].insert(inc);
  }
  // Depth-first with colours; every back edge is a circle.
  std::map<std::string, int> colour;  // 0 new, 1 on the path, 2 done
  std::vector<std::string> path, circles;
  std::function<void(const std::string&)> visit = [&](const std::string& m) {
    colour[m] = 1;
    path.push_back(m);
    for (const std::string& next : modules[m]) {
      if (colour[next] == 1) {
        std::string circle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) circle += *it + " -> ";
        circles.push_back(circle + next);
      } else if (colour[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    colour[m] = 2;
  };
  for (const auto& [m, edges] : modules) {
    if (colour[m] == 0) visit(m);
  }
  EXPECT_TRUE(circles.empty()) << circles.size() << " circles, e.g.:\n" << ::testing::PrintToString(circles);
}

// Sources without a header of their own, and the headers whose classes they implement.
const std::map<std::string, std::vector<std::string>> kImplements = {
    {"levels/game_manager_boosters.cpp", {"levels/game_manager.h"}},
    {"levels/main_menu.cpp", {"levels/main_menu_bottom_panel.h", "levels/main_menu_ui.h"}},
    {"platform/nrbf_reader.cpp", {"platform/nrbf.h"}},
    {"platform/nrbf_writer.cpp", {"platform/nrbf.h"}},
    {"platform/data_folder_common.cpp", {"platform/data_folder.h"}},
    {"platform/sdl/text_cache.cpp", {"platform/sdl/sdl_text.h"}},
    {"platform/web/web_data_folder.cpp", {"platform/data_folder.h"}},
    {"platform/web/web_http.cpp", {"platform/http.h"}},
    {"platform/web/web_signing.cpp", {"platform/signing.h"}},
    {"platform/web/web_text.cpp", {"platform/sdl/sdl_text.h"}},
    {"rewards/reward_panels.cpp", {"rewards/chest_for_animation.h"}},
    {"rewards/game_store_pages.cpp", {"rewards/game_store_panel.h"}},
    {"levels/booster_panels.cpp", {"levels/buy_powerup_gameplay_panel.h", "levels/powerup_button.h"}},
    {"levels/power_up_boosters.cpp", {"levels/power_up_manager.h"}},
};

// A circle of modules (a header with the sources that implement it): a.cpp uses b.h, whose
// source uses a.h. The screen manager, the panels and the seams below them are in none.
// NOTE: the level manager and the level writer's link still reach each other (the link reads the
// gameplay controller and the level manager), the board's scene pieces each other, and the
// rewarded-video buttons the reward panels they grant through, which hold them.
TEST(IncludeGraph, NoModuleCircleThroughTheScreensAndTheirSeams) {
  const auto graph = ReadGraph();
  // Headers implemented by one source are one module (the first header's).
  std::map<std::string, std::string> alias;
  for (const auto& [file, headers] : kImplements) {
    for (const std::string& header : headers) alias.emplace(Module(header), Module(headers.front()));
  }
  auto moduleOf = [&alias](const std::string& file) {
    const auto it = alias.find(Module(file));
    return it != alias.end() ? it->second : Module(file);
  };
  std::map<std::string, std::set<std::string>> modules;  // module -> modules it uses
  std::vector<std::string> unmapped;
  for (const auto& [file, includes] : graph) {
    std::vector<std::string> owners = {moduleOf(file)};
    if (file.ends_with(".cpp") && graph.count(Module(file) + ".h") == 0 && !includes.empty()) {
      const auto it = kImplements.find(file);
      if (it == kImplements.end()) {
        unmapped.push_back(file);
        continue;
      }
      owners.clear();
      owners.push_back(moduleOf(it->second.front()));
    }
    for (const std::string& owner : owners) {
      for (const std::string& inc : includes) {
        if (moduleOf(inc) != owner) modules[owner].insert(moduleOf(inc));
      }
    }
  }
  EXPECT_TRUE(unmapped.empty()) << "add to kImplements: " << ::testing::PrintToString(unmapped);

  // Modules from which `start` is reached again.
  auto reaches = [&modules](const std::string& start) {
    std::set<std::string> seen;
    std::vector<std::string> todo(modules[start].begin(), modules[start].end());
    while (!todo.empty()) {
      const std::string m = todo.back();
      todo.pop_back();
      if (!seen.insert(m).second) continue;
      for (const std::string& next : modules[m]) todo.push_back(next);
    }
    return seen.count(start) > 0;
  };
  const std::vector<std::string> kept = {"levels/ui_manager",
                                         "flow/scene_context",
                                         "flow/scene_panel",
                                         "flow/screen_flow",
                                         "levels/game_screen",
                                         "levels/pause_panel",
                                         "levels/settings_panel",
                                         "levels/notice_panels",
                                         "levels/board_flow",
                                         "levels/buy_powerup_gameplay_panel",
                                         "solver/level_writer",
                                         "solver/level_generator",
                                         "presentation/number_counter",
                                         "levels/main_menu_pages",
                                         "levels/set_background",
                                         "presentation/crediting",
                                         "ads/ads_manager_sort"};
  std::vector<std::string> inCircle;
  for (const std::string& m : kept) {
    if (reaches(m)) inCircle.push_back(m);
  }
  EXPECT_TRUE(inCircle.empty()) << ::testing::PrintToString(inCircle);
}

// The folders of src/ as layers, bottom first: a file includes its own folder and the layers
// below it (src/README.md draws them). flow/ holds what every screen and panel is handed (the
// scene context, the panel base, the screen-flow requests), below every layer that has panels.
const std::map<std::string, int> kLayer = {
    {"platform", 0},     {"board", 1}, {"economy", 2},   {"services", 3}, {"solver", 4},  {"flow", 5},
    {"presentation", 6}, {"ads", 7},   {"purchases", 8}, {"rewards", 9},  {"levels", 10},
};
// The includes that still run upward: none is left, and none is added.
const std::set<std::string> kUpwardToday = {};

TEST(IncludeGraph, EveryFolderIncludesOnlyItsLayerAndTheOnesBelow) {
  std::vector<std::string> wrong, unknownFolder;
  std::set<std::string> seen;
  for (const auto& [file, includes] : ReadGraph()) {
    const auto from = kLayer.find(Folder(file));
    if (from == kLayer.end()) {
      unknownFolder.push_back(file);
      continue;
    }
    for (const std::string& inc : includes) {
      const auto to = kLayer.find(Folder(inc));
      if (to == kLayer.end() || to->second <= from->second) continue;
      const std::string edge = file + " -> " + inc;
      if (kUpwardToday.count(edge) > 0) {
        seen.insert(edge);
      } else {
        wrong.push_back(edge);
      }
    }
  }
  EXPECT_TRUE(unknownFolder.empty()) << "give the folder a layer: " << ::testing::PrintToString(unknownFolder);
  EXPECT_TRUE(wrong.empty()) << "includes that run upward: " << ::testing::PrintToString(wrong);
  std::vector<std::string> gone;
  for (const std::string& edge : kUpwardToday) {
    if (seen.count(edge) == 0) gone.push_back(edge);
  }
  EXPECT_TRUE(gone.empty()) << "no longer upward, strike from kUpwardToday: " << ::testing::PrintToString(gone);
}

}  // namespace
