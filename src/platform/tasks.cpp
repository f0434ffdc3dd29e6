#include "platform/tasks.h"

#include <algorithm>

#include "platform/engine_internal.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace platform {

namespace detail {
// Task keeps its handle private and befriends this struct, so the scheduler can resume and inspect
// a coroutine while Task stays its owner.
struct TaskAccess {
  static Task::Handle Get(const Task& t) { return t.handle_; }
};
}  // namespace detail

namespace {

// Set only while RunTask has a coroutine on the stack, null otherwise. The awaitables have no
// other way to reach their engine.
Engine::Impl* gRunning = nullptr;

// The component must be attached to an object that is in a scene; neither link is checked here.
Engine::Impl& EngineOf(const Component& c) { return c.gameObject().scene()->engine().impl(); }

}  // namespace

Engine::Impl* RunningTaskEngine() { return gRunning; }

// ---------------------------------------------------------------------------------------------
// Awaitables

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
  if (gRunning != nullptr) gRunning->Suspend(h, WaitKind::GameTime, seconds, nullptr);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  if (gRunning != nullptr) gRunning->Suspend(h, WaitKind::RealTime, seconds, nullptr);
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  if (gRunning != nullptr) gRunning->Suspend(h, WaitKind::NextFrame, 0, nullptr);
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  // Only the address is passed. The WaitUntil object lives in the suspended coroutine frame, so
  // the pointer stays good until the task resumes or its frame is destroyed.
  if (gRunning != nullptr) gRunning->Suspend(h, WaitKind::Until, 0, &predicate);
}

// ---------------------------------------------------------------------------------------------
// Scheduler

void Engine::Impl::Suspend(std::coroutine_handle<> h, WaitKind kind, double seconds, const std::function<bool()>* predicate) {
  if (currentTask < 0) {
    LogError("A task wait was awaited outside a running task");
    return;
  }
  TaskEntry& e = tasks[static_cast<size_t>(currentTask)];
  const TimeSnapshot& t = now();
  e.leaf = h;
  e.wait = kind;
  e.suspendFrame = t.frameCount;
  e.predicate = predicate;
  if (kind == WaitKind::GameTime) e.until = t.time + seconds;
  if (kind == WaitKind::RealTime) e.until = t.realtimeSinceStartup + seconds;
}

uint64_t Engine::Impl::StartTask(Component& owner, Task task) {
  const uint64_t id = ++nextTaskId;
  const size_t index = tasks.size();
  TaskEntry entry;
  entry.id = id;
  entry.owner = &owner;
  // Read before the move below, which leaves `task` empty. The root is still at its initial
  // suspend, so the first resume enters its body.
  entry.leaf = detail::TaskAccess::Get(task);
  entry.task = std::move(task);
  tasks.push_back(std::move(entry));
  ++owner.taskCount_;
  // Passed by index, not by reference: the body may start more tasks and reallocate the vector.
  RunTask(index);
  return id;
}

void Engine::Impl::RunTask(size_t index) {
  std::coroutine_handle<> h = tasks[index].leaf;
  tasks[index].wait = WaitKind::None;
  tasks[index].running = true;
  const int previousTask = currentTask;
  Engine::Impl* previousEngine = gRunning;
  currentTask = static_cast<int>(index);
  gRunning = this;
  ++busyDepth;
  ++callsRun;
  h.resume();
  --busyDepth;
  gRunning = previousEngine;
  currentTask = previousTask;
  TaskEntry& e = tasks[index];  // the vector may have grown meanwhile
  e.running = false;
  const Task::Handle root = detail::TaskAccess::Get(e.task);
  if (root.done()) {
    if (root.promise().error) {
#if defined(__cpp_exceptions)
      try {
        std::rethrow_exception(root.promise().error);
      } catch (const std::exception& ex) {
        LogError(std::string("A task ended by an exception: ") + ex.what());
      } catch (...) {
        LogError("A task ended by an exception");
      }
#endif
    }
    EndTask(index);
  } else if (e.cancelled) {
    EndTask(index);
  } else if (e.wait == WaitKind::None) {
    LogError("A task suspended on an unknown awaitable and was ended");
    EndTask(index);
  }
}

