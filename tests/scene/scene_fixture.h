#pragma once
// Scenario tests drive the whole game through the headless runner, on a fresh data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/runner.h"
#include "platform/log.h"

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tubesort-scene-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    runner_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static std::string SmallCatalogue() { return std::string(TUBESORT_SOURCE_DIR) + "/tests/scene/data/levels_small.json"; }

  content::RunnerOptions Options(std::vector<std::pair<std::string, std::string>> prefs = {{"IsTutorialOn", "0"}}) {
    content::RunnerOptions o;
    o.dataDir = dir_;
    o.catalogueFile = SmallCatalogue();
    // A returning player, who has answered the user agreement, unless the test says otherwise.
    bool answered = false;
    for (const auto& [key, value] : prefs) answered = answered || key == "EulaAccepted";
    if (!answered) prefs.emplace_back("EulaAccepted", "1");
    o.prefs = std::move(prefs);
    return o;
  }

  content::Runner& Start(content::RunnerOptions options) {
    runner_ = std::make_unique<content::Runner>(std::move(options));
    EXPECT_TRUE(runner_->Start());
    return *runner_;
  }
  content::Runner& Start() { return Start(Options()); }

  // Restarts the game on the same data folder (the process ends, a new one starts).
  content::Runner& Restart(content::RunnerOptions options) {
    runner_.reset();
    return Start(std::move(options));
  }

  bool Do(const std::string& line) {
    std::ostringstream out;
    const bool ok = runner_->Execute(line, out);
    EXPECT_TRUE(ok) << line << ": " << out.str();
    return ok;
  }

  static bool Has(const platform::Json& list, const std::string& value) {
    for (const auto& e : list) {
      if (e.is_string() && e.get<std::string>() == value) return true;
    }
    return false;
  }
  static bool LogHas(const platform::Json& dump, const std::string& fragment) {
    for (const auto& e : dump["log"]) {
      if (e.get<std::string>().find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  std::string dir_;
  std::unique_ptr<content::Runner> runner_;
};
