#pragma once
// Opening an address in the desktop browser. Only http and https addresses are opened.
// The SDL and web front ends install an opener that asks the desktop or the page; headless runs
// install the recorder (platform/sim). With none installed nothing opens.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// False (with a log line) when the address is not http or https, no opener is installed or the
// opener failed.
bool OpenURL(std::string_view url);

using BrowserOpener = std::function<bool(const std::string& url)>;
// Installs an opener (empty: none); returns the previous one.
BrowserOpener SetBrowserOpener(BrowserOpener opener);

}  // namespace platform
