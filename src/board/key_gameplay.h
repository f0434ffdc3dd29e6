#pragma once
// The key lying in an empty tube: a ball that enters its trigger area collects it once.
#include "board/board_listener.h"
#include "platform/physics2d.h"
#include "platform/scene.h"

class KeyGameplay : public platform::Component {
 public:
  void OnTriggerEnter2D(platform::Component& otherCollider) override;
  bool collected() const { return collected_; }
  BoardListener* listener = nullptr;  // set by the board builder that places the key

 private:
  bool collected_ = false;
};
