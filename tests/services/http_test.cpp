// The HTTP client against a loopback server, and the browser opener.
#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/browser.h"
#include "platform/http.h"
#include "platform/sim/sim_browser.h"
#include "services_fixture.h"

namespace {

using platform::HttpError;
using platform::HttpRequest;

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.server();
    s.Get("/doc", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Tag", "seven");
      res.set_content("{\"a\":\"1\"}", "application/json");
    });
    s.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
      res.status = 429;
      res.set_header("Retry-After", "120");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      res.set_content("late", "text/plain");
    });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/doc"); });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    for (int code : {301, 302, 303}) {
      s.Post("/moved" + std::to_string(code),
             [code](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo", code); });
    }
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_content(req.get_header_value("Content-Type") + " " + req.body, "text/plain");
    });
    server_.Run();
  }
  HttpRequest Get(const std::string& path) {
    HttpRequest r;
    r.url = server_.Url(path);
    return r;
  }
  LoopbackServer server_;
};

TEST_F(HttpTest, AnswersCarryStatusHeadersAndBody) {
  platform::HttpResponse a = platform::HttpFetch(Get("/doc"));
  ASSERT_TRUE(a.ok()) << a.errorText;
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.body, "{\"a\":\"1\"}");
  // The server sent X-Tag; header names are looked up without regard to case.
  EXPECT_EQ(a.Header("x-tag"), "seven");

  a = platform::HttpFetch(Get("/busy"));
  // ok() means that an answer arrived, not that it was a good one: it holds for a 429, so callers
  // must look at status as well.
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a.status, 429);
  EXPECT_EQ(a.Header("Retry-After"), "120");

  a = platform::HttpFetch(Get("/hop"));
  EXPECT_EQ(a.status, 200) << "one redirect is followed";
  EXPECT_EQ(a.body, "{\"a\":\"1\"}");

  HttpRequest post = Get("/echo");
  post.method = "POST";
  post.body = "{\"events\":[]}";
  post.headers.emplace_back("Content-Type", "application/json");
  a = platform::HttpFetch(post);
  EXPECT_EQ(a.status, 201);
  EXPECT_EQ(a.body, "application/json {\"events\":[]}");
}

