#pragma once
// The whole game on the headless runner with this folder's catalogue, started on the game screen
// of a chosen level.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/camera_controller.h"
#include "board/container_manager.h"
#include "content/runner.h"
#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/solver_link.h"
#include "levels/ui_manager.h"
#include "platform/review.h"
#include "platform/sprite.h"
#include "platform/sim/sim_analytics.h"
#include "platform/sim/sim_review.h"
#include "services/remote_data_holder.h"
#include "levels/buy_powerup_gameplay_panel.h"
#include "levels/power_up_manager.h"
#include "solver/puzzle_solver.h"

class RunnerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tubesort-boosters-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    CurrentRemoteDataHolder().Publish(RemoteData{});
    platform::SetReviewService(std::make_unique<platform::SimReviewService>());
  }
  void TearDown() override {
    runner_.reset();
    CurrentRemoteDataHolder().Publish(RemoteData{});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Starts the game on level `level` (catalogue index) and enters the game screen. `catalogue`:
  // a file of this folder's data, or a full path.
  void StartOn(int level, const std::string& catalogue = "boosters_levels.json") {
    content::RunnerOptions options;
    options.dataDir = dir_;
    options.catalogueFile =
        catalogue.front() == '/' ? catalogue : std::string(TUBESORT_SOURCE_DIR) + "/tests/boosters/data/" + catalogue;
    options.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}, {"currentLevel", std::to_string(level)}};
    runner_ = std::make_unique<content::Runner>(options);
    ASSERT_TRUE(runner_->Start());
    Tap("PlayBtn");
    runner_->Wait(0.5);
    ASSERT_NE(GameManager::GM, nullptr);
    ASSERT_NE(ContainerManager::CM, nullptr);
  }

  void Tap(const std::string& name) {
    std::string error;
    ASSERT_TRUE(runner_->Tap(name, &error)) << error;
  }
  void Move(int from, int to) {
    std::string error;
    ASSERT_TRUE(runner_->TapTube(from, &error)) << error;
    ASSERT_TRUE(runner_->TapTube(to, &error)) << error;
    // Idle in game time; an answer a simulated service gives from its own thread takes real
    // time, which a loaded machine stretches: look again a while before giving up.
    bool idle = runner_->UntilIdle(10);
    for (int i = 0; i < 500 && !idle; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      idle = runner_->UntilIdle(1);
    }
    ASSERT_TRUE(idle);
  }

  // Lets the frames run until the exact search behind the stuck help has answered.
  void AwaitStuckCheck() {
    const SolverLink* link = GameManager::GM->gameObject().GetComponent<SolverLink>();
    ASSERT_NE(link, nullptr);
    // The search runs on a worker thread: give it real time, not only frames.
    for (int i = 0; i < 5000 && link->Confirming(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      runner_->Wait(0.02);
    }
    ASSERT_FALSE(link->Confirming()) << "the exact search did not answer";
    runner_->Wait(0.05);
  }

  // These look up the current object on each call and keep no copy, so they still fit after the
  // game has loaded another level.
  GameManager& Gm() { return *GameManager::GM; }
  ContainerManager& Board() { return *ContainerManager::CM; }
  PowerUpManager& Boosters() { return *GameManager::GM->powerUpManager; }
  Booster& Stock(BoostersType type) { return *GameManager::GM->playerInfo.economy.GetBooster(type); }
  Currency& Gems() { return *GameManager::GM->playerInfo.GetGems(); }
  // A tube that does not exist gives an empty list, the same as an empty tube.
  std::vector<ColorCode> Colors(int tube) {
    std::vector<ColorCode> out;
    const Container* c = Board().GetContainer(tube);
    for (int i = 0; c != nullptr && i < static_cast<int>(c->items.size()); ++i) out.push_back(c->ColorAt(i));
    return out;
  }
  int EventCount(const std::string& name) const {
    const platform::RecordingAnalytics* sim = platform::SimAnalytics();
    // -1 tells a missing recorder apart from an event that was recorded zero times.
    if (sim == nullptr) return -1;
    const auto events = sim->Events();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
  }
  bool Logged(const std::string& fragment) {
    for (const std::string& line : runner_->TakeLog()) {
      if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  std::string dir_;
  std::unique_ptr<content::Runner> runner_;
};
