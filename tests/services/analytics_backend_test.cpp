// The analytics back end: events queued on disk first, posted in batches, none lost across a
// kill and an offline start; dropped only past the cap.
#include <signal.h>
#include <sys/wait.h>

#include <map>
#include <set>

#include "platform/analytics_backend.h"
#include "content/services.h"
#include "platform/sim/sim_analytics.h"
#include "services_fixture.h"

namespace {

// Follows numbered events through a back end that queues them in a file, first with nobody
// listening and then with a loopback server, and compares the counters, the posted batches and the
// file. Options gives each back end in a test the same queue file, which is how one picks up what
// an earlier process left. Send logs events named by prefix and index, so that each can be
// recognised on the server. Posting goes on in the background while the test thread sleeps or
// polls, so the data shared with the server's handler needs a mutex.
class AnalyticsBackendTest : public ServicesTest {
 protected:
  platform::AnalyticsBackendOptions Options(std::string url, size_t cap = 10000) const {
    platform::AnalyticsBackendOptions o;
    o.url = std::move(url);
    o.queueFile = dir_ + "/analytics_queue.jsonl";
    o.maxQueued = cap;
    // With batches of four, the fifteen events of the first test need at least four posts (4 + 4 +
    // 4 + 3). The short backoffs let retries happen within the tests' waits.
    o.batchSize = 4;
    o.firstBackoffSeconds = 0.02;
    o.maxBackoffSeconds = 0.05;
    return o;
  }
  static void Send(platform::AnalyticsBackend& b, const std::string& prefix, int n) {
    for (int i = 0; i < n; ++i) {
      b.LogEvent(prefix + std::to_string(i), {platform::AnalyticsParameter{"level", static_cast<int64_t>(i)}});
    }
  }
};

TEST_F(AnalyticsBackendTest, NoEventIsLostAcrossAKillAndAnOfflineStart) {
  const std::string offline = ClosedUrl("/events");
  // The events are logged in a process of its own, because SIGKILL ends it without destructors or
  // a final flush. They survive only if LogEvent has already written them to the file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::AnalyticsBackend b(std::make_unique<platform::RecordingAnalytics>(), Options(offline));
    Send(b, "killed_", 10);
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  {  // An offline start: what the killed run left is still queued, and more is added.
    // The scope also ends this back end before the next one opens the same queue file.
    platform::AnalyticsBackend b(std::make_unique<platform::RecordingAnalytics>(), Options(offline));
    EXPECT_EQ(b.queued(), 10u);
    Send(b, "offline_", 5);
    // Long enough for failed posts and retries, with backoffs of 20 to 50 ms. A failed post must
    // leave its events queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(b.queued(), 15u);
  }

  LoopbackServer server;
  std::mutex mutex;
  std::multiset<std::string> ids;
  std::set<std::string> names;
  int posts = 0;
  server.server().Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
    const platform::Json batch = platform::Json::parse(req.body);
    std::lock_guard<std::mutex> lock(mutex);
    ++posts;
    for (const auto& e : batch["events"]) {
      ids.insert(e["id"].get<std::string>());
      names.insert(e["name"].get<std::string>());
    }
    // The handler has already noted the events of the post it refuses, so these are seen again
    // when they are sent anew.
    res.status = posts == 1 ? 503 : 200;  // the first post fails and is retried
  });
  server.Run();
  platform::AnalyticsBackend b(std::make_unique<platform::RecordingAnalytics>(), Options(server.Url("/events")));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls until the queue is empty; the deadline turns a stuck queue into a failed check instead
  // of a hang.
  while (b.queued() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(b.queued(), 0u);
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(names.size(), 15u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(names.count("killed_" + std::to_string(i)), 1u) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(names.count("offline_" + std::to_string(i)), 1u) << i;
  // Also shows that a retry keeps the ids: new ones for the refused batch would bring the distinct
  // count above 15.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 15u) << "every event has its own id";
  // The "?" keeps a file that cannot be read from passing as an empty one.
  EXPECT_EQ(platform::ReadWholeFile(dir_ + "/analytics_queue.jsonl").value_or("?"), "");
}

TEST_F(AnalyticsBackendTest, PastTheCapTheOldestAreDroppedWithALogLine) {
  // One usable event, one line that is not JSON and one cut off in the middle: one is kept and two
  // are dropped.
  platform::WriteFileAtomic(dir_ + "/analytics_queue.jsonl", "{\"id\":\"x\",\"name\":\"old\"}\nnot an event\n{\"id\":");
  platform::ClearLogLines();
  platform::AnalyticsBackend b(std::make_unique<platform::RecordingAnalytics>(), Options(ClosedUrl("/"), 5));
  EXPECT_TRUE(platform::LogContains("2 unreadable lines dropped"));
  EXPECT_EQ(b.queued(), 1u);
  Send(b, "e", 7);
  EXPECT_EQ(b.queued(), 5u);
  // 1 event from the file and 7 new ones make 8, and the cap of 5 leaves 3 to drop. The two
  // unreadable lines are not part of this count.
  EXPECT_EQ(b.dropped(), 3u);
  EXPECT_TRUE(platform::LogContains("Analytics queue full (5 events)"));
  // The simulator behind it got every call.
  EXPECT_EQ(dynamic_cast<platform::RecordingAnalytics&>(b.inner()).Events().size(), 7u);
}

TEST_F(AnalyticsBackendTest, EveryQueuedLineKeptMakesABatchTheServerCanRead) {
  const std::string good = R"({"id":"r-1","time":1,"name":"level_start","params":{"level":1}})";
  // An event with a NUL byte and junk after it, and one an editor gave a byte order mark.
  const std::string text = good + "\n" + std::string(R"({"id":"r-2","name":"a"})") + std::string(1, '\0') +
                           "junk\n\xEF\xBB\xBF{\"id\": \"r-3\", \"name\": \"b\"}\n";
  size_t bad = 0;
  const std::vector<std::string> events = platform::ReadAnalyticsQueue(text, &bad);
  // The first line comes back byte for byte. The third loses its byte order mark and its spaces,
  // so kept lines are in compact form.
  EXPECT_EQ(events, (std::vector<std::string>{good, R"({"id":"r-3","name":"b"})"}));
  // The line with the NUL is refused as a whole, although the text before the NUL would parse by
  // itself.
  EXPECT_EQ(bad, 1u);
  // The kept lines end up in one JSON body, so a single bad line among them would make the whole
  // batch unreadable.
  const std::optional<platform::Json> body = platform::ParseJson(platform::AnalyticsBatchBody(events));
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["events"].size(), 2u);
}

}  // namespace

