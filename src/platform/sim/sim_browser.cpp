#include "platform/sim/sim_browser.h"

#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
std::vector<std::string> g_opened;

}  // namespace

BrowserOpener RecordingBrowser() {
  return [](const std::string& url) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_opened.push_back(url);
    return true;
  };
}

std::vector<std::string> OpenedURLs() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_opened;
}

void ClearOpenedURLs() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_opened.clear();
}

}  // namespace platform
