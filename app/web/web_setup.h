#pragma once
// The game's content on the web page: pictures drawn on first use, the scenes, the keys.
#include "platform/web/web_app.h"

namespace web {

// The game (or with demoTubes > 0 the busy demo board); false when the catalogue is unreadable.
bool SetUpGame(platform::web::WebApp& app, int demoTubes);

}  // namespace web
