#include "platform/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/device.h"
#include "platform/random.h"

namespace platform {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

template <class T>
void EraseValue(std::vector<T*>& v, T* value) {
  auto it = std::find(v.begin(), v.end(), value);
  if (it != v.end()) v.erase(it);
}

}  // namespace

// ---- trails ----

TrailRenderer::~TrailRenderer() {
  if (system_ != nullptr) system_->Remove(this);
}

// Only the indices are reset; the old points stay in the array but are no longer counted.
void TrailRenderer::Clear() {
  head_ = 0;
  count_ = 0;
}

void TrailRenderer::OnEnable() {
  // Starting empty keeps a re-enabled trail from joining its old position to the new one.
  Clear();
  Trails().Add(this);
}

void TrailRenderer::OnDisable() {
  if (system_ != nullptr) system_->Remove(this);
  Clear();
}

// The points form a ring: head_ is the oldest and count_ the number in use. Expiry runs before the
// emitting check, so a trail that has stopped emitting still shrinks away.
void TrailRenderer::Record(Vec3 position, double now) {
  // Drop points older than the trail's time.
  while (count_ > 0 && now - points_[static_cast<size_t>(head_)].time > static_cast<double>(time)) {
    head_ = (head_ + 1) % kMaxPoints;
    --count_;
  }
  if (!emitting) return;
  if (count_ > 0) {
    // Distance is measured from the newest kept point, not from last frame's position, so slow
    // movement adds up until it earns a point.
    const Point& last = point(count_ - 1);
    if ((position - last.position).Length() < minVertexDistance) return;
  }
  if (count_ == kMaxPoints) {  // full: the oldest point gives way
    head_ = (head_ + 1) % kMaxPoints;
    --count_;
  }
  // The index wraps: with head_ at kMaxPoints - 1 and two points in use, the new one goes to index
  // 1.
  points_[static_cast<size_t>((head_ + count_) % kMaxPoints)] = Point{position, now};
  ++count_;
}

TrailSystem::~TrailSystem() {
  for (TrailRenderer* t : trails_) t->system_ = nullptr;
}

void TrailSystem::Add(TrailRenderer* t) {
  if (t->system_ == this) return;
  if (t->system_ != nullptr) t->system_->Remove(t);
  t->system_ = this;
  trails_.push_back(t);
}

void TrailSystem::Remove(TrailRenderer* t) {
  EraseValue(trails_, t);
  t->system_ = nullptr;
}

void TrailSystem::OnFrame(const TimeSnapshot& time) {
  for (TrailRenderer* t : trails_) {
    if (t->isActiveAndEnabled()) t->Record(t->transform().position(), time.time);
  }
}