void Engine::Impl::EndTask(size_t index) {
  TaskEntry& e = tasks[index];
  if (e.dead) return;
  // Marked dead before the frame is destroyed, so a destructor that calls back into StopTasks
  // passes over this entry.
  e.dead = true;
  e.predicate = nullptr;
  // A task cancelled while running has a null owner here, because StopTasks already lowered the
  // count; this keeps it from being lowered twice.
  if (e.owner != nullptr) --e.owner->taskCount_;
  e.owner = nullptr;
  tasksDirty = true;
  Task frame = std::move(e.task);  // destroyed here: locals' destructors may touch the engine
}

// An id of 0 stops every task the owner had when the call began. The size is taken first, so tasks
// started by destructors during the loop are left alone.
void Engine::Impl::StopTasks(Component& owner, uint64_t id) {
  const size_t n = tasks.size();
  for (size_t i = 0; i < n && owner.taskCount_ > 0; ++i) {
    TaskEntry& e = tasks[i];
    if (e.dead || e.owner != &owner || (id != 0 && e.id != id)) continue;
    // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
    // only flagged here and RunTask ends it after the resume returns.
    if (e.running) {
      // Still on the stack: ended when it next suspends; it no longer counts for its owner.
      e.cancelled = true;
      --owner.taskCount_;
      e.owner = nullptr;
    } else {
      EndTask(i);
    }
    if (id != 0) break;
  }
}

void Engine::Impl::RunDueTasks() {
  const TimeSnapshot& t = now();
  // Tasks started by the ones resumed below lie past this bound and have already run up to their
  // first wait.
  const size_t n = tasks.size();
  for (size_t i = 0; i < n; ++i) {
    {
      const TaskEntry& e = tasks[i];
      if (e.dead || e.running || e.cancelled || e.owner == nullptr || e.suspendFrame >= t.frameCount) continue;
      if (e.owner->gameObject().IsDestroyed()) continue;
      bool due = false;
      switch (e.wait) {
        // Summed frame steps can land a hair short of the target; the epsilon keeps that from
        // costing an extra frame.
        case WaitKind::GameTime: due = t.time + kTimeEpsilon >= e.until; break;
        case WaitKind::RealTime: due = t.realtimeSinceStartup + kTimeEpsilon >= e.until; break;
        case WaitKind::NextFrame: due = true; break;
        case WaitKind::Until: {
          // Copied out of the entry because the call may start a task and move the vector's
          // storage, leaving `e` dangling.
          const std::function<bool()>* predicate = e.predicate;
          ++busyDepth;
          due = predicate == nullptr || !*predicate || (*predicate)();
          --busyDepth;
          break;
        }
        case WaitKind::None: break;
      }
      if (!due) continue;
    }
    // The predicate may have stopped the task or destroyed its owner.
    const TaskEntry& e = tasks[i];
    if (e.dead || e.cancelled || e.owner == nullptr || e.owner->gameObject().IsDestroyed()) continue;
    RunTask(i);
  }
}

