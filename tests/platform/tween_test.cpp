#include "platform/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace platform {
namespace {

constexpr Ease kAllEases[] = {Ease::Linear,  Ease::InQuad,    Ease::OutQuad,   Ease::OutQuint, Ease::OutBounce, Ease::InBack,
                              Ease::OutBack, Ease::InOutBack, Ease::InOutSine, Ease::OutCirc,  Ease::OutElastic};

TEST(Easing, ExactAtBothEndsAndClampedOutside) {
  for (Ease e : kAllEases) {
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, std::nanf("")), 0.0f) << EaseName(e);
  }
}

TEST(Easing, CurveShapes) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::InOutBack, 0.5f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
  // Back and elastic curves overshoot in between.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_LT(Evaluate(Ease::InOutBack, 0.1f), 0.0f);
  EXPECT_GT(Evaluate(Ease::InOutBack, 0.9f), 1.0f);
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(TweenTiming, LoopsYoyoAndEndProgress) {
  TweenTiming t;
  t.duration = 1;
  t.loops = 3;
  t.loopType = LoopType::Yoyo;
  t.ease = Ease::Linear;
  EXPECT_FLOAT_EQ(t.At(0.5).progress, 0.5f);
  EXPECT_FLOAT_EQ(t.At(1.0).progress, 1.0f);    // the end of the first run, not the start of the next
  EXPECT_FLOAT_EQ(t.At(1.25).progress, 0.75f);  // the second run goes back
  EXPECT_EQ(t.At(1.25).loop, 1);
  EXPECT_FALSE(t.At(2.9).finished);
  EXPECT_TRUE(t.At(3.0).finished);
  EXPECT_EQ(t.At(3.0).progress, 1.0f);
  t.loops = 2;
  EXPECT_EQ(t.At(2.0).progress, 0.0f);  // an even number of yoyo runs ends where it began

  TweenTiming delayed;
  delayed.duration = 0.3f;
  delayed.delay = 0.5f;
  EXPECT_FALSE(delayed.At(0.4).started);
  // Three float steps of 0.1 fall a hair short of 0.3f; they still complete.
  double elapsed = 0.5;
  for (int i = 0; i < 3; ++i) elapsed += static_cast<double>(0.1f);
  EXPECT_TRUE(delayed.At(elapsed).finished);

  Tweener<Vec3> value{{0, 0, 0}, {2, 4, 0}, {}};
  value.timing.duration = 2;
  value.timing.ease = Ease::Linear;
  EXPECT_EQ(value.At(1.0), (Vec3{1, 2, 0}));
  EXPECT_EQ(value.At(5.0), (Vec3{2, 4, 0}));
}

// A fixed-step engine with one object to animate.
class TweenTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.1f;
  void SetUp() override { obj = CreateGameObject("Ball"); }
  // Runs frames until `done` or `limit` frames; returns the number of frames run.
  int RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kStep);
    return count;
  }
  Transform& T() { return obj->transform(); }

  Engine engine;
  GameObject* obj = nullptr;
};

TEST_F(TweenTest, OnCompleteFiresOnceOnTheExpectedFrame) {
  struct Case {
    const char* name;
    float duration, delay;
    int loops;
    int expectedFrame;
  };
  const Case cases[] = {
      {"plain", 0.3f, 0, 1, 3},       {"delayed", 0.2f, 0.3f, 1, 5},   {"looped", 0.2f, 0, 3, 6},
      {"zero length", 0.0f, 0, 1, 1}, {"uneven step", 0.25f, 0, 1, 3}, {"delay and loops", 0.1f, 0.1f, 2, 3},
  };
  for (const Case& c : cases) {
    T().localPosition = {};
    int calls = 0;
    int64_t completedAt = -1;
    const int64_t start = engine.time().frameCount;
    Tween t = DOLocalMove(T(), {0, 5, 0}, c.duration).SetDelay(c.delay).SetLoops(c.loops).OnComplete([&] {
      ++calls;
      completedAt = engine.time().frameCount - start;
      EXPECT_EQ(obj->transform().localPosition.y, 5.0f);  // the end value is written first
    });
    RunFrames(c.expectedFrame - 1);
    EXPECT_EQ(calls, 0) << c.name;
    EXPECT_TRUE(t.IsActive()) << c.name;
    RunFrames(10);
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_EQ(completedAt, c.expectedFrame) << c.name;
    EXPECT_FALSE(t.IsActive()) << c.name;
  }
}

