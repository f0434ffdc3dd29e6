// The remote-config fetcher against the HTTP service on a loopback server and the simulator.
#include <mutex>

#include "platform/headless/headless_app.h"
#include "content/services.h"
#include "platform/sim/sim_analytics.h"
#include "platform/sim/sim_remote_config.h"
#include "services/analytic_events_sort.h"
#include "services/remote_config_sort.h"
#include "services_fixture.h"

namespace {

using platform::SimFetchResult;

// Runs the fetcher against a loopback HTTP server and a simulated service, and checks its state,
// its log lines and the record it publishes. A Served value is the server's next answer: Serve
// stores it under the mutex, and the /config handler reads it when a request comes in. Fetcher
// installs a service, builds a new app on it and returns the component; Fetch starts a fetch,
// waits for its end and returns the log lines. The current record outlives an app, so tests
// publish a known one where they need a starting point.
struct Served {
  int status = 200;
  std::string body;
  // Empty means that the header is not sent at all.
  std::string retryAfter;
};

class RemoteConfigTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // Reads served_ at each request, so a test can change the answer while the server runs. The
    // lock is needed because the handler runs on a server thread.
    server_.server().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      res.status = served_.status;
      if (!served_.retryAfter.empty()) res.set_header("Retry-After", served_.retryAfter);
      res.set_content(served_.body, "application/json");
    });
    server_.Run();
  }
  void TearDown() override {
    app_.reset();
    ServicesTest::TearDown();
  }
  void Serve(Served s) {
    std::lock_guard<std::mutex> lock(mutex_);
    served_ = std::move(s);
  }
  // A fresh run: an app with the fetcher, on `service`.
  RemoteConfigSort& Fetcher(std::unique_ptr<platform::RemoteConfigService> service) {
    // The old app goes before the service is replaced, and the new one is made after it, so a
    // component does not see the service change under it. A reference returned by an earlier call
    // is no longer good from here on.
    app_.reset();
    platform::SetRemoteConfigService(std::move(service));
    app_ = std::make_unique<platform::HeadlessApp>();
    auto* f = platform::CreateGameObject("RemoteConfigSort")->AddComponent<RemoteConfigSort>();
    // By the time this returns, values cached on disk are already in the current record; the
    // offline test relies on that.
    app_->Step(1);
    return *f;
  }
  RemoteConfigSort& HttpFetcher() { return Fetcher(platform::MakeHttpRemoteConfig(server_.Url("/config"))); }
  RemoteConfigSort& SimFetcher(SimFetchResult result, double latency = 0) {
    platform::SimRemoteConfigSettings s;
    s.result = result;
    s.latencySeconds = latency;
    // 77 differs from the default of 50, which shows whether a fetched value reached the record.
    // The value is JSON held as text, as in the documents from the server.
    s.values["sort_data"] = R"({"level_up_gems": 77})";
    return Fetcher(std::make_unique<platform::SimRemoteConfig>(s));
  }
  // Starts a fetch and waits for its end; the log lines of the fetch.
  std::vector<platform::LogLine> Fetch(RemoteConfigSort& f) {
    // Discards the lines written during start-up, so that the result covers this fetch alone.
    platform::TakeLogLines();
    f.InitializeRemoteConfig();
    // EXPECT and not ASSERT, since ASSERT works only in functions that return void.
    EXPECT_TRUE(platform::WaitForServiceAnswers(10));
    return platform::TakeLogLines();
  }

  LoopbackServer server_;
  std::mutex mutex_;
  Served served_;
  std::unique_ptr<platform::HeadlessApp> app_;
};

