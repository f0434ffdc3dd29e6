#include "platform/physics2d.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

uint64_t NextColliderSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The box's unit axes.
void Axes(const BoxShape& b, Vec2& ax, Vec2& ay) {
  const float r = b.angleDegrees * kDegToRad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  ax = {c, s};
  ay = {-s, c};
}

// A point in the box's own frame.
Vec2 ToLocal(const BoxShape& b, Vec2 p) {
  Vec2 ax, ay;
  Axes(b, ax, ay);
  const Vec2 d = p - b.center;
  return {Dot(d, ax), Dot(d, ay)};
}

// Half the box's extent projected on `axis` (unit).
float Radius(const BoxShape& b, Vec2 axis) {
  Vec2 ax, ay;
  Axes(b, ax, ay);
  return b.halfExtents.x * std::fabs(Dot(ax, axis)) + b.halfExtents.y * std::fabs(Dot(ay, axis));
}

bool SeparatedOn(const BoxShape& a, const BoxShape& b, Vec2 axis) {
  const float distance = std::fabs(Dot(b.center - a.center, axis));
  return distance > Radius(a, axis) + Radius(b, axis);
}

}  // namespace

bool Overlap(const CircleShape& a, const CircleShape& b) {
  const Vec2 d = b.center - a.center;
  const float r = a.radius + b.radius;
  return Dot(d, d) <= r * r;
}

bool Overlap(const CircleShape& a, const BoxShape& b) {
  const Vec2 p = ToLocal(b, a.center);
  const Vec2 nearest{std::clamp(p.x, -b.halfExtents.x, b.halfExtents.x), std::clamp(p.y, -b.halfExtents.y, b.halfExtents.y)};
  const Vec2 d = p - nearest;
  return Dot(d, d) <= a.radius * a.radius;
}

bool Overlap(const BoxShape& a, const BoxShape& b) {
  Vec2 ax, ay, bx, by;
  Axes(a, ax, ay);
  Axes(b, bx, by);
  return !SeparatedOn(a, b, ax) && !SeparatedOn(a, b, ay) && !SeparatedOn(a, b, bx) && !SeparatedOn(a, b, by);
}

bool Contains(const CircleShape& c, Vec2 point) { return Overlap(c, CircleShape{point, 0}); }

bool Contains(const BoxShape& b, Vec2 point) {
  const Vec2 p = ToLocal(b, point);
  return std::fabs(p.x) <= b.halfExtents.x && std::fabs(p.y) <= b.halfExtents.y;
}

// ---- colliders ----

Collider2D::Collider2D() : serial_(NextColliderSerial()) {}

Collider2D::~Collider2D() {
  if (system_ != nullptr) system_->Unregister(this);
}

Vec3 Collider2D::WorldCenter() const { return transform().TransformPoint(Vec3{offset.x, offset.y, 0}); }

void Collider2D::OnEnable() { Physics2D().Register(this); }

void Collider2D::OnDisable() {
  if (system_ != nullptr) system_->Unregister(this);
}

