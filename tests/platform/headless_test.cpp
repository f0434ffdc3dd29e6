/*
 * Checks that the headless app turns requested time into whole fixed frames, and that RunUntilIdle
 * goes on while a coroutine or a busy probe has work, up to its time limit.
 */
#include "platform/headless/headless_app.h"

#include <gtest/gtest.h>

#include "platform/scene.h"
#include "platform/tasks.h"

namespace {

using namespace platform;

class Idle : public Component {};

Task Sleep(double seconds) { co_await WaitForSeconds{seconds}; }

TEST(HeadlessApp, RunsFixedStepsUntilIdle) {
  HeadlessApp app;
  // At 60 frames a second 0.1 s is six frames; 0.001 s still takes a whole one.
  EXPECT_EQ(app.RunFor(0.1), 6);
  EXPECT_EQ(app.RunFor(0.001), 1);
  EXPECT_EQ(app.engine().time().frameCount, 7);
  EXPECT_TRUE(app.RunUntilIdle(1));
  EXPECT_EQ(app.framesRun(), 7) << "already idle: no frame";

  Idle* c = CreateGameObject("C")->AddComponent<Idle>();
  c->StartCoroutine(Sleep(0.5));
  EXPECT_TRUE(app.RunUntilIdle(2));
  EXPECT_EQ(app.framesRun(), 7 + 30);

  bool busy = true;
  app.engine().AddBusyProbe([&busy] { return busy; });
  EXPECT_FALSE(app.RunUntilIdle(0.25));
  // The probe stays busy, so the full 0.25 s passes: 15 frames.
  EXPECT_EQ(app.framesRun(), 7 + 30 + 15);
  busy = false;
  EXPECT_TRUE(app.RunUntilIdle(1));

  // Two identical runs see identical clocks.
  HeadlessApp a(0.02f), b(0.02f);
  a.Step(100);
  b.RunFor(2.0);
  EXPECT_EQ(a.engine().time().time, b.engine().time().time);
  EXPECT_EQ(b.framesRun(), 100);
}

}  // namespace
