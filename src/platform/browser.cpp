/*
 * Sends web addresses to a replaceable opener, or into a list while none is installed; one mutex
 * guards both.
 */
#include "platform/browser.h"

#include <mutex>

#include "platform/http.h"
#include "platform/log.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::vector<std::string> g_opened;
BrowserOpener g_opener;

}  // namespace

bool OpenURL(std::string_view url) {
  if (!IsHttpUrl(url)) {
    LogWarning("Browser: not an http or https address, not opened: " + std::string(url));
    return false;
  }
  BrowserOpener opener;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Copied so that the call below runs without the lock: an opener that itself calls OpenURL or
    // SetBrowserOpener would otherwise deadlock, since std::mutex is not recursive.
    opener = g_opener;
    if (!opener) {
      g_opened.emplace_back(url);
      return true;
    }
  }
  if (!opener(std::string(url))) {
    LogWarning("Browser: cannot open " + std::string(url));
    return false;
  }
  return true;
}

BrowserOpener SetBrowserOpener(BrowserOpener opener) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The swap leaves the previous opener in the parameter, ready to be returned.
  std::swap(opener, g_opener);
  return opener;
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
