// tubesort-headless: the whole game without a window, driven by a script; or, with
// --print-board, the board of one catalogue level.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "board/container_manager.h"
#include "content/game_scene.h"
#include "content/runner.h"
#include "platform/clock.h"

namespace {

void Usage() {
  std::fputs(
      "usage: tubesort-headless [options] [SCRIPT]\n"
      "  --data-dir DIR     persistent data folder (default: a fresh temporary folder)\n"
      "  --pref KEY=VALUE   store a preference before start (repeatable)\n"
      "  --catalogue FILE   level catalogue (default: the shipped one)\n"
      "  --seed N           random seed (default 1)\n"
      "  --randomize        deal the balls at random instead of the catalogue's order\n"
      "  --clock ISO-TIME   start the clock at this time (e.g. 2024-03-01T09:00:00Z); it moves\n"
      "                     with the fixed step and with advance-clock\n"
      "  --level I          with --print-board: the catalogue index to build\n"
      "  --print-board      print the tubes of the level, bottom to top, and exit\n"
      "SCRIPT is a file of commands (standard input when absent):\n"
      "  tap tube N | tap NAME | wait SECONDS | frames N | until-idle [MAX] | pref KEY |\n"
      "  set-pref KEY VALUE | reload | dump | play-plan | advance-clock SECONDS\n",
      stderr);
}

std::string TempDataDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (int i = 0; i < 100; ++i) {
    auto dir = base / ("tubesort-" + std::to_string(rd()));
    std::error_code ec;
    if (std::filesystem::create_directory(dir, ec)) return dir.string();
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  content::RunnerOptions options;
  options.catalogueFile = content::DefaultCataloguePath();
  std::string script;
  int level = -1;
  bool printBoard = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--data-dir") {
      options.dataDir = value("--data-dir");
    } else if (arg == "--pref") {
      const std::string kv = value("--pref");
      const size_t eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "--pref takes KEY=VALUE, not '%s'\n", kv.c_str());
        return 2;
      }
      options.prefs.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (arg == "--catalogue") {
      options.catalogueFile = value("--catalogue");
    } else if (arg == "--seed") {
      options.seed = std::stoull(value("--seed"));
    } else if (arg == "--clock") {
      options.clock = value("--clock");
      if (!platform::ParseIsoTime(options.clock)) {
        std::fprintf(stderr, "--clock takes an ISO-8601 time, not '%s'\n", options.clock.c_str());
        return 2;
      }
    } else if (arg == "--randomize") {
      options.randomizeItemSpawning = true;
    } else if (arg == "--level") {
      level = std::atoi(value("--level").c_str());
    } else if (arg == "--print-board") {
      printBoard = true;
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      Usage();
      return 2;
    } else {
      script = arg;
    }
  }
  if (!std::filesystem::exists(options.catalogueFile)) {
    std::fprintf(stderr, "no level catalogue at %s\n", options.catalogueFile.c_str());
    return 2;
  }
  std::string tempDir;
  if (options.dataDir.empty()) {
    tempDir = TempDataDir();
    options.dataDir = tempDir;
  }
  if (printBoard) {
    options.prefs.emplace_back("IsTutorialOn", "0");
    options.prefs.emplace_back("currentLevel", std::to_string(level < 0 ? 0 : level));
  }

  int status = 0;
  {
    content::Runner runner(options);
    if (!runner.Start()) {
      std::fputs("the game scene did not start\n", stderr);
      status = 1;
    } else if (printBoard) {
      const ContainerManager* cm = ContainerManager::CM;
      if (cm == nullptr || cm->containers.empty()) {
        std::printf("level %d: no board\n", level);
        for (const std::string& line : runner.TakeLog()) {
          if (line.find("refused") != std::string::npos || line.find("Game Ended") != std::string::npos) {
            std::printf("  %s\n", line.c_str());
          }
        }
        status = 1;
      } else {
        std::printf("level %d: %d tubes, %d colours (bottom to top)\n", level < 0 ? 0 : level, cm->containerCount,
                    cm->itemCount);
        for (const Container* c : cm->containers) {
          std::printf("tube %d:", c->id);
          if (c->items.empty()) std::printf(" (empty)");
          for (int i = 0; i < static_cast<int>(c->items.size()); ++i) {
            std::printf(" %s", std::string(ColorCodeName(c->ColorAt(i))).c_str());
          }
          std::printf("\n");
        }
      }
    } else if (script.empty()) {
      status = runner.RunScript(std::cin, std::cout) == 0 ? 0 : 1;
    } else {
      std::ifstream in(script);
      if (!in) {
        std::fprintf(stderr, "cannot read %s\n", script.c_str());
        status = 2;
      } else {
        status = runner.RunScript(in, std::cout) == 0 ? 0 : 1;
      }
    }
  }
  if (!tempDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir, ec);
  }
  return status;
}
