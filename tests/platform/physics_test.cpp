/*
 * Tests the 2D overlap maths on bare shapes, then the trigger events between colliders. The
 * fixture sets up a trigger circle at the origin and a plain circle out of reach, each with a
 * component that logs entries. A test moves, scales or switches an object and then runs a frame
 * before it reads the logs, because touching is looked at frame by frame.
 */
#include "platform/physics2d.h"

#include <gtest/gtest.h>

#include "platform/scene.h"

namespace platform {
namespace {

TEST(Geometry, OverlapAndContainment) {
  struct Case {
    const char* name;
    bool expected;
    bool actual;
  };
  // Centre, half extents, angle in degrees: this box spans -1 to 1 on both axes.
  const BoxShape unit{{0, 0}, {1, 1}, 0};
  const BoxShape turned{{2.2f, 0}, {1, 1}, 45};  // a diamond reaching to x = 2.2 - 1.414
  // The circle at (1.5, 1.5) is 0.707 from the box corner, more than its radius of 0.6. The turned
  // box starts at x 0.786, inside the unit box. The point (1.2, 0.9) lies 1 + 0.9 = 1.9 from the
  // diamond's centre, summed along the axes, beyond its reach of 1.414.
  const Case cases[] = {
      {"circles apart", false, Overlap(CircleShape{{0, 0}, 1}, CircleShape{{2.5f, 0}, 1})},
      {"circles touching", true, Overlap(CircleShape{{0, 0}, 1}, CircleShape{{2, 0}, 1})},
      {"circle by a box side", true, Overlap(CircleShape{{1.5f, 0}, 0.6f}, unit)},
      {"circle off a box corner", false, Overlap(CircleShape{{1.5f, 1.5f}, 0.6f}, unit)},
      {"circle in a turned box", true, Overlap(CircleShape{{2.2f, 1.2f}, 0.1f}, turned)},
      {"boxes: the turned one reaches in", true, Overlap(unit, turned)},
      {"boxes apart", false, Overlap(unit, BoxShape{{2.5f, 0}, {1, 1}, 0})},
      {"turned box corner misses", false, Overlap(BoxShape{{0, 0}, {1, 1}, 0}, BoxShape{{2.5f, 2.5f}, {1, 1}, 45})},
      {"point in box", true, Contains(unit, {0.9f, -0.9f})},
      {"point beside a turned box", false, Contains(turned, {1.2f, 0.9f})},
      {"point in circle", true, Contains(CircleShape{{1, 1}, 0.5f}, {1.3f, 1.3f})},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Records trigger entries seen by its object.
class EntryLog : public Component {
 public:
  int entries = 0;
  Component* last = nullptr;
  void OnTriggerEnter2D(Component& other) override {
    ++entries;
    last = &other;
  }
};

class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    key = CreateGameObject("Key");
    keyArea = key->AddComponent<CircleCollider2D>();
    keyArea->isTrigger = true;
    keyArea->radius = 0.5f;
    keyLog = key->AddComponent<EntryLog>();
    ball = CreateGameObject("Ball");
    ball->transform().localPosition = {5, 0, 0};
    ballArea = ball->AddComponent<CircleCollider2D>();
    ballArea->radius = 0.25f;
    ballLog = ball->AddComponent<EntryLog>();
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }

  Engine engine;
  GameObject* key = nullptr;
  GameObject* ball = nullptr;
  CircleCollider2D* keyArea = nullptr;
  CircleCollider2D* ballArea = nullptr;
  EntryLog* keyLog = nullptr;
  EntryLog* ballLog = nullptr;
};

TEST_F(TriggerTest, EntryIsReportedOncePerEntryToBothObjects) {
  Frame();
  EXPECT_EQ(keyLog->entries, 0);
  // Radii 0.5 and 0.25 touch up to a distance of 0.75, so 0.5 is inside.
  ball->transform().localPosition = {0.5f, 0, 0};
  for (int i = 0; i < 10; ++i) Frame();  // staying inside is one entry
  EXPECT_EQ(keyLog->entries, 1);
  EXPECT_EQ(ballLog->entries, 1);
  EXPECT_EQ(keyLog->last, ballArea);
  EXPECT_EQ(ballLog->last, keyArea);

  ball->transform().localPosition = {3, 0, 0};
  // This frame is needed to see the ball outside. Moved out and back between two frames, it would
  // count as never having left.
  Frame();
  ball->transform().localPosition = {0, 0, 0};
  Frame();
  EXPECT_EQ(keyLog->entries, 2);  // left and came back

  keyArea->SetEnabled(false);  // a collected key switches its area off
  Frame();
  Frame();
  EXPECT_EQ(keyLog->entries, 2);
  // Switching the area off ended the contact, so switching it on over a ball that hasn't moved is
  // a new entry.
  keyArea->SetEnabled(true);
  Frame();
  EXPECT_EQ(keyLog->entries, 3);

  ball->SetActive(false);
  Frame();
  ball->SetActive(true);
  Frame();
  EXPECT_EQ(keyLog->entries, 4);
}

TEST_F(TriggerTest, ScaleAndOffsetShapeTheArea) {
  ball->transform().localPosition = {1.2f, 0, 0};
  Frame();
  EXPECT_EQ(keyLog->entries, 0);
  key->transform().localScale = {2, 1, 1};  // radius 0.5 x 2: reaches 1.0, the ball starts at 0.95
  Frame();
  EXPECT_EQ(keyLog->entries, 1);

  // Two plain colliders never report to each other; a destroyed one simply leaves.
  GameObject* other = CreateGameObject("Other");
  // The offset centres the box on the ball, at x 1.2, so it meets both the ball and the key's
  // enlarged area.
  other->AddComponent<BoxCollider2D>()->offset = {1.2f, 0};
  EntryLog* otherLog = other->AddComponent<EntryLog>();
  Frame();
  EXPECT_EQ(otherLog->entries, 1);  // it entered the key's area, not the ball's
  Destroy(ball);
  Frame();
  Frame();
  // The key and the box are the pair that remains.
  EXPECT_EQ(Physics2D().TouchingPairs(), 1u);
}

}  // namespace
}  // namespace platform
