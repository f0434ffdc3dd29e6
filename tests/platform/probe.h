#pragma once
// Test support: a component that records its lifecycle into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace probe {

using Journal = std::vector<std::string>;

class Recorder : public platform::Component {
 public:
  Recorder(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    if (logUpdates) Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

  std::function<void(Recorder&)> onAwake;
  std::function<void(Recorder&)> onUpdate;
  bool logUpdates = true;
  int updates = 0;

 private:
  void Note(const char* what) { journal_->push_back(tag_ + ":" + what); }
  Journal* journal_;
  std::string tag_;
};

// Entries of the journal that start with `tag` + ":".
inline Journal Of(const Journal& j, const std::string& tag) {
  Journal out;
  for (const auto& e : j) {
    // Searching backwards from position 0 can match only at the very start, and the added colon
    // keeps tag "o1" from matching "o10:Awake".
    if (e.rfind(tag + ":", 0) == 0) out.push_back(e.substr(tag.size() + 1));
  }
  return out;
}

}  // namespace probe
