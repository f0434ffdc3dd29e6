/*
 * Checks camera mapping, trails and particle bursts in frames of 0.1 s. Tweens started by a test
 * advance inside the same frame, and trails sample positions after them. Random bursts repeat when
 * the shared seed is set again.
 */
#include "platform/sprite.h"

#include <gtest/gtest.h>

#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace platform {
namespace {

class SpriteTest : public ::testing::Test {
 protected:
  void Frame() { engine.Frame(0.1f); }
  Engine engine;
};

TEST_F(SpriteTest, CameraMapsScreenAndWorldBothWays) {
  GameObject* o = CreateGameObject("Main Camera");
  Camera* cam = o->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  o->transform().localPosition = {1, 2, -10};
  cam->orthographicSize = 8;
  const Vec2 viewport{1080, 1920};
  // Screen coordinates are measured from the centre, so 960 is the top edge of a 1920 high view.
  // The camera's y of 2 plus its half height of 8 gives 10.
  const Vec3 top = cam->ScreenToWorld({0, 960}, viewport);  // the top edge of the screen
  EXPECT_FLOAT_EQ(top.y, 10.0f);
  // Half height times aspect: 8 * 1080 / 1920 = 4.5.
  EXPECT_FLOAT_EQ(cam->HalfWidth(viewport), 4.5f);
  const Vec2 back = cam->WorldToScreen(cam->ScreenToWorld({-300, 250}, viewport), viewport);
  EXPECT_NEAR(back.x, -300.0f, 1e-3f);
  EXPECT_NEAR(back.y, 250.0f, 1e-3f);

  DOOrthoSize(*cam, 10, 0.5f);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(cam->orthographicSize, 10.0f);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(SpriteTest, TrailKeepsRecentPositionsAfterTheTweensMoved) {
  GameObject* ball = CreateGameObject("Ball");
  TrailRenderer* trail = ball->AddComponent<TrailRenderer>();
  trail->time = 0.25f;
  DOLocalMoveY(ball->transform(), 1, 0.4f).SetEase(Ease::Linear);
  Frame();
  ASSERT_EQ(trail->pointCount(), 1);
  EXPECT_NEAR(trail->point(0).position.y, 0.25f, 1e-5f);  // this frame's tween step is in
  for (int i = 0; i < 3; ++i) Frame();
  // Points were laid at 0.1, 0.2, 0.3 and 0.4 s. The first is now 0.3 s old and dropped, leaving
  // the one at half of the 0.4 s move in front.
  ASSERT_EQ(trail->pointCount(), 3);  // the first point is older than 0.25 s
  EXPECT_NEAR(trail->point(0).position.y, 0.5f, 1e-5f);
  EXPECT_NEAR(trail->point(2).position.y, 1.0f, 1e-5f);
  trail->emitting = false;
  // After four frames without new points even the newest is 0.4 s old.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(trail->pointCount(), 0);  // faded out
  trail->emitting = true;
  Frame();
  trail->Clear();
  EXPECT_EQ(trail->pointCount(), 0);
}

TEST_F(SpriteTest, ConfettiIsReproducibleFromTheSeedAndEnds) {
  GameObject* tube = CreateGameObject("Tube");
  tube->transform().localPosition = {2, 3, 0};
  ParticleEmitter* confetti = tube->AddComponent<ParticleEmitter>();
  confetti->colors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}};
  auto burst = [&] {
    // Seed before playing, since the burst draws from the shared generator. Stopping first clears
    // the earlier burst, so the second holds no leftovers.
    SetRandomSeed(9);
    confetti->Stop();
    confetti->Play();
    Frame();
    return confetti->particles();
  };
  const auto first = burst();
  const auto second = burst();
  ASSERT_EQ(first.size(), static_cast<size_t>(confetti->count));
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, second[i].position);
    EXPECT_EQ(first[i].color, second[i].color);
  }
  // The emitter sits at y = 3.
  EXPECT_GT(first[0].position.y, 3.0f);  // thrown upwards
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(confetti->isPlaying());
}

}  // namespace
}  // namespace platform