// Made during a frame, a tween starts counting in the next one.
class StartsTweenInUpdate : public Component {
 public:
  int64_t tweenDone = -1;
  int64_t invokeDone = -1;
  bool started = false;
  void Update() override {
    if (started) return;
    started = true;
    DOLocalMoveY(transform(), 1, 0.25f).OnComplete([this] { tweenDone = Time().frameCount; });
    Invoke([this] { invokeDone = Time().frameCount; }, 0.25f);
  }
};

TEST_F(TweenTest, TweenMadeInAnUpdateCountsFromTheNextFrameLikeADelayedCall) {
  auto* c = obj->AddComponent<StartsTweenInUpdate>();
  engine.Frame(kStep);  // frame 1: the update makes the tween
  EXPECT_EQ(T().localPosition.y, 0.0f);
  RunFrames(5);
  EXPECT_EQ(c->tweenDone, 4);  // 0.1 + 0.25 s is reached at 0.4 s
  EXPECT_EQ(c->invokeDone, c->tweenDone);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  T().localPosition = {0, 0, 0};
  DOLocalMoveX(T(), 10, 0.2f).SetDelay(0.2f).SetEase(Ease::Linear);
  RunFrames(1);
  T().localPosition.x = 4;  // moved during the delay
  RunFrames(1);
  EXPECT_EQ(T().localPosition.x, 4.0f);
  RunFrames(1);
  EXPECT_NEAR(T().localPosition.x, 7.0f, 1e-4f);
  RunFrames(1);
  EXPECT_EQ(T().localPosition.x, 10.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
  DOLocalMoveY(T(), 1, 0.2f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
  RunFrames(3);  // 0.3 s: halfway through the second run
  EXPECT_NEAR(T().localPosition.y, 0.5f, 1e-5f);

  GameObject* other = CreateGameObject("Yoyo");
  int done = 0;
  DOLocalMoveY(other->transform(), 1, 0.2f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
  RunFrames(2);
  EXPECT_EQ(other->transform().localPosition.y, 1.0f);
  RunFrames(2);
  EXPECT_EQ(other->transform().localPosition.y, 0.0f);
  EXPECT_EQ(done, 1);

  Tween endless = DOLocalRotate(T(), -359.9f, 1).SetLoops(-1).SetEase(Ease::Linear);
  RunFrames(100);
  EXPECT_TRUE(endless.IsActive());
  EXPECT_EQ(Tweens().FiniteCount(), 0);  // an endless tween does not keep a run busy
  EXPECT_TRUE(Tweens().ActiveCount() > 0);
}

// A stepped tween holds its value between steps and says when the next one is due, so the
// loop can sleep to it; a finite one still ends on its end value.
TEST_F(TweenTest, SteppedTweensHoldBetweenStepsAndSayWhenTheNextIsDue) {
  Engine stepped;  // frames of 0.01 s under steps of 0.25 s
  GameObject* pulse = CreateGameObject("Pulse");
  DOLocalMoveY(pulse->transform(), 1, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetFrameRate(4);
  EXPECT_EQ(stepped.SecondsUntilNextWork(), 0) << "not started";
  stepped.Frame(0.01f);
  EXPECT_NEAR(stepped.SecondsUntilNextWork(), 0.24, 1e-4) << "the first step at 0.25 s";
  std::vector<float> seen;
  for (int i = 0; i < 60; ++i) {
    stepped.Frame(0.01f);
    if (seen.empty() || seen.back() != pulse->transform().localPosition.y) seen.push_back(pulse->transform().localPosition.y);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f})) << "0.61 s: three steps";
  EXPECT_NEAR(stepped.SecondsUntilNextWork(), 0.14, 1e-4) << "the next step at 0.75 s";
  GameObject* once = CreateGameObject("Once");
  DOLocalMoveY(once->transform(), 2, 0.3f).SetEase(Ease::Linear).SetFrameRate(4);
  EXPECT_EQ(stepped.SecondsUntilNextWork(), 0) << "a tween made this frame";
  for (int i = 0; i < 40; ++i) stepped.Frame(0.01f);
  EXPECT_EQ(once->transform().localPosition.y, 2.0f);
  DOLocalMoveY(once->transform(), 0, 1).SetLoops(-1);
  EXPECT_EQ(stepped.SecondsUntilNextWork(), 0) << "a tween that moves every frame";
}

TEST_F(TweenTest, ShakeSequenceRunsStepsInOrderAndEndsExactly) {
  // The tube shake: -10, +20, -20, +10 (relative), then back to 0.
  const float step = 0.1f;
  std::vector<std::string> log;
  Sequence s = DOSequence();
  s.Append(DOLocalRotate(T(), -10, step).SetRelative())
      .Append(DOLocalRotate(T(), 20, step).SetRelative())
      .AppendCallback([&] { log.push_back("half " + std::to_string(static_cast<int>(std::lround(T().localEulerZ)))); })
      .Append(DOLocalRotate(T(), -20, step).SetRelative())
      .Append(DOLocalRotate(T(), 10, step).SetRelative())
      .Append(DOLocalRotate(T(), 0, step))
      .OnComplete([&] { log.push_back("done"); });
  EXPECT_EQ(s.target(), obj);  // owned by its first tween's target
  EXPECT_NEAR(s.Length(), 0.5, 1e-6);
  const float expected[] = {-10, 10, -10, 0, 0};
  for (int i = 0; i < 5; ++i) {
    RunFrames(1);
    EXPECT_NEAR(T().localEulerZ, expected[i], 1e-4f) << "frame " << i + 1;
  }
  EXPECT_EQ(T().localEulerZ, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"half 10", "done"}));
  RunFrames(5);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceJoinIntervalInsertAndLoops) {
  GameObject* other = CreateGameObject("Other");
  std::vector<int64_t> callbackFrames;
  Sequence s = DOSequence(obj);
  s.Append(DOLocalMoveX(T(), 1, 0.2f).SetEase(Ease::Linear))
      .Join(DOScale(other->transform(), 2, 0.2f).SetEase(Ease::Linear))
      .AppendInterval(0.2f)
      .AppendCallback([&] { callbackFrames.push_back(Time().frameCount); })
      .InsertCallback(0, [&] { callbackFrames.push_back(Time().frameCount); })
      .SetLoops(2);
  RunFrames(1);
  EXPECT_NEAR(T().localPosition.x, 0.5f, 1e-5f);
  EXPECT_NEAR(other->transform().localScale.x, 1.5f, 1e-5f);  // joined: runs alongside
  RunFrames(3);                                               // end of the first run
  EXPECT_EQ(callbackFrames, (std::vector<int64_t>{1, 4}));
  RunFrames(1);  // second run rewinds and starts again
  EXPECT_NEAR(T().localPosition.x, 0.5f, 1e-5f);
  RunFrames(10);
  EXPECT_EQ(callbackFrames, (std::vector<int64_t>{1, 4, 5, 8}));
  EXPECT_EQ(T().localPosition.x, 1.0f);
}

