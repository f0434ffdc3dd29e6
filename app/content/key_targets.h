#pragma once
// The keys of a keyboard beyond the phone: what object each key taps. Shared by the window and
// the headless runner's `key` command. Tab, the arrows, Return and Space move and press the
// keyboard focus in the engine's input system (ui.h) and tap nothing here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/scene.h"

namespace content {

// 1-9 and 0 tap tubes 1-10, U undo, H hint; Escape closes the top panel (its close button),
// else resumes from the pause panel, else pauses. nullptr when the key taps nothing now.
platform::GameObject* KeyTarget(platform::KeyCode key);

// Key names as scripts write them ("1", "u", "escape", "tab", "up", "return", ...).
std::optional<platform::KeyCode> KeyFromName(std::string_view name);
const std::vector<std::string>& KeyNames();

}  // namespace content
