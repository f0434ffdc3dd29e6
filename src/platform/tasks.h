#pragma once
// Resumable tasks: C++20 coroutines owned by the component that started them.
//
//   Task Blink(Renderer* r, int times) {            // inputs are parameters
//     for (int i = 0; i < times; ++i) {
//       r->visible = !r->visible;
//       co_await WaitForSeconds{0.25};
//     }
//     co_await Fade(r, 0.5f);                       // runs a child task, resumes when it ends
//   }
//   StartCoroutine(Blink(renderer, 3));            // from a component
//
// Rules:
// - A task function takes its inputs as parameters (copied into the coroutine frame). Never
//   write a coroutine as a lambda with captures: the captures live in the lambda object, which is
//   gone long before the task resumes. A member function coroutine is fine when started on its
//   own component (the task dies with it). Lambdas given to WaitUntil may capture: the WaitUntil
//   lives in the suspended frame.
// - A task starts at StartCoroutine and runs at once up to its first wait. It ends when its body
//   returns, on StopCoroutine / StopAllCoroutines, when its component is destroyed, or when its
//   object is deactivated. An ended task's frame is destroyed and never resumed again. A task
//   that stops itself (or deactivates or destroys its own object) runs on to its next wait and
//   ends there.
// - Suspended tasks resume in the "tasks and delayed calls" slot of the frame (after Update,
//   before the tween systems), in the order they were started. A wait never ends in the frame in
//   which it began; a task whose object is being destroyed does not resume.
// - WaitForSeconds{s}: resumes in the first later frame whose game time reaches (game time of
//   the frame of the wait) + s. At a fixed step of 1/60 s, WaitForSeconds{0.1} begun in frame N
//   resumes in frame N + 6. WaitForSecondsRealtime{s}: the same on real time since start.
// - NextFrame{}: resumes in the next frame.
// - WaitUntil{predicate}: if the predicate holds already, goes on at once; else it is checked
//   once per later frame in the task slot, resuming in the first frame where it holds.
// - co_await ChildTask(...): the child starts at once; the parent resumes right when the child
//   ends (in the same slot and frame). An exception escaping a child is rethrown in the parent;
//   one escaping the root task is logged as an error and ends it.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

namespace detail {
struct TaskAccess;
}

class Task {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Task get_return_object() noexcept { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) const noexcept {
        std::coroutine_handle<> next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (handle_) handle_.destroy();
  }

  explicit operator bool() const noexcept { return static_cast<bool>(handle_); }
  bool done() const noexcept { return !handle_ || handle_.done(); }

  // Awaiting a task runs it as a child of the awaiting task.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) const noexcept {
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

 private:
  friend struct detail::TaskAccess;
  explicit Task(Handle h) noexcept : handle_(h) {}
  Handle handle_;
};

// Waits on game time (scaled by the time scale).
struct WaitForSeconds {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Waits on real time since start (not scaled; goes on while the game time is stopped).
struct WaitForSecondsRealtime {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Waits for the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Waits until the predicate holds (an empty predicate holds).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || predicate(); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

}  // namespace platform
