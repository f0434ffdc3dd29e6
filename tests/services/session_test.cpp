// Whole runs of the game headless: the events of a scripted session in "analytics.jsonl", and
// the tuning values fetched from a loopback server paying out.
#include <sstream>

#include "content/runner.h"
#include "levels/game_manager.h"
#include "services/remote_config_sort.h"
#include "services_fixture.h"

namespace {

class SessionTest : public ServicesTest {
 protected:
  void TearDown() override {
    runner_.reset();
    ServicesTest::TearDown();
  }
  content::RunnerOptions Options() const {
    content::RunnerOptions o;
    o.dataDir = dir_;
    o.catalogueFile = std::string(TUBESORT_SOURCE_DIR) + "/tests/services/data/twelve_levels.json";
    o.prefs = {{"IsTutorialOn", "0"}, {"EulaAccepted", "1"}};
    return o;
  }
  content::Runner& Start(content::RunnerOptions o) {
    runner_.reset();
    runner_ = std::make_unique<content::Runner>(std::move(o));
    EXPECT_TRUE(runner_->Start());
    return *runner_;
  }
  void Run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    EXPECT_EQ(runner_->RunScript(in, out), 0) << out.str();
  }
  // "service op name params" of each line, for one service.
  std::vector<std::string> Sent(const std::string& service) const {
    std::vector<std::string> out;
    for (const platform::Json& j : AnalyticsLines()) {
      if (j["service"] != service || j["op"] == "check_readiness" || j["op"] == "initialize") continue;
      std::string line = j["name"].get<std::string>();
      if (!j["params"].empty()) line += " " + j["params"].dump();
      out.push_back(line);
    }
    return out;
  }
  // The banner, shown once the player reaches a level, pays once; its revenue goes to analytics
  // without the readiness check.
  static constexpr const char* kBannerRevenue =
      R"(ad_impression_max {"ad_platform":"AppLovin MAX","ad_source":"SimNetwork","ad_unit_name":"",)"
      R"("ad_format":"BANNER","value":0.0125,"currency":"USD"})";
  static constexpr const char* kWinLevel = "tap PlayBtn\nwait 0.3\nplay-plan\nwait 4\ntap CollectBtn\nwait 0.5\n";
  // A reload from the board opens on the board: no PLAY to press.
  static constexpr const char* kWinShownLevel = "wait 0.3\nplay-plan\nwait 4\ntap CollectBtn\nwait 0.5\n";

  std::unique_ptr<content::Runner> runner_;
};

TEST_F(SessionTest, EventsOfOneSessionInOrder) {
  Start(Options());
  Run(std::string(kWinLevel) + "set-pref currentLevel 9\nreload\n" + kWinShownLevel + "tap HintBtn\nwait 1\n");
  EXPECT_EQ(Sent("analytics"), (std::vector<std::string>{"app_open", "app_install", "level_start {\"level\":1}", kBannerRevenue,
                                                         "level_end {\"level\":1}", "level_start {\"level\":2}",
                                                         "level_start {\"level\":10}", "level_end {\"level\":10}",
                                                         "level_10_complete", "level_start {\"level\":11}", "powers_used_hint"}));
  EXPECT_EQ(Sent("app_events"), (std::vector<std::string>{"app_launch", "app_install"}));
  const std::vector<std::string> progression = Sent("progression");
  EXPECT_EQ(std::vector<std::string>(progression.begin(), progression.begin() + 4),
            (std::vector<std::string>{"Level Started 1", "Level 1", "Level Completed 1", "Level 1"}));
  EXPECT_EQ(content::Runner::PrefText("app_install"), "1");

  // The second start: launch and open again, no install.
  std::filesystem::remove(dir_ + "/analytics.jsonl");
  Start(Options());
  EXPECT_EQ(Sent("app_events"), std::vector<std::string>{"app_launch"});
  const std::vector<std::string> again = Sent("analytics");
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again.front(), "app_open");
  EXPECT_EQ(std::count(again.begin(), again.end(), "app_install"), 0);
}

TEST_F(SessionTest, AnInstallIsSentOnlyOnceAnalyticsIsReady) {
  // Not available for this run: nothing is sent (the banner waits for a level), the key stays
  // unset and the next start sends it.
  platform::WriteFileAtomic(dir_ + "/services.json", R"({"analytics": {"available": false, "status": "NoConnection"}})");
  Start(Options());
  EXPECT_EQ(Sent("analytics"), std::vector<std::string>{});
  EXPECT_EQ(content::Runner::PrefText("app_install"), "(absent)");
  const std::vector<std::string> log = runner_->TakeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "[error] Analytics is not available: NoConnection"), 1);
  EXPECT_EQ(RemoteConfigSort::Instance->fetchedState(), FetchedState::SUCCESS)
      << "the fetch starts without analytics, so the splash is released";

  std::filesystem::remove(dir_ + "/services.json");
  std::filesystem::remove(dir_ + "/analytics.jsonl");
  Start(Options());
  const std::vector<std::string> sent = Sent("analytics");
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[1], "app_install");
  EXPECT_EQ(content::Runner::PrefText("app_install"), "1");
}

TEST_F(SessionTest, ALevelWonPaysTheRemoteGems) {
  LoopbackServer server;
  server.server().Get("/tuning", [](const httplib::Request&, httplib::Response& res) {
    // The value of "sort_data" is itself JSON text inside a string, so its quotes are escaped and
    // it is parsed a second time.
    res.set_content(R"({"sort_data": "{\"level_up_gems\": 77}"})", "application/json");
  });
  // The route is registered before the server starts, so the game's first fetch already finds it.
  server.Run();
  content::RunnerOptions o = Options();
  o.remoteConfigUrl = server.Url("/tuning");
  Start(o);
  // The fetch must have succeeded before the level is played; otherwise the reward would not come
  // from the served value and the final check would mislead.
  ASSERT_EQ(RemoteConfigSort::Instance->fetchedState(), FetchedState::SUCCESS);
  // The balance is compared as a difference, so the test does not depend on how many gems a new
  // player starts with.
  const int before = GameManager::GM->playerInfo.GetGems()->Count();
  Run(kWinLevel);
  EXPECT_EQ(GameManager::GM->playerInfo.GetGems()->Count(), before + 77);
}

}  // namespace