TEST_F(RemoteConfigTest, HttpAnswersAndWhatTheyDoToTheRecord) {
  RemoteData custom;
  custom.gems_undo = 99;
  RemoteData levelCompleteOff;
  levelCompleteOff.levelComplete = false;
  RemoteData gems77;
  gems77.level_up_gems = 77;
  gems77.gems_undo = custom.gems_undo;
  struct Case {
    const char* what;
    Served served;
    FetchedState state;
    RemoteData record;  // with `custom` current before the fetch
    std::vector<const char*> lines;
    int failOverLines;
  };
  const Case cases[] = {
      {"one member",
       {200, R"({"sort_data": "{\"levelComplete\": false}"})", ""},
       FetchedState::SUCCESS,
       levelCompleteOff,
       {"Fetch completed successfully!", "Remote data loaded and ready (last fetch time 20", "Showing RemoteData",
        "remoteData = {\"mainMenu\":false,\"levelComplete\":false"},
       0},
      {"empty text", {200, R"({"sort_data": ""})", ""}, FetchedState::SUCCESS, RemoteData{}, {"remoteData is null = {"}, 0},
      {"key absent", {200, R"({"other": "1"})", ""}, FetchedState::SUCCESS, RemoteData{}, {"remoteData is null = {"}, 0},
      {"text not JSON",
       {200, R"({"sort_data": "{level_up_gems"})", ""},
       FetchedState::SUCCESS,
       custom,
       {"the current values stay"},
       0},
      {"negative price",
       {200, R"({"sort_data": "{\"gems_undo\": -5, \"level_up_gems\": 77}"})", ""},
       FetchedState::SUCCESS,
       gems77,
       {"gems_undo = -5 is outside 0 .. 100000; the current value stays"},
       0},
      {"reward that overflows when doubled",
       {200, R"({"sort_data": "{\"level_up_gems\": 2147483647, \"gems_undo\": 99}"})", ""},
       FetchedState::SUCCESS,
       custom,
       {"level_up_gems = 2147483647 is outside 0 .. 10000; the current value stays"},
       0},
      {"throttled",
       {429, "", "120"},
       FetchedState::FAILED,
       custom,
       {"Fetch encountered an error.", "Fetch throttled until 20"},
       1},
      {"server error",
       {503, "", ""},
       FetchedState::FAILED,
       custom,
       {"Fetch encountered an error.", "Fetch failed for unknown reason"},
       1},
      {"document of numbers", {200, R"({"sort_data": 5})", ""}, FetchedState::FAILED, custom, {"the document is invalid"}, 1},
      {"document not JSON", {200, "<html>", ""}, FetchedState::FAILED, custom, {"the document is invalid"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_ + "/RemoteConfig.json");
    Serve(c.served);
    CurrentRemoteDataHolder().Publish(custom);
    RemoteConfigSort& f = HttpFetcher();
    const auto lines = Fetch(f);
    EXPECT_EQ(f.fetchedState(), c.state);
    EXPECT_EQ(*f.remoteData(), c.record);
    for (const char* line : c.lines) EXPECT_EQ(LogCount(lines, line), 1) << line;
    EXPECT_EQ(LogCount(lines, "Fail-over"), c.failOverLines);
    EXPECT_EQ(f.isFailOverValuesSet(), c.failOverLines > 0);
  }
}

TEST_F(RemoteConfigTest, NoServerFailsOnceWithTheDefaults) {
  RemoteConfigSort& f = Fetcher(platform::MakeHttpRemoteConfig(ClosedUrl("/config")));
  // The state before a fetch has ended; making the component does not change it.
  EXPECT_EQ(f.fetchedState(), FetchedState::UNKNOWN);
  auto lines = Fetch(f);
  EXPECT_EQ(f.fetchedState(), FetchedState::FAILED);
  EXPECT_EQ(*f.remoteData(), RemoteData{});
  EXPECT_EQ(LogCount(lines, "Fetch encountered an error."), 1);
  EXPECT_EQ(LogCount(lines, "Fetch failed for unknown reason"), 1);
  EXPECT_EQ(LogCount(lines, "Fail-over"), 1) << "the task failure and the status both call it; it runs once";
  // The same component fails a second time, which must not set the fail-over values again.
  lines = Fetch(f);
  EXPECT_EQ(LogCount(lines, "Fail-over"), 0) << "once per run";
}

TEST_F(RemoteConfigTest, AnOfflineStartUsesTheLastActivatedValues) {
  Serve({200, R"({"sort_data": "{\"level_up_gems\": 77}"})", ""});
  // A successful fetch over HTTP also writes the values to RemoteConfig.json, which the rest of
  // the test builds on.
  Fetch(HttpFetcher());
  EXPECT_EQ(CurrentRemoteData()->level_up_gems, 77);
  ASSERT_TRUE(std::filesystem::exists(dir_ + "/RemoteConfig.json"));

  // The next run, offline: the fetch fails, the record is the one activated last.
  CurrentRemoteDataHolder().Publish(RemoteData{});
  // With the defaults published and the server stopped, a 77 from here on can come only from the
  // file on disk.
  server_.Stop();
  RemoteConfigSort& f = HttpFetcher();
  EXPECT_EQ(CurrentRemoteData()->level_up_gems, 77) << "the initial record";
  Fetch(f);
  EXPECT_EQ(f.fetchedState(), FetchedState::FAILED);
  // The failed fetch does not put the defaults back over the values from disk.
  EXPECT_EQ(CurrentRemoteData()->level_up_gems, 77);

  // A damaged cache is logged and ignored.
  for (const char* bad : {"{\"values\": {\"sort_data\": 5}, \"fetchTimeMs\": 1}", "[]", "{\"values\"", "",
                          R"({"values": {"sort_data": "{\"level_up_gems\": 77}"}, "fetchTimeMs": -1})",
                          R"({"values": {"sort_data": "{\"level_up_gems\": 77}"}, "fetchTimeMs": 18446744073709551615})"}) {
    SCOPED_TRACE(bad);
    // The damage varies: a number where text belongs, an array at the top, a cut-off document, an
    // empty file, and fetch times that are negative or 2^64 - 1, too large for a signed 64-bit
    // integer. The last two carry a good 77, which must be refused along with the time.
    platform::WriteFileAtomic(dir_ + "/RemoteConfig.json", bad);
    CurrentRemoteDataHolder().Publish(RemoteData{});
    platform::TakeLogLines();
    // The result is not needed; making the fetcher is what reads the file.
    HttpFetcher();
    EXPECT_EQ(*CurrentRemoteData(), RemoteData{});
    EXPECT_EQ(LogCount(platform::TakeLogLines(), "is unreadable"), 1);
  }
}