void Engine::Impl::Compact() {
  // RunTask holds an index across the resume, so nothing may shift while a task is running. The
  // erasures keep the order of the remaining entries, and with it the start order.
  if (currentTask >= 0) return;
  if (tasksDirty) {
    std::erase_if(tasks, [](const TaskEntry& e) { return e.dead; });
    tasksDirty = false;
  }
  if (invokesDirty) {
    std::erase_if(invokes, [](const InvokeEntry& e) { return e.dead; });
    invokesDirty = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

uint64_t Engine::Impl::AddInvoke(Component& owner, std::function<void()> fn, double delay, double repeat, std::string name) {
  const TimeSnapshot& t = now();
  InvokeEntry e;
  e.id = ++nextInvokeId;
  e.owner = &owner;
  e.fn = std::move(fn);
  e.due = t.time + std::max(0.0, delay);
  e.repeat = repeat;
  e.requestFrame = t.frameCount;
  e.name = std::move(name);
  invokes.push_back(std::move(e));
  ++owner.invokeCount_;
  return invokes.back().id;
}

void Engine::Impl::KillInvoke(InvokeEntry& e) {
  if (e.dead) return;
  e.dead = true;
  if (e.owner != nullptr) --e.owner->invokeCount_;
  e.owner = nullptr;
  invokesDirty = true;
  // Moved out so that the captures are destroyed on return, when the entry is already dead and the
  // owner's count is right.
  std::function<void()> fn = std::move(e.fn);  // captures released here
}

void Engine::Impl::CancelInvokes(Component& owner, const std::string_view* name) {
  const size_t n = invokes.size();
  for (size_t i = 0; i < n && owner.invokeCount_ > 0; ++i) {
    InvokeEntry& e = invokes[i];
    if (e.dead || e.owner != &owner || (name != nullptr && e.name != *name)) continue;
    KillInvoke(e);
  }
}

void Engine::Impl::RunDueInvokes() {
  const TimeSnapshot& t = now();
  const size_t n = invokes.size();
  for (size_t i = 0; i < n; ++i) {
    for (;;) {
      InvokeEntry& e = invokes[i];
      if (e.dead || e.requestFrame >= t.frameCount || t.time + kTimeEpsilon < e.due) break;
      if (e.owner->gameObject().IsDestroyed()) break;
      const bool repeating = e.repeat > 0;
      const uint64_t id = e.id;
      std::function<void()> fn = std::move(e.fn);
      if (repeating) {
        e.due += e.repeat;
      } else {
        KillInvoke(e);
      }
      ++busyDepth;
      ++callsRun;
      if (fn) fn();
      --busyDepth;
      if (!repeating) break;
      InvokeEntry& after = invokes[i];          // the vector may have grown meanwhile
      if (after.dead || after.id != id) break;  // cancelled from inside the call
      after.fn = std::move(fn);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Component entry points

uint64_t Component::StartCoroutine(Task task) {
  // An empty or finished task is turned down without a warning; 0 is the result whenever nothing
  // was started.
  if (!task || task.done()) return 0;
  if (owner_ == nullptr || destroyed_ || !owner_->activeInHierarchy() || owner_->IsDestroyed()) {
    LogWarning("StartCoroutine: the task could not start because its object is inactive or destroyed");
    return 0;
  }
  return EngineOf(*this).StartTask(*this, std::move(task));
}

void Component::StopCoroutine(uint64_t id) {
  if (id == 0 || taskCount_ == 0) return;
  EngineOf(*this).StopTasks(*this, id);
}

void Component::StopAllCoroutines() {
  if (taskCount_ == 0) return;
  EngineOf(*this).StopTasks(*this, 0);
}

void Component::Invoke(std::function<void()> fn, float delaySeconds, std::string name) {
  // Unlike StartCoroutine, this does not ask for an active object, so calls can be scheduled while
  // it is inactive.
  if (!fn || owner_ == nullptr || destroyed_ || owner_->IsDestroyed()) return;
  EngineOf(*this).AddInvoke(*this, std::move(fn), delaySeconds, 0, std::move(name));
}

void Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds, std::string name) {
  if (!fn || owner_ == nullptr || destroyed_ || owner_->IsDestroyed()) return;
  // Written as a negation so that NaN is caught too. A repeat of 0 is what RunDueInvokes treats as
  // a single call.
  if (!(repeatSeconds > 0)) {
    LogWarning("InvokeRepeating: the repeat time must be above 0; called once");
    repeatSeconds = 0;
  }
  EngineOf(*this).AddInvoke(*this, std::move(fn), delaySeconds, repeatSeconds, std::move(name));
}

void Component::CancelInvoke() {
  if (invokeCount_ == 0) return;
  EngineOf(*this).CancelInvokes(*this, nullptr);
}

void Component::CancelInvoke(std::string_view name) {
  if (invokeCount_ == 0) return;
  EngineOf(*this).CancelInvokes(*this, &name);
}

bool Component::IsInvoking(std::string_view name) const {
  // The count is tested first, so EngineOf is not reached for a component with nothing pending.
  if (invokeCount_ == 0) return false;
  for (const InvokeEntry& e : EngineOf(*this).invokes) {
    if (!e.dead && e.owner == this && e.name == name) return true;
  }
  return false;
}

bool Component::IsInvoking() const { return invokeCount_ > 0; }

}  // namespace platform
