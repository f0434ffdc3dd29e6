#pragma once
// A loopback HTTP server for the service tests, and a fresh data folder with fresh services.
#include <gtest/gtest.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics.h"
#include "platform/data_folder.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/prefs.h"
#include "platform/remote_config.h"
#include "platform/sim/sim_analytics.h"
#include "platform/sim/sim_remote_config.h"
#include "services/remote_data_holder.h"

class LoopbackServer {
 public:
  LoopbackServer() : port_(server_.bind_to_any_port("127.0.0.1")) {}
  ~LoopbackServer() { Stop(); }
  httplib::Server& server() { return server_; }
  // Returns once the server reports that it is running, so a request sent straight afterwards
  // finds a listener.
  void Run() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Stopping makes the listening call return, which lets the join finish. The joinable check
  // covers a server that was never run and a second call from the destructor.
  void Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  // Must stay declared before port_: members are constructed in declaration order, and port_'s
  // initialiser binds this server.
  httplib::Server server_;
  int port_;
  std::thread thread_;
};

// An address nobody listens on: a port bound (not listened on) and released again.
inline std::string ClosedUrl(const std::string& path = "/") {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + path;
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tubesort-services-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    platform::SetPersistentDataPath(dir_);
    platform::prefs::Reload();
    platform::ClearLogLines();
    CurrentRemoteDataHolder().Publish(RemoteData{});
  }
  void TearDown() override {
    platform::WaitForServiceAnswers(10);
    platform::SetRemoteConfigService(std::make_unique<platform::SimRemoteConfig>());
    platform::SetAnalyticsService(std::make_unique<platform::RecordingAnalytics>());
    platform::SetAppEventsService(std::make_unique<platform::SimAppEvents>());
    platform::SetAttributionService(std::make_unique<platform::SimAttribution>());
    platform::SetProgressionAnalyticsService(std::make_unique<platform::RecordingProgressionAnalytics>());
    CurrentRemoteDataHolder().Publish(RemoteData{});
    platform::prefs::Reload();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The lines of "analytics.jsonl", parsed.
  std::vector<platform::Json> AnalyticsLines() const {
    std::vector<platform::Json> out;
    std::ifstream in(dir_ + "/analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) out.push_back(platform::Json::parse(line));
    return out;
  }
  // Counts matching lines, not matches: a line that contains the fragment twice adds one.
  static int LogCount(const std::vector<platform::LogLine>& lines, std::string_view fragment) {
    int n = 0;
    for (const auto& l : lines) n += l.text.find(fragment) != std::string::npos;
    return n;
  }

  std::string dir_;
};