TEST_F(RemoteConfigTest, EverySimulatedStatus) {
  struct Case {
    SimFetchResult result;
    FetchedState state;
    const char* line;
    int level_up_gems;
  };
  // 50 is the default and 77 the simulator's value, so Success is the one result that changes the
  // record. Pending does end the wait, but it settles nothing, and the state stays UNKNOWN.
  const Case cases[] = {
      {SimFetchResult::Pending, FetchedState::UNKNOWN, "Latest Fetch call still pending.", 50},
      {SimFetchResult::Success, FetchedState::SUCCESS, "Fetch completed successfully!", 77},
      {SimFetchResult::Cancelled, FetchedState::FAILED, "Fetch canceled.", 50},
      {SimFetchResult::Failed, FetchedState::FAILED, "Fetch failed for unknown reason", 50},
      {SimFetchResult::Throttled, FetchedState::FAILED, "Fetch throttled until ", 50},
      {SimFetchResult::Invalid, FetchedState::FAILED, "Fetch encountered an error.", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    // Removes the 77 that the Success case leaves behind; the cases after it expect 50 again.
    CurrentRemoteDataHolder().Publish(RemoteData{});
    RemoteConfigSort& f = SimFetcher(c.result);
    const auto lines = Fetch(f);
    EXPECT_EQ(f.fetchedState(), c.state);
    EXPECT_EQ(LogCount(lines, c.line), 1);
    EXPECT_EQ(CurrentRemoteData()->level_up_gems, c.level_up_gems);
  }
}

TEST_F(RemoteConfigTest, OneFetchAtATime) {
  // The latency keeps the first fetch running while the next two are asked for.
  RemoteConfigSort& f = SimFetcher(SimFetchResult::Success, 0.2);
  platform::TakeLogLines();
  f.InitializeRemoteConfig();
  f.InitializeRemoteConfig();
  // Starter returns a callable that starts a fetch by the same rule. Of the three requests one
  // runs and two are refused, which gives one fetch and two log lines.
  f.Starter()();
  ASSERT_TRUE(platform::WaitForServiceAnswers(10));
  EXPECT_EQ(platform::SimRemoteConfigService()->fetchCount(), 1);
  EXPECT_EQ(LogCount(platform::TakeLogLines(), "a fetch is running"), 2);
  f.InitializeRemoteConfig();  // after the end, a new fetch may start
  ASSERT_TRUE(platform::WaitForServiceAnswers(10));
  EXPECT_EQ(platform::SimRemoteConfigService()->fetchCount(), 2);
}

// Readiness and fetch answer on worker threads while the main loop reads the record and the
// state, and the objects go away with answers in flight. Meant for the sanitizer build.
TEST_F(RemoteConfigTest, ReadinessAndFetchRaceTheMainLoop) {
  // The delays vary with the round: 0 to 3 ms for the fetch and 0 to 2 ms for readiness. As 4 and
  // 3 have no common factor, all 12 pairs come up within the 40 rounds, in changing order of
  // arrival.
  for (int round = 0; round < 40; ++round) {
    platform::SimRemoteConfigSettings s;
    s.latencySeconds = (round % 4) * 0.001;
    s.values["sort_data"] = R"({"level_up_gems": 77, "gems_undo": 30})";
    app_.reset();
    ASSERT_TRUE(platform::WaitForServiceAnswers(10));  // the answers of a round whose objects went
    platform::SetRemoteConfigService(std::make_unique<platform::SimRemoteConfig>(s));
    auto analytics = std::make_unique<platform::RecordingAnalytics>();
    analytics->readinessDelaySeconds = (round % 3) * 0.001;
    platform::SetAnalyticsService(std::move(analytics));
    CurrentRemoteDataHolder().Publish(RemoteData{});
    app_ = std::make_unique<platform::HeadlessApp>();
    platform::GameObject* o = platform::CreateGameObject("AnalyticEventsSort");
    RemoteConfigSort* f = o->AddComponent<RemoteConfigSort>();
    o->AddComponent<AnalyticEventsSort>();
    platform::CreateGameObject("Duplicate")->AddComponent<AnalyticEventsSort>();
    // Rounds 4, 9 and so on up to 39. The pointer f is dead after the reset, so the checks below
    // are skipped, and the outstanding answers are waited for at the start of the next round or
    // after the loop.
    if (round % 5 == 4) {
      app_.reset();  // gone before any answer
      continue;
    }
    // The frame limit keeps the loop from running for ever if no answer comes.
    for (int frame = 0; frame < 2000 && f->fetchedState() == FetchedState::UNKNOWN; ++frame) {
      // Taken once per frame, so that both checks look at the same record even if a worker
      // publishes a new one in between.
      const auto record = CurrentRemoteData();
      ASSERT_TRUE(record->level_up_gems == 50 || record->level_up_gems == 77);
      // 77 and 30 are served together, so finding one without the other would mean that a record
      // was changed field by field while it was being read.
      ASSERT_EQ(record->level_up_gems == 77, record->gems_undo == 30) << "a record is swapped whole";
      app_->Step(1);
      std::this_thread::yield();
    }
    // The loop may have ended at its frame limit, so the state is final only after this wait.
    ASSERT_TRUE(platform::WaitForServiceAnswers(10));
    EXPECT_EQ(f->fetchedState(), FetchedState::SUCCESS);
    EXPECT_EQ(CurrentRemoteData()->level_up_gems, 77);
    EXPECT_LE(platform::SimRemoteConfigService()->fetchCount(), 2) << "the duplicate sender may start one more";
  }
  // The last round is one that drops its app early, so answers may still be on their way. They are
  // waited for here and do not spill into the next test.
  app_.reset();
  platform::WaitForServiceAnswers(10);
}

// The simulator's times from services.json: a throttling period far past a week would overflow
// the end time in ms.
TEST(ServicesFileTest, SimulatedTimesAreKeptWithinTheirRanges) {
  struct Case {
    const char* text;
    double latency, throttle, delay;
  };
  const Case cases[] = {
      {R"({"remote_config": {"throttle_seconds": 1e300, "latency": 1e9}, "analytics": {"delay": 1e9}})", 60, 604800, 60},
      {R"({"remote_config": {"throttle_seconds": -1e300, "latency": -1}, "analytics": {"delay": -1}})", 0, 0, 0},
      {R"({"remote_config": {"throttle_seconds": 60, "latency": 0.5}, "analytics": {"delay": 0.5}})", 0.5, 60, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const content::ServicesFile f = content::ReadServicesFile(c.text);
    EXPECT_EQ(f.remoteConfig.latencySeconds, c.latency);
    EXPECT_EQ(f.remoteConfig.throttleSeconds, c.throttle);
    EXPECT_EQ(f.analyticsDelaySeconds, c.delay);
  }
}

}  // namespace
