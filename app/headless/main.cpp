// tubesort-headless: the whole game without a window, driven by a script; or, with
// --print-board, the board of one catalogue level.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <optional>
#include <string>
#include <vector>

#include "board/container_manager.h"
#include "board/levels_data.h"
#include "cli/cli.h"
#include "cli/service_options.h"
#include "content/game_scene.h"
#include "content/runner.h"
#include "platform/clock.h"
#include "platform/http.h"

namespace {

struct Options {
  content::RunnerOptions runner;
  std::vector<std::string> prefs;
  std::string script;
  int level = 1;
  bool printBoard = false;
  bool catalogueIsDefault = true;
};

// The options, one a line: name, what it sets, the check of its value.
int ParseOptions(int argc, char** argv, Options& o) {
  CLI::App cli("tubesort-headless: the whole game without a window at a fixed 1/60 s step, driven by a script.",
               "tubesort-headless");
  o.runner.catalogueFile = content::DefaultCataloguePath();
  cli.add_option("--data-dir", o.runner.dataDir, "the data folder (default: a fresh temporary one, removed at exit)")
      ->type_name("DIR")
      ->check(cli::NotEmpty("a folder"));
  cli.add_option("--pref", o.prefs, "store a preference before start (repeatable)")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->check(cli::KeyValue("--pref"))
      ->check(CLI::Validator(
          [](std::string& kv) -> std::string {
            std::string error;
            const size_t eq = kv.find('=');
            return content::Runner::CheckTypedPref(kv.substr(0, eq), kv.substr(eq + 1), &error) ? "" : error;
          },
          ""));
  cli.add_option("--catalogue", o.runner.catalogueFile, "the level catalogue (default: the shipped one)")->type_name("FILE");
  cli.add_option("--seed", o.runner.seed, "the random seed (default 1)")->type_name("N")->check(cli::WholeNumber(0, INT64_MAX));
  cli.add_option("--clock", o.runner.clock, "start the clock at this time; it moves with the step and advance-clock")
      ->type_name("ISO-TIME")
      ->check(CLI::Validator(
          [](std::string& t) -> std::string {
            return platform::ParseIsoTime(t) ? std::string() : "--clock takes an ISO-8601 time, not '" + t + "'";
          },
          ""));
  cli.add_option("--remote-config", o.runner.remoteConfigUrl, "fetch the tuning values from this address (default: simulated)")
      ->type_name("URL");
  cli.add_option("--analytics-url", o.runner.analyticsUrls,
                 "also send the events of a service to an address ([SERVICE=]URL, repeatable; SERVICE analytics, "
                 "app_events, attribution or progression)")
      ->type_name("[SERVICE=]URL")
      ->allow_extra_args(false);
  cli.add_option("--sim-ads", o.runner.simAds, "an ad simulator setting (repeatable; see services.json)")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->check(cli::SimAdsValidator());
  cli.add_option("--ads-placement", o.runner.adsPlacementUrl,
                 "fetch the ad placement data from this address (default: simulated)")
      ->type_name("URL");
  cli.add_option("--sim-store", o.runner.simStore, "a setting of the simulated store (repeatable)")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->check(cli::SimStoreValidator());
  cli.add_option("--sim-review", o.runner.simReview,
                 "a setting of the simulated review service (repeatable): "
                 "request_error=CODE, launch_error=CODE")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->check(cli::SimReviewValidator());
  cli.add_flag("--randomize", o.runner.randomizeItemSpawning, "deal the balls at random, not in catalogue order");
  auto* print = cli.add_flag("--print-board", o.printBoard, "print the tubes of --level, bottom to top, and exit");
  cli.add_option("--level", o.level, "with --print-board: the level, 1 = the first")
      ->type_name("N")
      ->check(cli::WholeNumber(1, 1'000'000))
      ->needs(print);
  cli.add_option("SCRIPT", o.script, "a file of commands (default: standard input); the command list prints them")
      ->type_name("FILE")
      ->check(cli::NotAFolder("a script"));
  cli.footer(std::string("Commands, one a line (a tap waits for nothing: after PlayBtn, until-idle lets the board come in):\n") +
             content::RunnerCommandList());
  cli::AddVersion(cli);
  const int code = cli::Parse(cli, argc, argv);
  o.catalogueIsDefault = cli.count("--catalogue") == 0;
  return code;
}

// Makes a new folder and returns its path. create_directory gives false for a name that already
// exists as well as for an error, so a returned folder was made by this call and main may delete
// it whole at exit. After 100 misses the result is empty.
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
  Options o;
  if (const int code = ParseOptions(argc, argv, o); code >= 0) return code;
  content::RunnerOptions& options = o.runner;
  for (const std::string& kv : o.prefs) {
    const size_t eq = kv.find('=');
    options.prefs.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
  }
  if (o.catalogueIsDefault && platform::FindAssets().dir.empty()) {
    std::fprintf(stderr, "tubesort-headless: %s\n", platform::AssetsNotFoundMessage().c_str());
    return 2;
  }
  {
    std::string error;
    const std::optional<std::string> text = content::ReadCatalogueFile(options.catalogueFile, &error);
    if (!text) {
      std::fprintf(stderr, "tubesort-headless: the level catalogue %s\n", error.c_str());
      return 2;
    }
    const size_t count = levels_json::ReadLevelsData(*text)->levels.size();
    if (o.printBoard && static_cast<size_t>(o.level) > count) {
      std::fprintf(stderr, "tubesort-headless: --level %d: %s has %zu levels\n", o.level, options.catalogueFile.c_str(), count);
      return 2;
    }
  }
  const std::string& script = o.script;
  const int level = o.level;  // counted from 1
  const bool printBoard = o.printBoard;
  std::string tempDir;
  if (options.dataDir.empty()) {
    tempDir = TempDataDir();
    options.dataDir = tempDir;
  }
  if (printBoard) {
    options.prefs.emplace_back("IsTutorialOn", "0");
    options.prefs.emplace_back("EulaAccepted", "1");
    options.prefs.emplace_back("currentLevel", std::to_string(level - 1));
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
        std::printf("level %d: %d tubes, %d colours (bottom to top)\n", level, cm->containerCount, cm->itemCount);
        for (int t = 0; t < cm->state.TubeCount(); ++t) {
          const BoardTube& tube = cm->state.tubes[static_cast<size_t>(t)];
          std::printf("tube %d:", t);
          if (tube.IsEmpty()) std::printf(" (empty)");
          for (ColorCode c : tube.balls) std::printf(" %s", std::string(ColorCodeName(c)).c_str());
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
    platform::AbandonHttpTransfers();  // nothing waits on the network at exit
  }
  if (!tempDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir, ec);
  }
  return status;
}
