#pragma once
// 2D trigger areas: circle and box colliders, a trigger system that reports an object entering
// a trigger area once per entry, and point picking for taps on world objects.
//
// Every frame (trigger phase) each enabled trigger collider on an active object is tested
// against every other enabled collider on another active object. A pair that starts to
// overlap is an entry: OnTriggerEnter2D(other collider) goes to every enabled component of
// both objects, once. Leaving (no overlap, a collider disabled, an object deactivated) ends the
// pair, so coming back is a new entry. Touching edges count as overlapping.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace platform {

// World-space shapes (pure geometry).
struct CircleShape {
  Vec2 center;
  float radius = 0;
};
struct BoxShape {
  Vec2 center;
  Vec2 halfExtents;
  float angleDegrees = 0;  // rotation about the view axis
};
bool Overlap(const CircleShape& a, const CircleShape& b);
bool Overlap(const CircleShape& a, const BoxShape& b);
bool Overlap(const BoxShape& a, const BoxShape& b);
bool Contains(const CircleShape& c, Vec2 point);
bool Contains(const BoxShape& b, Vec2 point);

class Physics2DSystem;

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  Vec2 offset;  // in the object's local space
  bool isTrigger = false;
  // Taps can land on it (input); a collider only there for triggers can opt out.
  bool tapTarget = true;

  // The offset point in world space (z of the object).
  Vec3 WorldCenter() const;
  virtual bool OverlapPoint(Vec2 world) const = 0;
  virtual bool Overlaps(const Collider2D& other) const = 0;
  // A number unique to this collider for the whole run.
  uint64_t serial() const { return serial_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Double dispatch of Overlaps.
  virtual bool OverlapsCircle(const CircleShape& c) const = 0;
  virtual bool OverlapsBox(const BoxShape& b) const = 0;
  friend class CircleCollider2D;
  friend class BoxCollider2D;

 private:
  friend class Physics2DSystem;
  uint64_t serial_;
  Physics2DSystem* system_ = nullptr;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // local units; scaled by the larger of the object's world x, y scales
  CircleShape WorldShape() const;
  bool OverlapPoint(Vec2 world) const override;
  bool Overlaps(const Collider2D& other) const override;

 protected:
  bool OverlapsCircle(const CircleShape& c) const override;
  bool OverlapsBox(const BoxShape& b) const override;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};  // local units; scaled by the object's world scale and turned with it
  BoxShape WorldShape() const;
  bool OverlapPoint(Vec2 world) const override;
  bool Overlaps(const Collider2D& other) const override;

 protected:
  bool OverlapsCircle(const CircleShape& c) const override;
  bool OverlapsBox(const BoxShape& b) const override;
};

// The trigger system of the current engine, registered on first use.
Physics2DSystem& Physics2D();

class Physics2DSystem : public FrameSystem {
 public:
  Physics2DSystem();
  ~Physics2DSystem() override;

  void OnFrame(const TimeSnapshot& time) override;
  void OnObjectDestroyed(GameObject& object) override;

  // The tap target under a world point: enabled, active, tapTarget colliders containing the
  // point; the one nearest the camera (smallest z) wins, then the most recently enabled.
  Collider2D* Pick(Vec2 world) const;
  // Enabled colliders on active objects (registration order).
  const std::vector<Collider2D*>& colliders() const { return colliders_; }
  // Pairs currently overlapping (for tests).
  size_t TouchingPairs() const { return touching_.size(); }

 private:
  friend class Collider2D;
  struct Pair {
    uint64_t a = 0, b = 0;  // serials, a < b
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };
  struct Entering {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    uint64_t serialA = 0, serialB = 0;
  };
  void Register(Collider2D* c);
  void Unregister(Collider2D* c);
  bool IsRegistered(const Collider2D* c, uint64_t serial) const;

  std::vector<Collider2D*> colliders_;
  std::vector<Pair> touching_;  // sorted
  std::vector<Pair> next_;
  std::vector<Entering> entering_;
};

}  // namespace platform