void TrailSystem::OnObjectDestroyed(GameObject& object) {
  // Walking backwards lets an entry be erased without skipping the next, as one object may carry
  // several trails.
  for (size_t i = trails_.size(); i-- > 0;) {
    if (&trails_[i]->gameObject() == &object) {
      trails_[i]->system_ = nullptr;
      trails_.erase(trails_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

TrailSystem& Trails() {
  Engine& engine = Engine::Current();
  if (auto* s = engine.GetSystem<TrailSystem>()) return *s;
  Tweens();  // trails record positions after the tweens have moved things
  auto owned = std::make_unique<TrailSystem>();
  TrailSystem* raw = owned.get();
  engine.AddSystem(FramePhase::Tweens, std::move(owned));
  return *raw;
}

// ---- camera ----

Camera::~Camera() {
  if (listed_) EraseValue(Cameras(), this);
}

// The main camera is the one enabled longest; disabling and re-enabling it moves it behind the
// others.
Camera* Camera::main() {
  const auto& cameras = Cameras();
  return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() {
  if (!listed_) Cameras().push_back(this);
  listed_ = true;
}

void Camera::OnDisable() {
  if (listed_) EraseValue(Cameras(), this);
  listed_ = false;
}

float Camera::HalfWidth(Vec2 viewport) const {
  // orthographicSize is half the view's height in world units: size 5 in a 200 by 100 viewport
  // gives a half width of 10.
  return viewport.y > 0 ? orthographicSize * viewport.x / viewport.y : orthographicSize;
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const { return ScreenToWorld(screen, ScreenSize()); }

Vec3 Camera::ScreenToWorld(Vec2 screen, Vec2 viewport) const {
  // Screen points are offsets from the view's centre. With size 5 and a height of 1000, one point
  // is 0.01 units, so x = 200 lands 2 units right of the camera.
  const float unitsPerPoint = viewport.y > 0 ? 2.0f * orthographicSize / viewport.y : 0.0f;
  const Vec3 eye = transform().position();
  return {eye.x + screen.x * unitsPerPoint, eye.y + screen.y * unitsPerPoint, 0.0f};
}

Vec2 Camera::WorldToScreen(Vec3 world) const { return WorldToScreen(world, ScreenSize()); }

Vec2 Camera::WorldToScreen(Vec3 world, Vec2 viewport) const {
  const float pointsPerUnit = orthographicSize > 0 ? viewport.y / (2.0f * orthographicSize) : 0.0f;
  const Vec3 eye = transform().position();
  return {(world.x - eye.x) * pointsPerUnit, (world.y - eye.y) * pointsPerUnit};
}

Tween DOOrthoSize(Camera& camera, float to, float duration) {
  Camera* c = &camera;
  return DOFloat(
      &camera.gameObject(), [c] { return c->orthographicSize; }, [c](float v) { c->orthographicSize = v; }, to, duration);
}

// ---- particles ----

ParticleEmitter::~ParticleEmitter() {
  if (system_ != nullptr) system_->Remove(this);
}

void ParticleEmitter::Play() {
  // A disabled emitter drops the burst. Otherwise the new particles join those still alive from
  // earlier calls.
  if (!isActiveAndEnabled()) return;
  Particles().Add(this);
  RandomSource& random = GlobalRandom();
  const Vec3 origin = transform().position();
  const int n = std::max(0, count);
  particles_.reserve(particles_.size() + static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Particle p;
    const float angle = random.Range(angleMin, angleMax) * kDegToRad;
    const float speed = random.Range(speedMin, speedMax);
    p.position = origin;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
    // Each particle lives 80 to 100 percent of the set lifetime, so a burst thins out rather than
    // vanishing at once.
    p.lifetime = lifetime * random.Range(0.8f, 1.0f);
    p.size = random.Range(sizeMin, sizeMax);
    p.rotation = random.Range(0.0f, 360.0f);
    p.angularVelocity = random.Range(-spinMax, spinMax);
    p.color = colors.empty() ? Color{} : colors[static_cast<size_t>(random.Range(0, static_cast<int>(colors.size())))];
    particles_.push_back(p);
  }
}

void ParticleEmitter::Stop() { particles_.clear(); }

void ParticleEmitter::OnDisable() {
  Stop();
  if (system_ != nullptr) system_->Remove(this);
}

void ParticleEmitter::Simulate(float dt) {
  // Drag 2 over a 0.1 second step keeps 0.8 of the velocity. The clamp at zero stops a long step
  // from reversing the motion.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is still simulated this
      // frame. Particle order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y += gravity * dt;
    p.velocity = p.velocity * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    ++i;
  }
}

ParticleSystem::~ParticleSystem() {
  for (ParticleEmitter* e : emitters_) e->system_ = nullptr;
}

void ParticleSystem::Add(ParticleEmitter* e) {
  if (e->system_ == this) return;
  if (e->system_ != nullptr) e->system_->Remove(e);
  e->system_ = this;
  emitters_.push_back(e);
}

void ParticleSystem::Remove(ParticleEmitter* e) {
  EraseValue(emitters_, e);
  e->system_ = nullptr;
}

void ParticleSystem::OnFrame(const TimeSnapshot& time) {
  for (ParticleEmitter* e : emitters_) {
    // An emitter stays registered after its burst has died out, until it is disabled or destroyed,
    // so empty ones are passed over.
    if (!e->particles_.empty()) e->Simulate(time.deltaTime);
  }
}

void ParticleSystem::OnObjectDestroyed(GameObject& object) {
  for (size_t i = emitters_.size(); i-- > 0;) {
    if (&emitters_[i]->gameObject() == &object) {
      // Clearing the link here keeps the emitter's own destructor from calling Remove again.
      emitters_[i]->system_ = nullptr;
      emitters_.erase(emitters_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

bool ParticleSystem::HasPendingWork() const {
  return std::any_of(emitters_.begin(), emitters_.end(), [](const ParticleEmitter* e) { return e->isPlaying(); });
}

ParticleSystem& Particles() {
  Engine& engine = Engine::Current();
  if (auto* s = engine.GetSystem<ParticleSystem>()) return *s;
  // Asks for the tweens first, for the same frame order as in Trails().
  Tweens();
  auto owned = std::make_unique<ParticleSystem>();
  ParticleSystem* raw = owned.get();
  engine.AddSystem(FramePhase::Tweens, std::move(owned));
  return *raw;
}

}  // namespace platform