TEST_F(HttpTest, EveryFailureHasItsKind) {
  struct Case {
    std::string url;
    HttpError error;
    size_t cap;
    double timeout;
  };
  // The cap of 1 << 20 bytes and the 5 s are roomy, so each case meets just the failure it is
  // meant for: /big sends 5000 bytes against a cap of 1000, and /slow takes 0.7 s against 0.3 s.
  // An address without a host or with a space counts as BadScheme too, although it begins with
  // http.
  const Case cases[] = {
      {"ftp://127.0.0.1/x", HttpError::BadScheme, 1 << 20, 5},
      {"file:///etc/passwd", HttpError::BadScheme, 1 << 20, 5},
      {"http://", HttpError::BadScheme, 1 << 20, 5},
      {"http://127.0.0.1/a b", HttpError::BadScheme, 1 << 20, 5},
      {server_.Url("/to-file"), HttpError::BadScheme, 1 << 20, 5},
      {ClosedUrl(), HttpError::NoConnection, 1 << 20, 5},
      {server_.Url("/slow"), HttpError::Timeout, 1 << 20, 0.3},
      {server_.Url("/big"), HttpError::TooLarge, 1000, 5},
      {server_.Url("/loop"), HttpError::TooManyRedirects, 1 << 20, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HttpRequest r;
    r.url = c.url;
    r.maxBodyBytes = c.cap;
    r.timeoutSeconds = c.timeout;
    const platform::HttpResponse a = platform::HttpFetch(r);
    EXPECT_EQ(a.error, c.error) << a.errorText;
    EXPECT_FALSE(a.errorText.empty());
    // A failure hands over no partial body, even when some of it may have arrived, as with /big.
    EXPECT_TRUE(a.body.empty());
  }
}

TEST_F(HttpTest, SendHandsTheAnswerToTheMainLoop) {
  // Runs what earlier tests may have left, so that the count returned in the loop below stands for
  // this request.
  platform::RunPostedCalls();
  int status = 0;
  // The callback writes to a local by reference, so it has to run before the test returns.
  platform::HttpSend(Get("/doc"), [&status](platform::HttpResponse a) { status = a.status; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (platform::PendingAnswers() > 0 && std::chrono::steady_clock::now() < deadline) {
    EXPECT_EQ(status, 0) << "only the main loop runs the answer";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Another pass could find status already set and fail the check at the top of the loop.
    if (platform::RunPostedCalls() > 0) break;
  }
  platform::WaitForServiceAnswers(5);
  EXPECT_EQ(status, 200);
}

TEST_F(HttpTest, APostRedirectedStaysAPostWithItsBody) {
  for (const char* path : {"/moved301", "/moved302", "/moved303"}) {
    SCOPED_TRACE(path);
    HttpRequest r = Get(path);
    r.method = "POST";
    r.headers.emplace_back("Content-Type", "application/json");
    r.body = "[1,2]";
    const platform::HttpResponse a = platform::HttpFetch(r);
    ASSERT_TRUE(a.ok()) << a.errorText;
    EXPECT_EQ(a.status, 201) << "answered as a GET";
    EXPECT_EQ(a.body, "application/json [1,2]");
  }
}

// A server that takes the connection and never answers.
class SilentServer {
 public:
  SilentServer() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 16);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  }
  ~SilentServer() { ::close(fd_); }
  const std::string& url() const { return url_; }

 private:
  int fd_;
  std::string url_;
};

TEST(HttpQuit, QuittingEndsTheTransferUnderWayAndAnswersTheQueuedOnes) {
  SilentServer silent;
  std::atomic<int> answered{0};
  std::atomic<int> abandoned{0};
  auto count = [&](platform::HttpResponse a) {
    ++answered;
    if (a.errorText.find("abandoned at exit") != std::string::npos || a.error == HttpError::Failed) ++abandoned;
  };
  HttpRequest r;
  r.url = silent.url();
  platform::HttpSendOnWorker(r, count);  // under way, never answered
  platform::HttpSendOnWorker(r, count);  // queued behind it
  auto config = platform::MakeHttpRemoteConfig(silent.url(), ::testing::TempDir() + "/quit-remote-config.json");
  config->FetchAsync(0, [](platform::FetchTaskOutcome) {});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto quit = std::chrono::steady_clock::now();
  platform::AbandonHttpTransfers();
  config.reset();  // waits for its fetch's answer
  while (answered < 2 && std::chrono::steady_clock::now() - quit < std::chrono::seconds(20)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - quit).count();
  platform::ResumeHttpTransfers();
  EXPECT_EQ(answered, 2);
  EXPECT_EQ(abandoned, 2);
  // Well inside the 10 and 15 s timeouts a silent server would otherwise cost.
  EXPECT_LT(seconds, 5.0);
  std::printf("quit with a silent server: %.2f s\n", seconds);
}

TEST(Browser, OpensOnlyHttpAndHttpsAddresses) {
  platform::ClearOpenedURLs();
  EXPECT_TRUE(platform::OpenURL("https://example.org/terms"));
  EXPECT_TRUE(platform::OpenURL("HTTP://example.org"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b", "", "https://a b", "-h"}) {
    EXPECT_FALSE(platform::OpenURL(bad)) << bad;
  }
  EXPECT_EQ(platform::OpenedURLs(), (std::vector<std::string>{"https://example.org/terms", "HTTP://example.org"}));

  std::vector<std::string> asked;
  platform::SetBrowserOpener([&asked](const std::string& url) {
    asked.push_back(url);
    return false;
  });
  EXPECT_FALSE(platform::OpenURL("https://example.org/privacy")) << "the opener failed";
  platform::SetBrowserOpener(platform::RecordingBrowser());
  EXPECT_EQ(asked, std::vector<std::string>{"https://example.org/privacy"});
}

}  // namespace
