/*
 * Gives each test its own temporary data folder, starts a runner on it and reads back what the run
 * left: goods from the live game manager, events from the analytics file, log lines from the
 * runner. Start must come before run(), sim() and ads(), which dereference the runner or a global
 * without a check. Calling Start again replaces the runner but keeps the folder and the gathered
 * log, so a test can play a second session over the files of the first.
 */
#pragma once
// Whole headless runs with the ad simulator: a fresh data folder, the runner on a small
// catalogue, and the goods and events a test looks at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager_sort.h"
#include "content/runner.h"
#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/prefs.h"
#include "platform/sim/sim_ads.h"
#include "services/remote_data_holder.h"

// What the player owns, as the rewards change it.
struct Goods {
  int gems = 0, keys = 0, spins = 0, undo = 0, hint = 0, skip = 0, addTube = 0, box = 0;
  bool spinTimer = false;
  // Compares every field, so a grant test also notices a change in goods it did not expect.
  bool operator==(const Goods&) const = default;
};

inline Goods CurrentGoods() {
  Goods g;
  GameManager* gm = GameManager::GM;
  // Without a game manager all goods read as zero.
  if (gm == nullptr) return g;
  GameEconomy& e = gm->playerInfo.economy;
  g.gems = e.GetCurrency(CurrencyType::gems)->Count();
  g.keys = e.GetCurrency(CurrencyType::keys)->Count();
  g.spins = e.GetCurrency(CurrencyType::spins)->Count();
  g.undo = e.GetBooster(BoostersType::undo)->Count();
  g.hint = e.GetBooster(BoostersType::hint)->Count();
  g.skip = e.GetBooster(BoostersType::skipelevel)->Count();
  g.addTube = e.GetBooster(BoostersType::addTube)->Count();
  g.box = prefs_table::RewardBoxProgress.Get();
  g.spinTimer = prefs_table::LastCollectedTime.Has();
  return g;
}

class AdsRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tubesort-ads-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // The runner goes first and pending answers are awaited before the folder is deleted. The
    // default rules are published again because the holder outlives the test.
    runner_.reset();
    platform::WaitForServiceAnswers(10);
    CurrentRemoteDataHolder().Publish(RemoteData{});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  content::RunnerOptions Options(std::vector<std::string> simAds = {}) const {
    content::RunnerOptions o;
    o.dataDir = dir_;
    o.catalogueFile = std::string(TUBESORT_SOURCE_DIR) + "/tests/ads/data/levels.json";
    o.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}};  // a returning player, unless a test says otherwise
    o.simAds = std::move(simAds);
    // Defaults go in front, so a test's own load_latency or ad_seconds comes later and takes
    // effect.
    o.simAds.insert(o.simAds.begin(), {"load_latency=0.1", "ad_seconds=1"});
    return o;
  }
  bool Start(content::RunnerOptions o) {
    // Ends the old run before the new runner is built; the assignment alone would have both alive
    // at once.
    runner_.reset();
    runner_ = std::make_unique<content::Runner>(std::move(o));
    return runner_->Start();
  }
  content::Runner& run() { return *runner_; }
  platform::SimAdService& sim() { return *platform::SimAds(); }
  AdsManagerSort& ads() { return *AdsManagerSort::instance; }

  // The events sent to the analytics service, by name, from "analytics.jsonl".
  std::vector<platform::Json> Events(const std::string& name = {}) const {
    std::vector<platform::Json> out;
    std::ifstream in(dir_ + "/analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      platform::Json j = platform::Json::parse(line);
      if (j["service"] == "analytics" && j["op"] == "log_event" && (name.empty() || j["name"] == name)) out.push_back(j);
    }
    return out;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const auto& j : Events()) out.push_back(j["name"].get<std::string>());
    return out;
  }
  int LogCount(const std::string& fragment) {
    // Newly taken lines join those kept earlier, so counts cover the whole test. A line counts
    // once however often it holds the fragment.
    for (std::string& l : run().TakeLog()) log_.push_back(std::move(l));
    int n = 0;
    for (const std::string& l : log_) n += l.find(fragment) != std::string::npos;
    return n;
  }

  std::string dir_;
  std::unique_ptr<content::Runner> runner_;
  std::vector<std::string> log_;
};
