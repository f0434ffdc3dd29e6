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
// Work that can stop and go on later (StartResumable) runs the same on a thread; where there
// are no threads (the web build) it runs in slices on the main loop instead: the front end calls
// RunJobSlices every frame with its budget, and the results are the same.
//
// Where a run must not depend on the machine's speed (the headless runner, a scripted game),
// AwaitWorkerResults(true) makes every job's result ready at the first look after its start
// (Ready() waits for the work) and StopAfter's wall-clock deadlines never fire, so a job ends on
// its own bounds alone and gives the same result in the same frame on a fast machine and a slow one.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace platform {

#if defined(_LIBCPP_HAS_NO_THREADS)
#define TUBESORT_JOBS_IN_SLICES 1
#endif

// Resumable work: each call goes on where the last one stopped and returns the result once there
// is one; it returns nullopt (to be called again) when `pause` says so. It looks at `cancel` as
// plain work does.
template <class T>
using ResumableWork = std::function<std::optional<T>(const std::atomic<bool>& cancel, const std::function<bool()>& pause)>;

namespace worker_detail {
// The time spent in job slices so far (no threads: a job's time is what its slices took).
inline double& SliceSeconds() {
  static double seconds = 0;
  return seconds;
}
// The jobs run in slices, each a step that says whether it wants more.
using Step = std::function<bool(const std::function<bool()>& pause)>;
inline int& NextSliceId() {
  static int next = 0;
  return next;
}
inline std::map<int, Step>& SlicedJobs() {
  static std::map<int, Step> jobs;
  return jobs;
}
}  // namespace worker_detail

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

// Runs the sliced jobs for at most about `budgetSeconds`, each in turn; true while any is left.
inline bool RunJobSlices(double budgetSeconds) {
  using Clock = std::chrono::steady_clock;
  auto& jobs = worker_detail::SlicedJobs();
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budgetSeconds));
  const std::function<bool()> pause = [deadline] { return Clock::now() >= deadline; };
  for (auto it = jobs.begin(); it != jobs.end() && Clock::now() < deadline;) {
    it = it->second(pause) ? std::next(it) : jobs.erase(it);
  }
  worker_detail::SliceSeconds() += std::chrono::duration<double>(Clock::now() - start).count();
  return !jobs.empty();
}

// A stop test for long work: true once `seconds` of wall time have passed since the call (where
// jobs run in slices: once their slices have taken that long; never while worker results are
// awaited).
inline std::function<bool()> StopAfter(double seconds) {
  if (WorkerResultsAwaited()) return [] { return false; };
#if defined(TUBESORT_JOBS_IN_SLICES)
  const double deadline = worker_detail::SliceSeconds() + seconds;
  return [deadline] { return worker_detail::SliceSeconds() >= deadline; };
#else
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
  return [deadline] { return std::chrono::steady_clock::now() >= deadline; };
#endif
}

template <class T>
class BackgroundJob {
 public:
  BackgroundJob() = default;
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;
  ~BackgroundJob() { Cancel(); }

  // Resumable work: on a thread of its own, run to the end; without threads, in slices.
  void StartResumable(ResumableWork<T> work) {
#if defined(TUBESORT_JOBS_IN_SLICES)
    Cancel();
    auto shared = std::make_shared<Shared>();
    shared_ = shared;
    slice_ = ++worker_detail::NextSliceId();
    worker_detail::SlicedJobs()[slice_] = [shared, work = std::move(work)](const std::function<bool()>& pause) {
      std::optional<T> value = work(shared->cancel, pause);
      if (!value) return true;
      shared->result = std::move(value);
      shared->done.store(true, std::memory_order_release);
      return false;
    };
#else
    Start([work = std::move(work)](const std::atomic<bool>& cancel) {
      std::optional<T> value;
      while (!value) value = work(cancel, nullptr);
      return std::move(*value);
    });
#endif
  }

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
#if defined(TUBESORT_JOBS_IN_SLICES)
  bool Running() const { return shared_ != nullptr && !Ready(); }
#else
  bool Running() const { return thread_.joinable() && !Ready(); }
#endif
  bool Ready() const {
    if (shared_ == nullptr) return false;
    if (WorkerResultsAwaited()) {
#if defined(TUBESORT_JOBS_IN_SLICES)
      while (!shared_->done.load(std::memory_order_acquire) && RunJobSlices(1.0)) {}
#else
      while (!shared_->done.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::microseconds(100));
#endif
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
#if defined(TUBESORT_JOBS_IN_SLICES)
    worker_detail::SlicedJobs().erase(slice_);  // never called from inside a slice
#endif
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
  int slice_ = 0;
};

}  // namespace platform
