#include <gtest/gtest.h>

#include "platform/headless/headless_app.h"
#include "platform/scene.h"
#include "platform/tasks.h"
#include "probe.h"

namespace {

using namespace platform;
using Lines = std::vector<std::string>;

// A long-lived manager: the first one wins and survives loads; later ones remove themselves.
class Manager : public Component {
 public:
  static inline Manager* instance = nullptr;
  static inline int awakes = 0;
  int counter = 0;
  void Awake() override {
    ++awakes;
    // Destroy is deferred, so the duplicate lives on until the frame ends. Returning here keeps it
    // from taking over the instance pointer or being marked as a survivor.
    if (instance != nullptr) {
      Destroy(&gameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
  }
  void OnDestroy() override {
    // A duplicate is destroyed while the first manager still holds the pointer, so only the holder
    // may clear it.
    if (instance == this) instance = nullptr;
  }
};

// A per-scene manager reached through a static field.
class Board : public Component {
 public:
  static inline Board* current = nullptr;
  static inline int built = 0;
  void Awake() override {
    current = this;
    ++built;
  }
  void OnDestroy() override {
    if (current == this) current = nullptr;
  }
};

struct SceneLoadTest : ::testing::Test {
  // Declared before the app so that it is destroyed after it: recorders still write here while the
  // engine shuts down.
  probe::Journal journal;
  HeadlessApp app;
  Engine& engine = app.engine();

  void SetUp() override {
    // Static fields carry over between tests in one process, so each test starts them afresh.
    Manager::instance = nullptr;
    Manager::awakes = 0;
    Board::built = 0;
    engine.RegisterScene(0, "Splash", [](Scene&) { CreateGameObject("Manager")->AddComponent<Manager>(); });
    engine.RegisterScene(1, "Game", [this](Scene&) {
      GameObject* board = CreateGameObject("Board");
      board->AddComponent<Board>();
      board->AddComponent<probe::Recorder>(&journal, "board")->logUpdates = false;
      CreateGameObject("Tube", &board->transform());
    });
  }
};

TEST_F(SceneLoadTest, ReloadKeepsSurvivorsAndRebuildsTheRest) {
  engine.LoadScene(0);
  ASSERT_NE(Manager::instance, nullptr);
  Manager* manager = Manager::instance;
  // A value no constructor sets, used to tell the surviving object from a rebuilt one.
  manager->counter = 7;
  EXPECT_EQ(manager->gameObject().scene()->name(), "DontDestroyOnLoad");

  engine.LoadScene(1);
  EXPECT_EQ(engine.activeScene()->name(), "Game");
  EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
  Board* first = Board::current;
  ASSERT_NE(first, nullptr);
  app.Step(2);

  journal.clear();
  engine.LoadScene(1);  // reload
  // The old scene is torn down completely before the new one wakes. No Start appears, because that
  // waits for a frame.
  EXPECT_EQ(journal, (Lines{"board:OnDisable", "board:OnDestroy", "board:Awake", "board:OnEnable"}));
  EXPECT_EQ(Board::built, 2);
  EXPECT_NE(Board::current, nullptr);
  EXPECT_EQ(FindObject("Board/Tube")->transform().parent(), &Board::current->transform());
  EXPECT_EQ(Manager::instance, manager);
  EXPECT_EQ(manager->counter, 7);
  EXPECT_EQ(FindObject("Manager"), &manager->gameObject());

  // Back to the splash: its new manager is a duplicate and removes itself.
  engine.LoadScene(0);
  // The duplicate has already woken and asked for its own destruction; this frame end removes it.
  app.Step(1);
  EXPECT_EQ(Manager::awakes, 2);
  EXPECT_EQ(Manager::instance, manager);
  EXPECT_EQ(Board::current, nullptr);
  int managers = 0;
  engine.ForEachObject([&](GameObject& o) { managers += o.name == "Manager" ? 1 : 0; });
  EXPECT_EQ(managers, 1);
}

TEST_F(SceneLoadTest, LoadsInAFrameWaitForItsEndAndNotifyListeners) {
  engine.LoadScene(1);
  Lines notices;
  const uint64_t listener = engine.AddSceneLoadedListener(
      [&](Scene& s) { notices.push_back(s.name() + (Board::current != nullptr ? " built" : " empty")); });
  GameObject* oldBoard = &Board::current->gameObject();
  bool stillThere = false;
  GameObject* host = CreateGameObject("Host");
  auto* rec = host->AddComponent<probe::Recorder>(&journal, "host");
  rec->onUpdate = [&](probe::Recorder& self) {
    if (self.updates != 1) return;
    engine.LoadScene(1);
    stillThere = FindObject("Board") == oldBoard && engine.activeScene()->buildIndex() == 1;
  };
  app.Step(1);
  EXPECT_TRUE(stillThere);
  EXPECT_EQ(notices, (Lines{"Game built"}));
  EXPECT_EQ(FindObject("Host"), nullptr) << "not a survivor";
  journal.clear();
  app.Step(1);
  EXPECT_EQ(journal, (Lines{"board:Start"})) << "Start comes in the first frame after the load";
  engine.RemoveSceneLoadedListener(listener);
  engine.LoadScene(0);
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(engine.activeScene()->name(), "Splash");
}

TEST_F(SceneLoadTest, AsyncLoadIsHeldBackUntilActivationIsAllowed) {
  engine.LoadScene(0);
  std::shared_ptr<AsyncOperation> op = engine.LoadSceneAsync(1);
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress, 0);
  app.Step(1);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  // This would normally load at once outside a frame, but loads keep their order and an earlier
  // one is still held.
  engine.LoadScene(0);  // queued behind the held load
  app.Step(10);
  EXPECT_EQ(engine.activeScene()->name(), "Splash");
  EXPECT_TRUE(engine.HasPendingWork());
  // A held load counts as pending work, so the app cannot become idle and the call gives up after
  // its time limit.
  EXPECT_FALSE(app.RunUntilIdle(1.0));

  op->allowSceneActivation = true;
  app.Step(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1);
  EXPECT_EQ(engine.activeScene()->name(), "Game");
  app.Step(1);
  // One load is carried out per frame end: Game in the first frame, Splash in the second.
  EXPECT_EQ(engine.activeScene()->name(), "Splash") << "the queued load follows at the next frame end";
}

Task LoadThenWait(int index, bool waitFirst, bool* frameGone, bool* resumed) {
  // Lives in the coroutine frame, so its destructor reports when that frame goes, whether the task
  // finished or was dropped while suspended.
  struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
  } guard{frameGone};
  if (waitFirst) co_await NextFrame{};
  Engine::Current().LoadScene(index);  // inside a task: deferred
  // A load queued above takes effect while the task is suspended here, so its own frame is never
  // torn down while it runs.
  co_await NextFrame{};
  *resumed = true;
}

TEST_F(SceneLoadTest, ASceneObjectsTaskMayLoadAScene) {
  engine.LoadScene(1);
  bool gone = false, resumed = false;
  // Outside a frame, from the task's first run: not in the middle of the running task.
  Board::current->StartCoroutine(LoadThenWait(0, false, &gone, &resumed));
  EXPECT_EQ(engine.activeScene()->name(), "Game");
  app.Step(1);
  EXPECT_EQ(engine.activeScene()->name(), "Splash");
  EXPECT_TRUE(gone);

  // From the task slot: the task is suspended when its scene goes, and never resumes.
  engine.LoadScene(1);
  gone = resumed = false;
  // The task resumes once in frame 1, queues the load and suspends again. The frame end then
  // destroys the board and the task with it, so the last line is not reached.
  Board::current->StartCoroutine(LoadThenWait(0, true, &gone, &resumed));
  app.Step(1);
  EXPECT_EQ(engine.activeScene()->name(), "Splash");
  EXPECT_TRUE(gone);
  EXPECT_FALSE(resumed);

  // A load asked for while a scene is being built comes at the end of the next frame.
  engine.RegisterScene(2, "Bounce", [](Scene&) { Engine::Current().LoadScene(1); });
  // The bounce scene becomes active first, and only the following frame end replaces it with the
  // game scene.
  engine.LoadScene(2);
  EXPECT_EQ(engine.activeScene()->name(), "Bounce");
  app.Step(1);
  EXPECT_EQ(engine.activeScene()->name(), "Game");
}

}  // namespace