CircleShape CircleCollider2D::WorldShape() const {
  const Vec3 c = WorldCenter();
  const Vec3 s = transform().lossyScale();
  return {{c.x, c.y}, radius * std::max(std::fabs(s.x), std::fabs(s.y))};
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const { return Contains(WorldShape(), world); }
bool CircleCollider2D::Overlaps(const Collider2D& other) const { return other.OverlapsCircle(WorldShape()); }
bool CircleCollider2D::OverlapsCircle(const CircleShape& c) const { return Overlap(WorldShape(), c); }
bool CircleCollider2D::OverlapsBox(const BoxShape& b) const { return Overlap(WorldShape(), b); }

BoxShape BoxCollider2D::WorldShape() const {
  const Vec3 c = WorldCenter();
  const Vec3 s = transform().lossyScale();
  return {{c.x, c.y}, {0.5f * size.x * std::fabs(s.x), 0.5f * size.y * std::fabs(s.y)}, transform().eulerZ()};
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const { return Contains(WorldShape(), world); }
bool BoxCollider2D::Overlaps(const Collider2D& other) const { return other.OverlapsBox(WorldShape()); }
bool BoxCollider2D::OverlapsCircle(const CircleShape& c) const { return Overlap(c, WorldShape()); }
bool BoxCollider2D::OverlapsBox(const BoxShape& b) const { return Overlap(WorldShape(), b); }

// ---- system ----

Physics2DSystem& Physics2D() {
  Engine& engine = Engine::Current();
  if (auto* s = engine.GetSystem<Physics2DSystem>()) return *s;
  auto owned = std::make_unique<Physics2DSystem>();
  Physics2DSystem* raw = owned.get();
  engine.AddSystem(FramePhase::Triggers, std::move(owned));
  return *raw;
}

Physics2DSystem::Physics2DSystem() {
  colliders_.reserve(128);
  touching_.reserve(32);
  next_.reserve(32);
  entering_.reserve(16);
}

Physics2DSystem::~Physics2DSystem() {
  for (Collider2D* c : colliders_) c->system_ = nullptr;
}

void Physics2DSystem::Register(Collider2D* c) {
  if (c->system_ == this) return;
  if (c->system_ != nullptr) c->system_->Unregister(c);
  c->system_ = this;
  colliders_.push_back(c);
}

void Physics2DSystem::Unregister(Collider2D* c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it != colliders_.end()) colliders_.erase(it);
  c->system_ = nullptr;
}

bool Physics2DSystem::IsRegistered(const Collider2D* c, uint64_t serial) const {
  return std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end() && c->serial_ == serial;
}

void Physics2DSystem::OnFrame(const TimeSnapshot& /*time*/) {
  next_.clear();
  const size_t n = colliders_.size();
  for (size_t i = 0; i < n; ++i) {
    Collider2D* t = colliders_[i];
    if (!t->isTrigger || !t->isActiveAndEnabled()) continue;
    for (size_t j = 0; j < n; ++j) {
      Collider2D* o = colliders_[j];
      if (i == j || &o->gameObject() == &t->gameObject()) continue;
      if (o->isTrigger && o->serial_ < t->serial_) continue;  // a trigger pair is seen from its lower serial
      if (!o->isActiveAndEnabled() || !t->Overlaps(*o)) continue;
      next_.push_back(t->serial_ < o->serial_ ? Pair{t->serial_, o->serial_} : Pair{o->serial_, t->serial_});
      if (!std::binary_search(touching_.begin(), touching_.end(), next_.back())) {
        entering_.push_back({t, o, t->serial_, o->serial_});
      }
    }
  }
  std::sort(next_.begin(), next_.end());
  next_.erase(std::unique(next_.begin(), next_.end()), next_.end());
  touching_.swap(next_);

  // Deliver after the sweep, so that a handler that moves or switches off a collider does not
  // disturb it. A collider switched off by an earlier handler gets no later entries.
  for (size_t k = 0; k < entering_.size(); ++k) {
    const Entering e = entering_[k];
    if (!IsRegistered(e.a, e.serialA) || !IsRegistered(e.b, e.serialB)) continue;
    Collider2D* sides[2] = {e.a, e.b};
    for (int side = 0; side < 2; ++side) {
      Collider2D* self = sides[side];
      Collider2D* other = sides[1 - side];
      if (!IsRegistered(self, side == 0 ? e.serialA : e.serialB) || !IsRegistered(other, side == 0 ? e.serialB : e.serialA))
        break;
      GameObject& object = self->gameObject();
      if (object.IsDestroyed()) continue;
      for (size_t c = 0; c < object.components().size(); ++c) {
        Component* comp = object.components()[c].get();
        if (comp->isActiveAndEnabled()) comp->OnTriggerEnter2D(*other);
      }
    }
  }
  entering_.clear();
}

void Physics2DSystem::OnObjectDestroyed(GameObject& object) {
  for (size_t i = colliders_.size(); i-- > 0;) {
    if (&colliders_[i]->gameObject() == &object) {
      colliders_[i]->system_ = nullptr;
      colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

Collider2D* Physics2DSystem::Pick(Vec2 world) const {
  Collider2D* best = nullptr;
  float bestZ = 0;
  for (Collider2D* c : colliders_) {
    if (!c->tapTarget || !c->isActiveAndEnabled() || c->gameObject().IsDestroyed() || !c->OverlapPoint(world)) continue;
    const float z = c->WorldCenter().z;
    if (best == nullptr || z <= bestZ) {
      best = c;
      bestZ = z;
    }
  }
  return best;
}

}  // namespace platform
