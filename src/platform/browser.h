#pragma once
// Opening an address in the desktop browser. Only http and https addresses are opened.
// The SDL app installs an opener that asks the desktop (SDL_OpenURL); until then, and in
// headless runs, the addresses are recorded.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// False (with a log line) when the address is not http or https or the opener failed.
bool OpenURL(std::string_view url);

using BrowserOpener = std::function<bool(const std::string& url)>;
// Installs an opener (empty: the recorder); returns the previous one.
BrowserOpener SetBrowserOpener(BrowserOpener opener);

// The addresses the recorder was asked to open, oldest first.
std::vector<std::string> OpenedURLs();
void ClearOpenedURLs();

}  // namespace platform
