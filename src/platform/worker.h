#pragma once
// A job run on a worker thread, its result collected on the main loop.
//
//   BackgroundJob<int> job;
//   job.Start([](const std::atomic<bool>& cancel) { return Work(cancel); });
//   ... each frame: if (job.Ready()) Use(*job.Take());
//
// The work gets a cancel flag it should look at now and then; Cancel() sets it and waits for the
// thread, as does starting a new job or destroying this one. The result is handed over once.
//
// Where a run must not depend on the machine's speed (the headless runner, a scripted game),
// AwaitWorkerResults(true) makes every job's result ready at the first look after its start
// (Ready() waits for the work) and StopAfter's wall-clock deadlines never fire, so a job ends on
// its own bounds alone and gives the same result in the same frame on a fast machine and a slow one.
#include <atomic>
#include <cstdint>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace platform {

namespace worker_detail {
inline std::atomic<bool> awaited{false};
inline std::atomic<int64_t> delayMicroseconds{0};
}  // namespace worker_detail

inline void AwaitWorkerResults(bool on) { worker_detail::awaited.store(on); }
inline bool WorkerResultsAwaited() { return worker_detail::awaited.load(); }
// Tests: every job started from now on sleeps this long before its work, as on a slow machine.
inline void SetWorkerDelayForTests(double seconds) {
  worker_detail::delayMicroseconds.store(static_cast<int64_t>(seconds * 1e6));
}

// A stop test for long work: true once `seconds` of wall time have passed since the call (never
// while worker results are awaited).
inline std::function<bool()> StopAfter(double seconds) {
  if (WorkerResultsAwaited()) return [] { return false; };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                               std::chrono::duration<double>(seconds));
  return [deadline] { return std::chrono::steady_clock::now() >= deadline; };
}

template <class T>
class BackgroundJob {
 public:
  BackgroundJob() = default;
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;
  ~BackgroundJob() { Cancel(); }

  void Start(std::function<T(const std::atomic<bool>& cancel)> work) {
    Cancel();
    auto shared = std::make_shared<Shared>();
    shared_ = shared;
    const auto delay = std::chrono::microseconds(worker_detail::delayMicroseconds.load());
    thread_ = std::thread([shared, work = std::move(work), delay] {
      if (delay.count() > 0) std::this_thread::sleep_for(delay);
      T value = work(shared->cancel);
      shared->result = std::move(value);
      shared->done.store(true, std::memory_order_release);
    });
  }
  bool Running() const { return thread_.joinable() && !Ready(); }
  bool Ready() const {
    if (shared_ == nullptr) return false;
    if (WorkerResultsAwaited()) {
      while (!shared_->done.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return shared_->done.load(std::memory_order_acquire);
  }
  // The result once the work is over (nullopt before, and after it was taken).
  std::optional<T> Take() {
    if (!Ready()) return std::nullopt;
    if (thread_.joinable()) thread_.join();
    std::optional<T> out = std::move(shared_->result);
    shared_.reset();
    return out;
  }
  void Cancel() {
    if (shared_ != nullptr) shared_->cancel.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
    shared_.reset();
  }

 private:
  struct Shared {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::optional<T> result;
  };
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace platform
