/*
 * Fires the object's particle emitter, if present, and schedules destruction after lifeSeconds.
 */
#include "content/scene_components.h"

namespace content {

void ConfettiBurst::Start() {
  if (auto* emitter = gameObject().GetComponent<platform::ParticleEmitter>()) emitter->Play();
  platform::Destroy(&gameObject(), lifeSeconds);
}

}  // namespace content
