#pragma once
// A recording browser: it opens nothing and keeps the addresses it was asked to open.
#include <string>
#include <vector>

#include "platform/browser.h"

namespace platform {

// An opener that records each address (and succeeds).
BrowserOpener RecordingBrowser();

// The addresses the recorder was asked to open, oldest first.
std::vector<std::string> OpenedURLs();
void ClearOpenedURLs();

}  // namespace platform
