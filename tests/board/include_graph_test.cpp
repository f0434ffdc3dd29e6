// The include rules of the game's floors, read from the sources: the board depends only on
// itself and the platform, the solver's search only on the board state and the platform, and
// no header or source of src/ takes part in an include circle.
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
  // NOTE: the board's scene pieces still reach up for the palette, the skin, the key chance and
  // the chest; each goes once it gets what it needs handed over at scene build. No new entry.
  const std::set<std::string> pending = {
      "board/ball.cpp -> levels/game_manager.h",
      "board/camera_controller.cpp -> levels/ui_manager.h",
      "board/camera_controller.cpp -> rewards/chest_for_animation.h",
      "board/container_manager.cpp -> economy/player_info.h",
      "board/container_manager.cpp -> levels/game_manager.h",
      "board/container_manager.cpp -> services/remote_data_holder.h",
      "board/key_gameplay.cpp -> levels/game_manager.h",
      "board/key_gameplay.cpp -> levels/ui_manager.h",
      "board/key_gameplay.cpp -> presentation/audio_manager.h",
      "board/key_gameplay.cpp -> rewards/chest_for_animation.h",
  };
  std::vector<std::string> wrong;
  for (const auto& [file, includes] : ReadGraph()) {
    if (Folder(file) != "board") continue;
    for (const std::string& inc : includes) {
      const std::string edge = file + " -> " + inc;
      if (Folder(inc) != "board" && Folder(inc) != "platform" && pending.count(edge) == 0) wrong.push_back(edge);
    }
  }
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(IncludeGraph, TheSolverSearchIncludesOnlyTheBoardStateAndThePlatform) {
  const std::set<std::string> search = {"solver/puzzle_solver", "solver/solver_position", "solver/tube_pack",
                                        "solver/solver_board", "solver/optimal_solver"};
  const std::set<std::string> boardState = {"board/board_state.h", "board/pour_rule.h", "board/color_code.h"};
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

}  // namespace