namespace {

// Each analytics service given its own address posts its own calls there (the command line's
// SERVICE=URL entries over the services file's), each with its own queue.
TEST_F(AnalyticsBackendTest, EachServicePostsToItsOwnAddress) {
  LoopbackServer server;
  std::mutex mutex;
  std::map<std::string, std::vector<std::string>> got;  // path -> event names
  for (const char* path : {"/a", "/b", "/c", "/p", "/file"}) {
    server.server().Post(path, [&mutex, &got, path](const httplib::Request& req, httplib::Response& res) {
      const platform::Json batch = platform::Json::parse(req.body);
      std::lock_guard<std::mutex> lock(mutex);
      for (const auto& e : batch["events"]) got[path].push_back(e["name"].get<std::string>());
      res.status = 200;
    });
  }
  server.Run();
  std::ofstream(dir_ + "/services.json")
      << platform::Json{{"analytics_url", {{"progression", server.Url("/file")}, {"attribution", server.Url("/file")}}}}.dump();
  EXPECT_EQ(content::SplitAnalyticsUrl("https://x.test/e?k=v")->first, "analytics");
  EXPECT_FALSE(content::SplitAnalyticsUrl("nosuch=https://x.test").has_value());
  content::ServiceOptions options;
  options.analyticsUrls = {server.Url("/a"), "app_events=" + server.Url("/b"), "attribution=" + server.Url("/c")};
  content::InstallServices(options);
  platform::Analytics().LogEvent("level_start", {});
  platform::AppEvents().LogAppEvent("app_launch");
  platform::AppEvents().LogPurchase(1.5f, "USD", {});
  platform::Attribution().ValidateAndSendInAppPurchase({"MIIBkey", "sig", "{}", "1.99", "USD", {}});
  platform::ProgressionAnalytics().DesignEvent("Level Started 1", std::nullopt);
  platform::ProgressionAnalytics().ProgressionEvent(platform::ProgressionStatus::Start, "Level 1");
  const std::map<std::string, std::vector<std::string>> want = {
      {"/a", {"level_start"}},
      {"/b", {"log_app_event", "log_purchase"}},
      {"/c", {"validate_and_send_in_app_purchase"}},
      {"/file", {"design_event", "progression_start"}},
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (got == want || std::chrono::steady_clock::now() > deadline) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(got, want);
  for (const char* queue : {"app_events_queue.jsonl", "attribution_queue.jsonl", "progression_queue.jsonl"}) {
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/" + queue)) << queue;
  }
}

}  // namespace
