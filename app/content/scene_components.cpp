#include "content/scene_components.h"

#include "ads/startup_gate.h"

namespace content {

void SplashLoader::Start() { startup_gate::Reached(startup_gate::Step::SplashDone, nextScene); }

void ConfettiBurst::Start() {
  if (auto* emitter = gameObject().GetComponent<platform::ParticleEmitter>()) emitter->Play();
  platform::Destroy(&gameObject(), lifeSeconds);
}

}  // namespace content
