#pragma once
// What the browser test asks the running game, answered as JSON: where named objects are on
// the canvas (device pixels of the canvas), the
// screen shown, the level, the gems, the solver's next move, the balls with their colours.
//
//   "state"          {"screen": "agreement" | "tutorial" | "menu" | "game" | "complete" | "",
//                     "level": N, "gems": N, "completed": bool, "atRest": bool,
//                     "selected": a tube has its top ball lifted,
//                     "optimum": the least moves of the level once the exact search found them,
//                     "tap": {x, y} of what the tutorial's hand points at, when it takes taps,
//                     "next": [{x, y}, {x, y}] the solver's next move's tubes}
//   "object NAME"    {"shown": bool, "x", "y" (its tap point), "rect": [x, y, w, h],
//                     "text": its caption, or its first child's (as written, in English),
//                     "shownText": that caption as the screen shows it, in the current language}
//   "balls"          [{x, y, r, g, b}, ...] every ball resting in a tube, its centre and colour
#include <string>
#include <string_view>

#include "platform/web/web_app.h"

namespace web {

std::string Probe(platform::web::WebApp& app, std::string_view query);

}  // namespace web
