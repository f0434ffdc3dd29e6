#pragma once
// Engine internals shared by the scene and task sources. Not for game code.
#include <coroutine>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/tasks.h"

namespace platform {

// Waits are due when the clock is within this of the target, so that sums of float frame steps
// (0.02f is slightly below 0.02) do not push a wait one frame late.
constexpr double kTimeEpsilon = 1e-6;

enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, Until };

struct TaskEntry {
  uint64_t id = 0;
  Component* owner = nullptr;
  Task task;                     // the root frame; destroying it destroys the awaited children
  std::coroutine_handle<> leaf;  // the frame suspended on a wait
  WaitKind wait = WaitKind::None;
  double until = 0;
  int64_t suspendFrame = 0;
  const std::function<bool()>* predicate = nullptr;  // lives in the suspended frame
  bool running = false;
  bool cancelled = false;  // stopped while running: ended when control comes back
  bool dead = false;
};

struct InvokeEntry {
  uint64_t id = 0;
  Component* owner = nullptr;
  std::function<void()> fn;
  double due = 0;
  double repeat = 0;  // > 0: repeated
  int64_t requestFrame = 0;
  std::string name;
  bool dead = false;
};

struct DelayedDestroy {
  GameObject* object = nullptr;
  double due = 0;
  int64_t requestFrame = 0;
};

struct LoadRequest {
  int buildIndex = 0;
  std::shared_ptr<AsyncOperation> op;  // null: a plain LoadScene
};

struct Engine::Impl {
  explicit Impl(Engine& e);

  Engine& self;
  std::unique_ptr<Scene> activeScene;
  std::unique_ptr<Scene> survivors;

  // Flat list of every attached component in attach order; slots of freed components are null
  // until the end-of-frame compaction.
  std::vector<Component*> registry;
  bool registryDirty = false;
  std::vector<Component*> pendingStart;
  std::vector<Component*> startBatch;
  std::vector<Component*> pendingAwake;  // components added during the current build
  int buildDepth = 0;
  int busyDepth = 0;      // inside an engine callback (lifecycle, task, delayed call, system)
  uint64_t callsRun = 0;  // Starts, task steps, delayed calls and posted calls run so far
  bool inFrame = false;
  bool loading = false;

  std::vector<GameObject*> destroyQueue;
  std::vector<GameObject*> destroyBatch;
  std::vector<DelayedDestroy> delayedDestroys;

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::map<int, SceneEntry> scenes;
  std::deque<LoadRequest> loads;
  std::vector<std::pair<uint64_t, std::function<void(Scene&)>>> sceneLoadedListeners;
  uint64_t nextListenerId = 0;
  std::vector<std::function<bool()>> busyProbes;
  float timeScale = 1;

  std::vector<TaskEntry> tasks;
  int currentTask = -1;
  bool tasksDirty = false;
  uint64_t nextTaskId = 0;
  std::vector<InvokeEntry> invokes;
  bool invokesDirty = false;
  uint64_t nextInvokeId = 0;

  const TimeSnapshot& now() const { return self.time_; }

  // Objects and lifecycle.
  GameObject* Create(std::string name, Transform* parent);
  void Attach(GameObject& object, std::unique_ptr<Component> c);
  void Sync(Component& c);
  void RefreshActive(GameObject& top);
  void BeginBuild() { ++buildDepth; }
  void EndBuild();
  std::unique_ptr<GameObject> Detach(GameObject& object);
  void AttachTo(std::unique_ptr<GameObject> object, Transform* parent, Scene* scene);
  void Reparent(GameObject& object, Transform* parent);
  void QueueDestroy(GameObject& object);
  void Finalize(std::vector<GameObject*>& roots);
  void UnloadScene(Scene& scene);
  void DoLoad(int buildIndex, AsyncOperation* op);
  bool CanLoadNow() const { return !inFrame && busyDepth == 0 && buildDepth == 0 && !loading && loads.empty(); }

  // Frame slots.
  void RunSystems(FramePhase phase);
  void RunStarts();
  void RunUpdates();
  void RunDueTasks();
  void RunDueInvokes();
  void RunDestroys();
  void ProcessLoads();
  void CompactRegistry();

  // Tasks and delayed calls.
  uint64_t StartTask(Component& owner, Task task);
  void RunTask(size_t index);
  void EndTask(size_t index);
  void StopTasks(Component& owner, uint64_t id);  // id 0: all of owner's
  void Suspend(std::coroutine_handle<> h, WaitKind kind, double seconds, const std::function<bool()>* predicate);
  uint64_t AddInvoke(Component& owner, std::function<void()> fn, double delay, double repeat, std::string name);
  void KillInvoke(InvokeEntry& e);
  void CancelInvokes(Component& owner, const std::string_view* name);  // null: all
  void Compact();
};

// The engine whose task is running (set while a task runs), for the wait awaitables.
Engine::Impl* RunningTaskEngine();

}  // namespace platform