TEST_F(TweenTest, KillAndCompleteByHandleAndByTarget) {
  GameObject* other = CreateGameObject("Other");
  int calls = 0;
  Tween a = DOLocalMoveY(T(), 5, 1).OnComplete([&] { ++calls; });
  DOScale(T(), 3, 1).OnComplete([&] { ++calls; });
  Tween b = DOLocalMoveY(other->transform(), 5, 1);
  RunFrames(2);

  a.Kill();  // stops where it is, no callback
  const float held = T().localPosition.y;
  RunFrames(2);
  EXPECT_EQ(T().localPosition.y, held);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(a.IsActive());
  a.Kill(true);  // an inactive handle does nothing
  EXPECT_EQ(calls, 0);

  EXPECT_EQ(KillTweens(*obj, true), 1);  // the scale tween: completed at once
  EXPECT_EQ(T().localScale, (Vec3{3, 3, 3}));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(TweenCount(*obj), 0);
  EXPECT_TRUE(b.IsActive());  // another object's tween runs on
  RunFrames(20);
  EXPECT_EQ(other->transform().localPosition.y, 5.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, TweensDieWithTheirTarget) {
  GameObject* parent = CreateGameObject("Tube");
  GameObject* ball = CreateGameObject("Ball", &parent->transform());
  GameObject* keeper = CreateGameObject("Keeper");
  int calls = 0;
  float value = 0;
  Tween own = DOLocalMoveY(ball->transform(), 5, 1).OnComplete([&] { ++calls; });
  DOFloat(
      ball, [&] { return value; }, [&](float v) { value = v; }, 1, 1)
      .OnComplete([&] { ++calls; });
  // A sequence owned by another object, with one step on the ball.
  Sequence s = DOSequence(keeper);
  s.Append(DOLocalMoveX(ball->transform(), 3, 0.2f)).Append(DOLocalMoveX(keeper->transform(), 3, 0.2f)).OnComplete([&] {
    ++calls;
  });
  RunFrames(1);
  Destroy(parent);  // the ball goes with its parent at the end of the frame
  RunFrames(1);
  EXPECT_FALSE(own.IsActive());
  EXPECT_EQ(TweenCount(*keeper), 2);  // its sequence and the sequence's step on it
  RunFrames(10);                      // nothing writes to the freed ball (the sanitizer run checks)
  EXPECT_EQ(keeper->transform().localPosition.x, 3.0f);
  EXPECT_EQ(calls, 1);  // only the keeper's sequence completed

  // A sequence dies with its owner.
  GameObject* owner = CreateGameObject("Owner");
  Sequence owned = DOSequence();
  owned.Append(DOLocalMoveY(owner->transform(), 1, 1)).AppendCallback([&] { ++calls; });
  Destroy(owner);
  RunFrames(20);
  EXPECT_FALSE(owned.IsActive());
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, TimeScaleHoldsGameTimeTweensButNotRealTimeOnes) {
  GameObject* other = CreateGameObject("Other");
  DOLocalMoveY(T(), 1, 0.2f);
  DOLocalMoveY(other->transform(), 1, 0.2f).SetUpdate(true);
  engine.SetTimeScale(0);
  RunFrames(3);
  EXPECT_EQ(T().localPosition.y, 0.0f);
  EXPECT_EQ(other->transform().localPosition.y, 1.0f);
  engine.SetTimeScale(1);
  RunFrames(2);
  EXPECT_EQ(T().localPosition.y, 1.0f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  // AddItem's two steps: up to the opening, then down to rest, chained by OnComplete.
  std::vector<float> seen;
  DOLocalMoveY(T(), 3, 0.1f).SetEase(Ease::OutQuint).OnComplete([this, &seen] {
    seen.push_back(T().localPosition.y);
    DOLocalMoveY(T(), 1, 0.2f).SetEase(Ease::OutBounce).OnComplete([this, &seen] { seen.push_back(T().localPosition.y); });
  });
  RunFrames(1);
  EXPECT_EQ(seen, (std::vector<float>{3}));
  RunFrames(2);
  EXPECT_EQ(seen, (std::vector<float>{3, 1}));

  // A callback that kills its own sequence and the target's tweens stops the rest.
  int after = 0;
  Sequence s = DOSequence();
  s.Append(DOLocalMoveX(T(), 1, 0.1f))
      .AppendCallback([&] {
        KillTweens(*obj);
        s.Kill();
      })
      .AppendCallback([&] { ++after; })
      .OnComplete([&] { ++after; });
  Tween self;
  self = DOScale(T(), 2, 0.1f).OnComplete([&] { self.Kill(true); });
  RunFrames(5);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, FloatColorAndWorldShortcuts) {
  GameObject* parent = CreateGameObject("Parent");
  parent->transform().localPosition = {10, 0, 0};
  GameObject* child = CreateGameObject("Child", &parent->transform());
  float size = 5;
  Color color{1, 1, 1, 1};
  DOFloat(
      obj, [&] { return size; }, [&](float v) { size = v; }, 7.1f, 0.5f);
  DOColor(
      obj, [&] { return color; }, [&](Color c) { color = c; }, Color{0, 0, 0, 0}, 0.2f)
      .SetEase(Ease::Linear);
  DOMove(child->transform(), {12, 2, 0}, 0.3f);
  DORotate(child->transform(), 90, 0.3f);
  RunFrames(1);
  EXPECT_NEAR(color.a, 0.5f, 1e-5f);
  RunFrames(4);
  EXPECT_EQ(size, 7.1f);
  EXPECT_EQ(color, (Color{0, 0, 0, 0}));
  EXPECT_NEAR(child->transform().localPosition.x, 2.0f, 1e-4f);
  EXPECT_NEAR(child->transform().eulerZ(), 90.0f, 1e-4f);
}

}  // namespace
}  // namespace platform
