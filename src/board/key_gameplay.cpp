#include "board/key_gameplay.h"

#include "board/ball.h"
#include "platform/log.h"

void KeyGameplay::OnTriggerEnter2D(platform::Component& otherCollider) {
  if (collected_ || otherCollider.gameObject().GetComponent<Ball>() == nullptr) return;
  collected_ = true;
  platform::Log("Key Collected");
  if (auto* area = gameObject().GetComponent<platform::Collider2D>()) area->SetEnabled(false);
  transform().SetParent(nullptr, true);
  // The level flow credits the key, refreshes the HUD, plays the cue and flies it to the chest.
  if (listener != nullptr) listener->KeyCollected(gameObject());
}
