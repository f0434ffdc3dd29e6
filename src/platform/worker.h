#pragma once
// A job run on a worker thread, its result collected on the main loop.
//
//   BackgroundJob<int> job;
//   job.Start([](const std::atomic<bool>& cancel) { return Work(cancel); });
//   ... each frame: if (job.Ready()) Use(*job.Take());
//
// The work gets a cancel flag it should look at now and then; Cancel() sets it and waits for the
// thread, as does starting a new job or destroying this one. The result is handed over once.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace platform {

// A stop test for long work: true once `seconds` of wall time have passed since the call.
inline std::function<bool()> StopAfter(double seconds) {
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
    thread_ = std::thread([shared, work = std::move(work)] {
      T value = work(shared->cancel);
      shared->result = std::move(value);
      shared->done.store(true, std::memory_order_release);
    });
  }
  bool Running() const { return thread_.joinable() && !Ready(); }
  bool Ready() const { return shared_ != nullptr && shared_->done.load(std::memory_order_acquire); }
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
