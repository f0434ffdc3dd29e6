#include "platform/tasks.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/headless/headless_app.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "probe.h"

namespace {

using namespace platform;
using Lines = std::vector<std::string>;

// Reads the counter of the current engine, which is 0 until the first step.
int64_t Frame() { return Time().frameCount; }

// Records its destruction, to see a task's frame go.
struct Guard {
  explicit Guard(bool* flag) : destroyed(flag) {}
  ~Guard() { *destroyed = true; }
  bool* destroyed;
};

class Host : public Component {
 public:
  std::function<void(Host&)> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
};

Task ResumeAfter(double seconds, bool realtime, std::vector<int64_t>* frames) {
  if (realtime) {
    co_await WaitForSecondsRealtime{seconds};
  } else {
    co_await WaitForSeconds{seconds};
  }
  // Reached in the frame where the wait ends, so the recorded number is the tick of resumption.
  frames->push_back(Frame());
}

Task Frames(int count, std::vector<int64_t>* frames) {
  for (int i = 0; i < count; ++i) {
    co_await NextFrame{};
    frames->push_back(Frame());
  }
}

struct TasksTest : ::testing::Test {
  // The order matters: the journal must outlive the app, whose systems may point to it, and the
  // app must exist before the host object can be made.
  probe::Journal journal;
  HeadlessApp app;
  Host* host = CreateGameObject("Host")->AddComponent<Host>();
};

TEST_F(TasksTest, WaitsEndOnTheirDefinedTick) {
  struct Case {
    const char* name;
    double seconds;
    bool realtime;
    float timeScale;
    int64_t startFrame;  // started in this frame's Update (0: before the first frame)
    int64_t expected;
  };
  // At 60 frames per second 0.1 s is six frames, counted from the frame of the start: begun in
  // frame 3, it ends in frame 9. At half speed it takes twelve, so a start in frame 1 ends in
  // frame 13.
  const std::vector<Case> cases = {
      {"0.1 s from before the first frame", 0.1, false, 1, 0, 6},
      {"0.1 s from an Update", 0.1, false, 1, 3, 9},
      {"0 s waits one frame", 0.0, false, 1, 2, 3},
      {"half speed doubles game waits", 0.1, false, 0.5f, 1, 13},
      {"real time ignores a stopped clock", 0.1, true, 0, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh app so that frame numbers start from 0 again. The objects made after
    // it belong to it.
    HeadlessApp local;
    local.engine().SetTimeScale(c.timeScale);
    Host* h = CreateGameObject("H")->AddComponent<Host>();
    std::vector<int64_t> frames;
    auto start = [&] { h->StartCoroutine(ResumeAfter(c.seconds, c.realtime, &frames)); };
    if (c.startFrame == 0) start();
    h->onUpdate = [&](Host&) {
      if (Frame() == c.startFrame) start();
    };
    local.Step(20);
    EXPECT_EQ(frames, (std::vector<int64_t>{c.expected}));
  }
  // A step a hair below its nominal value (0.02f < 0.02) still ends 0.1 s after five frames.
  HeadlessApp coarse(0.02f);
  std::vector<int64_t> frames;
  CreateGameObject("H")->AddComponent<Host>()->StartCoroutine(ResumeAfter(0.1, false, &frames));
  coarse.Step(8);
  EXPECT_EQ(frames, (std::vector<int64_t>{5}));
}

TEST_F(TasksTest, DelayedCallsFireOnTheirTickAndRepeatWithoutDrift) {
  std::vector<int64_t> once, repeated;
  host->Invoke([&] { once.push_back(Frame()); }, 0.1f, "once");
  host->InvokeRepeating([&] { repeated.push_back(Frame()); }, 0.1f, 0.05f, "tick");
  EXPECT_TRUE(host->IsInvoking("tick"));
  EXPECT_FALSE(host->IsInvoking("other"));
  app.Step(12);
  EXPECT_EQ(once, (std::vector<int64_t>{6}));
  EXPECT_FALSE(host->IsInvoking("once"));
  EXPECT_EQ(repeated, (std::vector<int64_t>{6, 9, 12}));
  host->CancelInvoke("tick");
  EXPECT_FALSE(host->IsInvoking());
  app.Step(6);
  EXPECT_EQ(repeated.size(), 3u);

  // A long frame fires each repeat that fell due; a call may cancel itself.
  HeadlessApp slow(0.25f);
  Host* h = CreateGameObject("H")->AddComponent<Host>();
  int calls = 0;
  h->InvokeRepeating([&] { ++calls; }, 0, 0.1f);
  slow.Step(1);
  EXPECT_EQ(calls, 3);  // due at 0, 0.1, 0.2
  int stops = 0;
  h->InvokeRepeating(
      [&stops, h] {
        if (++stops == 2) h->CancelInvoke();
      },
      0, 0.1f, "stopper");
  slow.Step(1);  // t = 0.5: the first call catches up, the stopper is due at 0.25 and 0.35
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(stops, 2);
  EXPECT_FALSE(h->IsInvoking());
  slow.Step(2);
  EXPECT_EQ(calls, 6);
}

TEST_F(TasksTest, TasksResumeInTheirSlotAfterUpdate) {
  struct Marker : FrameSystem {
    explicit Marker(probe::Journal* j) : journal(j) {}
    void OnFrame(const TimeSnapshot&) override { journal->push_back("tweens"); }
    probe::Journal* journal;
  };
  app.engine().AddSystem(FramePhase::Tweens, std::make_unique<Marker>(&journal));
  // The journal is passed as a parameter because parameters are kept in the coroutine frame,
  // whereas captures would live only in the lambda object.
  auto task = [](probe::Journal* j) -> Task {
    j->push_back("task runs at once");
    co_await NextFrame{};
    j->push_back("task");
  };
  host->onUpdate = [&](Host&) { journal.push_back("update"); };
  host->StartCoroutine(task(&journal));
  host->Invoke([&] { journal.push_back("delayed"); }, 0);
  app.Step(1);
  // The first entry is written inside StartCoroutine, before any frame; the rest show the slot
  // order within frame 1.
  EXPECT_EQ(journal, (Lines{"task runs at once", "update", "task", "delayed", "tweens"}));
}

TEST_F(TasksTest, WaitUntilAndNextFrame) {
  int flag = 0;
  std::vector<int64_t> frames;
  auto waiter = [](int* value, std::vector<int64_t>* out) -> Task {
    co_await WaitUntil{[] { return true; }};  // holds already: no wait
    out->push_back(Frame());
    co_await WaitUntil{[value] { return *value == 3; }};
    out->push_back(Frame());
  };
  host->StartCoroutine(waiter(&flag, &frames));
  EXPECT_EQ(frames, (std::vector<int64_t>{0}));
  host->onUpdate = [&](Host&) { flag = static_cast<int>(Frame()); };
  app.Step(5);
  // The host's Update sets the flag to 3 in frame 3, and the condition is tested after Update, so
  // the task goes on in that same frame.
  EXPECT_EQ(frames, (std::vector<int64_t>{0, 3}));

  std::vector<int64_t> ticks;
  host->StartCoroutine(Frames(3, &ticks));
  app.Step(4);
  EXPECT_EQ(ticks, (std::vector<int64_t>{6, 7, 8}));
}

// Takes two frames in all, and can end by throwing instead of logging, to show how failure travels
// to the awaiting task.
Task Child(std::vector<std::string>* log, bool fail) {
  log->push_back("child starts " + std::to_string(Frame()));
  co_await NextFrame{};
  co_await NextFrame{};
  if (fail) throw std::runtime_error("child failed");
  log->push_back("child ends " + std::to_string(Frame()));
}

Task Parent(std::vector<std::string>* log) {
  co_await Child(log, false);
  log->push_back("parent resumes " + std::to_string(Frame()));
  Task second = Child(log, true);
  try {
    // An exception thrown in the child comes out of this await two frames after it started, so an
    // ordinary catch block handles it.
    co_await std::move(second);
  } catch (const std::runtime_error& e) {
    log->push_back(std::string("parent caught ") + e.what());
  }
  co_await Child(log, true);  // escapes the root: logged, the task ends
  log->push_back("not reached");
}

TEST_F(TasksTest, AwaitingATaskRunsItAsAChild) {
  Lines log;
  ClearLogLines();
  const uint64_t id = host->StartCoroutine(Parent(&log));
  EXPECT_NE(id, 0u);
  app.Step(8);
  EXPECT_EQ(log, (Lines{"child starts 0", "child ends 2", "parent resumes 2", "child starts 2", "parent caught child failed",
                        "child starts 4"}));
  EXPECT_TRUE(LogContains("child failed"));
  EXPECT_FALSE(app.engine().HasPendingWork());
}

// Never ends by itself, so the guard can report only that someone else destroyed the frame.
Task Holds(bool* frameGone, int* resumes) {
  Guard guard(frameGone);
  for (;;) {
    co_await NextFrame{};
    ++*resumes;
  }
}

TEST_F(TasksTest, TasksAndDelayedCallsEndWithTheirOwner) {
  bool gone = false, childGone = false;
  int resumes = 0, childResumes = 0, calls = 0;
  GameObject* owner = CreateGameObject("Owner");
  Host* h = owner->AddComponent<Host>();
  Host* c = CreateGameObject("Child", &owner->transform())->AddComponent<Host>();
  h->StartCoroutine(Holds(&gone, &resumes));
  c->StartCoroutine(Holds(&childGone, &childResumes));
  // An interval of one frame keeps the calls in step with the task's resumes, so both counters
  // reach 2 after two frames.
  h->InvokeRepeating([&] { ++calls; }, 1.0f / 60.0f, 1.0f / 60.0f);
  app.Step(2);
  EXPECT_EQ(resumes, 2);
  EXPECT_EQ(calls, 2);

  h->onUpdate = [](Host& self) { Destroy(&self.gameObject()); };  // its own object
  app.Step(1);
  // Update runs before the task slot, so the destroy is already marked when tasks and delayed
  // calls would be due, and both are passed over for the child as well.
  EXPECT_EQ(resumes, 2) << "no resume in the frame of the destroy";
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(childGone);
  EXPECT_FALSE(app.engine().HasPendingWork());

  // Deactivation ends tasks but not delayed calls; a task may stop itself.
  gone = false;
  resumes = calls = 0;
  host->StartCoroutine(Holds(&gone, &resumes));
  host->Invoke([&] { ++calls; }, 0.05f);
  host->gameObject().SetActive(false);
  // Deactivating releases the task's frame on the spot, without waiting for a step.
  EXPECT_TRUE(gone);
  EXPECT_EQ(host->StartCoroutine(Holds(&gone, &resumes)), 0u) << "no task on an inactive object";
  // 0.05 s is three frames, and the delayed call keeps counting although its object is inactive.
  app.Step(3);
  EXPECT_EQ(calls, 1);
  host->gameObject().SetActive(true);

  auto selfStopping = [](Host* self, int* runs) -> Task {
    for (;;) {
      ++*runs;
      // Stopping from inside cannot destroy the running frame at once. The body carries on to its
      // next wait and is not resumed, so the count stays at 2.
      if (*runs == 2) self->StopAllCoroutines();
      co_await NextFrame{};
    }
  };
  int runs = 0;
  host->StartCoroutine(selfStopping(host, &runs));
  gone = false;
  const uint64_t other = host->StartCoroutine(Holds(&gone, &resumes));
  // Stopping a suspended task by its id frees its frame immediately, and the self-stopping task
  // beside it is not affected.
  host->StopCoroutine(other);
  EXPECT_TRUE(gone);
  app.Step(4);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(app.engine().HasPendingWork());
}

Task DestroysItsOwnerThenWaits(Component* self, bool* frameGone, bool* resumed) {
  Guard guard(frameGone);
  co_await NextFrame{};
  // The task keeps running after marking its owner, since destruction waits for the end of the
  // frame. By then it is suspended at the next wait, so its frame is released there and the flag
  // after it stays false.
  Destroy(&self->gameObject());
  co_await NextFrame{};
  *resumed = true;
}

TEST_F(TasksTest, ATaskMayDestroyItsOwnObject) {
  bool gone = false, resumed = false;
  host->StartCoroutine(DestroysItsOwnerThenWaits(host, &gone, &resumed));
  app.Step(3);
  EXPECT_TRUE(gone);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(FindObject("Host"), nullptr);
}

}  // namespace
