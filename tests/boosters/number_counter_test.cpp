/*
 * Checks three timed presentation components frame by frame: a counter that runs its text towards
 * the gem balance, a toast that hides itself, and an effect that flies and fades. The balance
 * changes at once while the text catches up, so the tests read the two separately. Toast and
 * effect start inactive and are configured before being shown, because each showing restarts their
 * timing.
 */
#include "presentation/number_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "presentation/fly_and_fade.h"
#include "presentation/toast.h"

namespace {

// The step is the difference divided by the number of ticks (seconds * rate), rounded away from
// zero: 50 / 30 gives 2, -25 / 30 gives -1 and 301 / 30 gives 11. Rounding that way keeps a small
// difference from yielding a step of 0, which would never arrive.
TEST(NumberCounterRules, CountStep) {
  EXPECT_EQ(NumberCounter::CountStep(100, 150, 1, 30), 2);
  EXPECT_EQ(NumberCounter::CountStep(10, -15, 1, 30), -1);
  EXPECT_EQ(NumberCounter::CountStep(0, 10, 1, 30), 1);
  EXPECT_EQ(NumberCounter::CountStep(0, 300, 1, 30), 10);
  EXPECT_EQ(NumberCounter::CountStep(0, 301, 1, 30), 11);
  EXPECT_EQ(NumberCounter::CountStep(5, 5, 1, 30), 0);
  EXPECT_EQ(NumberCounter::CountStep(0, 7, 0, 30), 7) << "no time to count: one step";
}

class NumberCounterTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    platform::GameObject* root = platform::CreateGameObject("Counter");
    counter_ = root->AddComponent<NumberCounter>();
    counter_->profile = &gm_->playerInfo;
    counter_->text = platform::CreateGameObject("Text", &root->transform())->AddComponent<platform::Text>();
    counter_->gem = platform::CreateGameObject("Gem", &root->transform());
    app_->Step(2);  // the counter shows the balance
  }
  // The numbers shown (the first step is shown at once), frame by frame, until the count ends;
  // also whether the gem popped.
  std::vector<int> Shown(bool* popped = nullptr) {
    std::vector<int> seen{std::stoi(counter_->text->text)};
    // The limit of 200 frames makes a count that never ends fail the comparison instead of hanging
    // the test.
    for (int frame = 0; frame < 200 && counter_->IsCounting(); ++frame) {
      app_->Step();
      if (popped != nullptr && counter_->gem->transform().localScale.x > 1.1f) *popped = true;
      const int n = std::stoi(counter_->text->text);
      // A number stays on screen for more than one frame, so only changes are recorded.
      if (n != seen.back()) seen.push_back(n);
    }
    return seen;
  }
  NumberCounter* counter_ = nullptr;
};

TEST_F(NumberCounterTest, CountsUpInStepsOfTwo) {
  Gems().SetCount(100);
  app_->Step();
  EXPECT_EQ(counter_->text->text, "100");
  const int64_t frame0 = app_->framesRun();
  counter_->Value(50);
  EXPECT_EQ(Gems().Count(), 150) << "the balance changes at once";
  bool popped = false;
  const std::vector<int> seen = Shown(&popped);
  std::vector<int> expected;
  // Starts at 102, not 100, because the first step is already on screen when the recording begins.
  for (int n = 102; n <= 150; n += 2) expected.push_back(n);
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(popped);
  // 25 steps, one every 1/30 s (two frames at 60 per second).
  EXPECT_NEAR(static_cast<double>(app_->framesRun() - frame0), 50, 2);
  app_->Step(10);
  EXPECT_EQ(counter_->gem->transform().localScale.x, 1.0f) << "the pop ends";
  EXPECT_EQ(counter_->text->text, "150");
}

TEST_F(NumberCounterTest, CountsDownToZeroAndClamps) {
  Gems().SetCount(10);
  app_->Step();
  // The balance stops at 0, so the count covers 10 and not 25. 10 / 30 rounds up to steps of one,
  // which shows 9 down to 0.
  counter_->Value(-25);
  EXPECT_EQ(Gems().Count(), 0);
  const std::vector<int> seen = Shown();
  std::vector<int> expected;
  for (int n = 9; n >= 0; --n) expected.push_back(n);
  EXPECT_EQ(seen, expected);

  // At the maximum nothing changes and nothing counts.
  Gems().SetCount(Gems().maxCount);
  app_->Step();
  counter_->Value(10);
  EXPECT_EQ(Gems().Count(), Gems().maxCount);
  EXPECT_FALSE(counter_->IsCounting());
}

