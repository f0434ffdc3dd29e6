#include "platform/main_loop.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace platform {
namespace {

std::mutex& QueueMutex() {
  static std::mutex m;
  return m;
}
// A vector, not a deque: an empty one costs no allocation on the frames that run nothing.
std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> q;
  return q;
}
std::atomic<int> g_pending{0};

}  // namespace

void PostToMainLoop(std::function<void()> fn) {
  // An empty function would throw when called, so it is dropped here.
  if (!fn) return;
  std::lock_guard<std::mutex> lock(QueueMutex());
  Queue().push_back(std::move(fn));
}

int RunPostedCalls() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(QueueMutex());
    batch.swap(Queue());
  }
  for (auto& fn : batch) {
#if defined(__cpp_exceptions)
    try {
      fn();
    } catch (const std::exception& e) {
      LogError(std::string("posted call failed: ") + e.what());
    }
#else
    fn();
#endif
  }
  return static_cast<int>(batch.size());
}

PendingAnswer::PendingAnswer() { g_pending.fetch_add(1); }
PendingAnswer::~PendingAnswer() { Release(); }
// The count moves with the object: g_pending is unchanged and the source no longer releases
// anything.
PendingAnswer::PendingAnswer(PendingAnswer&& other) noexcept : held_(other.held_) { other.held_ = false; }
PendingAnswer& PendingAnswer::operator=(PendingAnswer&& other) noexcept {
  if (this != &other) {
    Release();
    held_ = other.held_;
    other.held_ = false;
  }
  return *this;
}
// Repeatable: only the first call lowers the count, so the destructor may follow an explicit
// release.
void PendingAnswer::Release() {
  if (held_) g_pending.fetch_sub(1);
  held_ = false;
}

int PendingAnswers() { return g_pending.load(); }

bool WaitForServiceAnswers(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Read before the queue is drained: an answer released by now was already posted, so this
    // round runs it.
    const bool idle = g_pending.load() == 0;
    const int ran = RunPostedCalls();
    if (idle && ran == 0) {
      // Checked again under the lock, since a worker may have posted after the drain.
      std::lock_guard<std::mutex> lock(QueueMutex());
      if (Queue().empty() && g_pending.load() == 0) return true;
    }
    // Tested after a round, so even zero seconds runs the queue once, and a slow call can overrun
    // the limit.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (ran == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace platform
