#include "content/key_targets.h"

#include <string>
#include <utility>

#include "board/container.h"
#include "board/container_manager.h"
#include "levels/ui_manager.h"
#include "platform/ui.h"

namespace content {
namespace {

using platform::KeyCode;

// Gives nullptr for a missing button and for one that is inactive itself or under an inactive
// parent.
platform::GameObject* Shown(platform::Button* b) {
  return b != nullptr && b->gameObject().activeInHierarchy() ? &b->gameObject() : nullptr;
}

const std::vector<std::pair<std::string, KeyCode>>& NamedKeys() {
  static const std::vector<std::pair<std::string, KeyCode>> keys = [] {
    std::vector<std::pair<std::string, KeyCode>> k;
    // The cast needs digit key codes equal to their characters; KeyTarget's subtraction of '0'
    // rests on the same rule.
    for (char c = '0'; c <= '9'; ++c) k.emplace_back(std::string(1, c), static_cast<KeyCode>(c));
    k.emplace_back("u", KeyCode::U);
    k.emplace_back("h", KeyCode::H);
    k.emplace_back("escape", KeyCode::Escape);
    k.emplace_back("tab", KeyCode::Tab);
    k.emplace_back("up", KeyCode::UpArrow);
    k.emplace_back("down", KeyCode::DownArrow);
    k.emplace_back("left", KeyCode::LeftArrow);
    k.emplace_back("right", KeyCode::RightArrow);
    k.emplace_back("return", KeyCode::Return);
    k.emplace_back("space", KeyCode::Space);
    return k;
  }();
  return keys;
}

}  // namespace

platform::GameObject* KeyTarget(KeyCode key) {
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) {
    const int digit = static_cast<int>(key) - '0';
    const int id = digit == 0 ? 9 : digit - 1;
    ContainerManager* cm = ContainerManager::CM;
    Container* tube = cm != nullptr ? cm->GetContainer(id) : nullptr;
    return tube != nullptr && tube->gameObject().activeInHierarchy() ? &tube->gameObject() : nullptr;
  }
  UiManager* ui = UiManager::instance;
  switch (key) {
    case KeyCode::U: return ui != nullptr ? Shown(ui->gameScreen()->undoBtn) : platform::FindObject("UndoBtn");
    case KeyCode::H: return ui != nullptr ? Shown(ui->gameScreen()->hintBtn) : platform::FindObject("HintBtn");
    case KeyCode::Escape: {
      // The top panel's close button is the one a tap can reach: the last in reading order.
      platform::GameObject* close = nullptr;
      for (platform::Button* b : platform::KeyboardFocus::Focusable()) {
        const std::string& name = b->gameObject().name;
        if (name == "CloseBtn" || name == "closeBtn" || name == "close" || name == "Close") close = &b->gameObject();
      }
      if (close != nullptr) return close;
      if (platform::GameObject* resume = platform::FindObject("ResumeBtn")) return resume;
      return platform::FindObject("PauseBtn");
    }
    default: return nullptr;
  }
}

// The match is exact and case-sensitive: "u" is found, "U" gives nullopt. A known name may still
// have no target, as "tab" does in KeyTarget.
std::optional<KeyCode> KeyFromName(std::string_view name) {
  for (const auto& [n, key] : NamedKeys()) {
    if (n == name) return key;
  }
  return std::nullopt;
}

const std::vector<std::string>& KeyNames() {
  // Keeps the table's order, "0" to "9" first; being static, the returned reference stays valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [n, key] : NamedKeys()) out.push_back(n);
    return out;
  }();
  return names;
}

}  // namespace content