TEST_F(NumberCounterTest, NewChangeRestartsFromTheShownNumberAndHiddenDoesNotCount) {
  Gems().SetCount(0);
  app_->Step();
  counter_->Value(300);  // steps of 10
  app_->Step(6);         // three steps shown
  const int shown = counter_->ShownValue();
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 300);
  counter_->Value(-300);  // back to 0: counts down from the shown number
  EXPECT_EQ(Gems().Count(), 0);
  const std::vector<int> seen = Shown();
  // The new count also shows its first step at once, so the first number seen may already be below
  // the one that was shown.
  EXPECT_LE(seen.front(), shown);
  EXPECT_EQ(seen.back(), 0);

  counter_->gameObject().SetActive(false);
  // A hidden counter still changes the balance but starts no count. Once visible again it shows 40
  // within a frame.
  counter_->Value(40);
  EXPECT_EQ(Gems().Count(), 40);
  EXPECT_FALSE(counter_->IsCounting());
  counter_->gameObject().SetActive(true);
  app_->Step();
  EXPECT_EQ(counter_->text->text, "40");
}

using ToastTest = EngineFixture;

TEST_F(ToastTest, HidesShowTimeAfterTheLastShowing) {
  platform::GameObject* root = platform::CreateGameObject("Toast");
  root->SetActive(false);
  auto* toast = root->AddComponent<Toast>();
  toast->message = platform::CreateGameObject("Message", &root->transform())->AddComponent<platform::Text>();
  toast->showTime = 2;
  toast->SetMessage("Saved");
  // Moved away on purpose: showing the toast must bring y back to 0.
  root->transform().localPosition = {0, 300, 0};
  root->SetActive(true);
  EXPECT_EQ(root->transform().localPosition.y, 0.0f);
  app_->RunFor(1.0);
  root->SetActive(false);  // shown again, as ShowToast does
  root->SetActive(true);
  // Now 2.9 s after the first showing but only 1.9 s after the second. A timer left over from the
  // first would have hidden the toast already.
  app_->RunFor(1.9);
  EXPECT_TRUE(root->activeSelf());
  app_->RunFor(0.2);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(toast->message->text, "Saved");
}

using FlyAndFadeTest = EngineFixture;

TEST_F(FlyAndFadeTest, EachShowingFliesFadesAndHides) {
  platform::GameObject* root = platform::CreateGameObject("Effect");
  root->SetActive(false);
  auto* group = root->AddComponent<platform::CanvasGroup>();
  auto* flight = root->AddComponent<FlyAndFade>();
  flight->from = {0, 100, 0};
  flight->to = {300, 800, 0};
  flight->duration = 1.0f;
  flight->fadeTime = 0.4f;
  flight->group = group;
  // Position and alpha are set to wrong values, so the checks after showing prove that both are
  // reset.
  root->transform().localPosition = {-50, -50, 0};
  group->alpha = 0.2f;

  root->SetActive(true);
  EXPECT_EQ(root->transform().localPosition.y, 100.0f) << "starts from its start";
  EXPECT_EQ(group->alpha, 1.0f);
  // The fade takes the last 0.4 s of a 1 s flight, so it begins at 0.6 s: still opaque at 0.5 s,
  // partly faded at 0.8 s.
  app_->RunFor(0.5);
  EXPECT_EQ(group->alpha, 1.0f) << "opaque until the fade begins";
  EXPECT_GT(root->transform().localPosition.y, 100.0f);
  app_->RunFor(0.3);
  EXPECT_LT(group->alpha, 1.0f);
  EXPECT_GT(group->alpha, 0.0f);

  // Shown again in flight (as AddBoosterText does): it starts over.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(root->transform().localPosition.y, 100.0f);
  EXPECT_EQ(group->alpha, 1.0f);
  // The interrupted flight had 0.2 s left. Still being visible after 0.95 s shows that it was
  // dropped and the full second began again.
  app_->RunFor(0.95);
  EXPECT_TRUE(root->activeSelf());
  app_->RunFor(0.1);
  EXPECT_FALSE(root->activeSelf()) << "hidden when it arrives";
  EXPECT_EQ(root->transform().localPosition.x, 300.0f);
  EXPECT_EQ(root->transform().localPosition.y, 800.0f);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(platform::TweenCount(*root), 0);

  // Without a group it only flies, and still hides.
  flight->group = nullptr;
  flight->fadeTime = 2.0f;  // longer than the flight: the whole flight
  root->SetActive(true);
  app_->RunFor(1.1);
  EXPECT_FALSE(root->activeSelf());
}

}  // namespace
