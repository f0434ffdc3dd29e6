/*
 * Checks how parent and child transforms combine: local values to world and back, reparenting, and
 * sibling order. A fixture gives each test a fresh headless app with one parent and one child; the
 * tests change local or world values and compare the results with numbers worked out by hand.
 * Steps within a test build on each other, so moving a line can change later expected values.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_app.h"
#include "platform/scene.h"

namespace {

using namespace platform;

void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

struct TransformTest : ::testing::Test {
  // Members are initialised in declaration order: the app must exist before objects go into its
  // scene, and parent before child.
  HeadlessApp app;
  GameObject* parent = CreateGameObject("Parent");
  GameObject* child = CreateGameObject("Child", &parent->transform());
  void SetUp() override {
    Transform& p = parent->transform();
    p.localPosition = {10, 5, 1};
    p.localEulerZ = 90;
    p.localScale = {2, 3, 1};
    child->transform().localPosition = {1, 1, 2};
  }
};

TEST_F(TransformTest, WorldValuesGoThroughParentRotationAndScale) {
  Transform& c = child->transform();
  // Scale (2, 3) then rotate 90: (1, 1) -> (2, 3) -> (-3, 2), then move by (10, 5).
  ExpectNear(c.position(), {7, 7, 3});
  ExpectNear(parent->transform().TransformPoint({1, 0, 0}), {10, 7, 1});
  // The way back: minus (10, 5) gives (-3, 2), turning by -90 gives (2, 3), dividing by the scale
  // gives (1, 1).
  ExpectNear(parent->transform().InverseTransformPoint({7, 7, 3}), {1, 1, 2});
  c.localEulerZ = 30;
  EXPECT_FLOAT_EQ(c.eulerZ(), 120);
  // Sets the world angle, so the local one becomes 45 - 90 = -45.
  c.SetEulerZ(45);
  EXPECT_FLOAT_EQ(c.localEulerZ, -45);
  EXPECT_NEAR(c.rotation().z, std::sin(45 * 3.14159265f / 360), 1e-6f);
  c.localScale = {0.5f, 2, 1};
  // Multiplied axis by axis, with rotation left out: 2 * 0.5 = 1 and 3 * 2 = 6.
  ExpectNear(c.lossyScale(), {1, 6, 1});
  c.SetPosition({0, 0, 0});
  ExpectNear(c.position(), {0, 0, 0});
  // (0, 0) - (10, 5) = (-10, -5), turned by -90 is (-5, 10), divided by (2, 3) is (-2.5, 3.33).
  ExpectNear(c.localPosition, {-2.5f, 10.0f / 3.0f, -1.0f});

  // A grandchild goes through both levels.
  GameObject* grand = CreateGameObject("Grand", &c);
  grand->transform().localPosition = {2, 0, 0};
  // Child: at the origin, local angle -45 under the parent's 90, local scale (0.5, 2).
  // (2, 0) -> scale (1, 0) -> rotate -45 (0.7071, -0.7071) -> + child's local position, then
  // through the parent as above.
  const Vec3 inParent = Vec3{0.70710678f, -0.70710678f, 0} + c.localPosition;
  ExpectNear(grand->transform().position(), parent->transform().TransformPoint(inParent));
  ExpectNear(c.InverseTransformPoint(grand->transform().position()), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrMovesTheWorldPose) {
  Transform& c = child->transform();
  c.localEulerZ = 10;
  const Vec3 world = c.position();
  GameObject* other = CreateGameObject("Other");
  other->transform().localPosition = {-4, 0, 0};
  other->transform().localEulerZ = -90;
  other->transform().localScale = {4, 4, 1};

  c.SetParent(&other->transform());  // world pose stays
  ExpectNear(c.position(), world);
  EXPECT_NEAR(c.eulerZ(), 100, 1e-4f);
  // Other scales by 4, so the local scale must have become (0.5, 0.75) to keep this.
  ExpectNear(c.lossyScale(), {2, 3, 1});
  EXPECT_EQ(child->Path(), "Other/Child");
  EXPECT_EQ(parent->transform().childCount(), 0);

  c.SetParent(nullptr, false);  // local values stay
  ExpectNear(c.position(), c.localPosition);
  EXPECT_EQ(c.parent(), nullptr);
  EXPECT_EQ(c.GetSiblingIndex(), 2) << "appended to the scene roots";

  // A cycle is refused.
  parent->transform().SetParent(&c);
  c.SetParent(&parent->transform());
  EXPECT_EQ(c.parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrderDecidesLookupAndTraversal) {
  Transform& p = parent->transform();
  GameObject* b = CreateGameObject("B", &p);
  GameObject* c2 = CreateGameObject("Child", &p);  // same name as the first child
  EXPECT_EQ(p.Find("Child"), &child->transform());
  c2->transform().SetAsFirstSibling();
  EXPECT_EQ(p.Find("Child"), &c2->transform());
  EXPECT_EQ(p.GetChild(0), &c2->transform());
  EXPECT_EQ(p.GetChild(3), nullptr);
  // The order goes from Child copy, Child, B to B, Child copy, Child, which pushes the first child
  // to index 2.
  b->transform().SetSiblingIndex(0);
  EXPECT_EQ(b->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(child->transform().GetSiblingIndex(), 2);
  child->transform().SetSiblingIndex(1);
  std::vector<std::string> order;
  for (Transform* t : p.children()) order.push_back(t->gameObject().name);
  EXPECT_EQ(order, (std::vector<std::string>{"B", "Child", "Child"}));
  EXPECT_EQ(p.GetChild(1), &child->transform());
  b->transform().SetAsLastSibling();
  EXPECT_EQ(b->transform().GetSiblingIndex(), 2);

  // Roots are ordered too.
  GameObject* root2 = CreateGameObject("Root2");
  root2->transform().SetAsFirstSibling();
  EXPECT_EQ(app.engine().activeScene()->rootObjects().front(), root2);
}

}  // namespace
