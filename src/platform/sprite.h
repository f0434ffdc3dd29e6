#pragma once
// World drawing: sprites with tint colours, motion trails, particle bursts, and the
// orthographic camera. These components hold what a renderer draws; the simulation of trails
// and particles runs in frame systems so that headless runs see the same state.
#include <array>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace platform {

class SpriteRenderer : public Component {
 public:
  std::string sprite;    // picture path (resources.h); empty draws nothing
  Color color;           // tint
  int sortingOrder = 0;  // higher draws later (on top); ties by hierarchy order
  Vec2 size{1, 1};       // world units before the object's scale
  bool flipX = false;
  bool flipY = false;
};

class TrailSystem;

// Keeps the recent world positions of its object so a renderer can draw a ribbon that fades
// out over `time` seconds (game time). Positions are recorded after the frame's tweens.
class TrailRenderer : public Component {
 public:
  static constexpr int kMaxPoints = 96;
  struct Point {
    Vec3 position;
    double time = 0;  // game time when recorded
  };

  TrailRenderer() = default;
  ~TrailRenderer() override;

  Color color;                 // at the head
  Color endColor{1, 1, 1, 0};  // at the tail
  float time = 0.3f;           // seconds a point lives
  float width = 0.2f;          // world units at the head
  float endWidth = 0.0f;
  float minVertexDistance = 0.05f;
  bool emitting = true;  // false: no new points; the old ones still fade out

  // Forgets every point.
  void Clear();
  int pointCount() const { return count_; }
  // Oldest first.
  const Point& point(int i) const { return points_[static_cast<size_t>((head_ + i) % kMaxPoints)]; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class TrailSystem;
  void Record(Vec3 position, double now);
  std::array<Point, kMaxPoints> points_{};
  int head_ = 0;  // index of the oldest point
  int count_ = 0;
  TrailSystem* system_ = nullptr;
};

class Camera : public Component {
 public:
  Camera() = default;
  ~Camera() override;

  float orthographicSize = 5;  // half the view height, world units
  Color backgroundColor{0, 0, 0, 1};

  // The enabled camera that was enabled first; nullptr when none is.
  static Camera* main();

  // Screen points are in canvas units, origin at the screen centre, y up (input.h); the
  // viewport is the screen size in canvas units (device.h by default).
  Vec3 ScreenToWorld(Vec2 screen) const;
  Vec3 ScreenToWorld(Vec2 screen, Vec2 viewport) const;
  Vec2 WorldToScreen(Vec3 world) const;
  Vec2 WorldToScreen(Vec3 world, Vec2 viewport) const;
  // Half the view width for a viewport.
  float HalfWidth(Vec2 viewport) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool listed_ = false;
};

Tween DOOrthoSize(Camera& camera, float to, float duration);

class ParticleSystem;

// A burst effect (confetti): Play() throws `count` particles from the object's position.
// Deterministic from the platform's random source; simulated after the frame's tweens.
class ParticleEmitter : public Component {
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    Color color;
  };

  ParticleEmitter() = default;
  ~ParticleEmitter() override;

  int count = 40;
  float lifetime = 1.2f;
  float speedMin = 3, speedMax = 7;     // world units per second
  float angleMin = 45, angleMax = 135;  // launch direction, degrees (90 = up)
  float gravity = -9.8f;                // world units per second squared, along y
  float drag = 0.5f;                    // share of the velocity lost per second
  float sizeMin = 0.08f, sizeMax = 0.18f;
  float spinMax = 360;  // degrees per second, either way
  std::vector<Color> colors{Color{1, 1, 1, 1}};
  int sortingOrder = 10;

  void Play();
  void Stop();  // removes every particle
  bool isPlaying() const { return !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }

  void OnDisable() override;

 private:
  friend class ParticleSystem;
  void Simulate(float dt);
  std::vector<Particle> particles_;
  ParticleSystem* system_ = nullptr;
};

// Frame systems (tween phase, after the tweens), registered on first use.
class TrailSystem : public FrameSystem {
 public:
  ~TrailSystem() override;
  void OnFrame(const TimeSnapshot& time) override;
  void OnObjectDestroyed(GameObject& object) override;
  size_t size() const { return trails_.size(); }

 private:
  friend class TrailRenderer;
  void Add(TrailRenderer* t);
  void Remove(TrailRenderer* t);
  std::vector<TrailRenderer*> trails_;
};

class ParticleSystem : public FrameSystem {
 public:
  ~ParticleSystem() override;
  void OnFrame(const TimeSnapshot& time) override;
  void OnObjectDestroyed(GameObject& object) override;
  bool HasPendingWork() const override;  // particles are flying

 private:
  friend class ParticleEmitter;
  void Add(ParticleEmitter* e);
  void Remove(ParticleEmitter* e);
  std::vector<ParticleEmitter*> emitters_;
};

TrailSystem& Trails();
ParticleSystem& Particles();

}  // namespace platform
