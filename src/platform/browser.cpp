#include "platform/browser.h"

#include <mutex>

#include "platform/http.h"
#include "platform/log.h"

namespace platform {
namespace {

std::mutex g_mutex;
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
    opener = g_opener;
  }
  if (!opener) {
    LogWarning("Browser: no browser installed, not opened: " + std::string(url));
    return false;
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

}  // namespace platform
