#pragma once
// What the web build's C++ library (libc++ for wasm32-wasi) leaves out, in the standard's own
// names, so that the same code builds: floating-point from_chars, and thread support.
//
// The web build runs on one thread and its C++ library has no thread support at all. The
// platform's shared state keeps its locks: here they are the single-threaded forms, so the same
// code builds. A "thread" runs its function to the end where it is started; a sleep inside one
// takes no time (a simulator's latency collapses to nothing); waiting on a condition that is not
// met cannot happen on one thread, and is logged and skipped. Long work does not go through
// here: BackgroundJob runs it in slices on the main loop (platform/worker.h).
#if defined(__cplusplus)
#include <version>
#endif
#if defined(__cplusplus) && defined(__wasm__)
#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace std {

// Decimal text to double as from_chars does it: no leading blanks or '+', nothing consumed and
// invalid_argument when no number starts here, result_out_of_range past a double.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  char buffer[128];
  size_t n = static_cast<size_t>(last - first);
  if (n >= sizeof buffer) n = sizeof buffer - 1;
  size_t keep = 0;
  while (keep < n) {
    const char c = first[keep];
    const bool digit = c >= '0' && c <= '9';
    const bool exponent =
        c == 'e' || c == 'E' || ((c == '-' || c == '+') && keep > 0 && (first[keep - 1] == 'e' || first[keep - 1] == 'E'));
    if (!(digit || c == '.' || (c == '-' && keep == 0) || (exponent && format != chars_format::fixed))) break;
    ++keep;
  }
  std::memcpy(buffer, first, keep);
  buffer[keep] = '\0';
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(buffer, &end);
  if (end == buffer) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - buffer), errc::result_out_of_range};
  value = parsed;
  return {first + (end - buffer), errc{}};
}

}  // namespace std
#endif

#if defined(__cplusplus) && defined(_LIBCPP_HAS_NO_THREADS)
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <utility>

namespace std {

class mutex {
 public:
  constexpr mutex() noexcept = default;
  mutex(const mutex&) = delete;
  mutex& operator=(const mutex&) = delete;
  void lock() {}
  bool try_lock() { return true; }
  void unlock() {}
};
using recursive_mutex = mutex;
template <class Mutex>
class unique_lock {
 public:
  explicit unique_lock(Mutex& m) : m_(&m) {}
  void lock() {}
  void unlock() {}
  bool owns_lock() const noexcept { return true; }
  Mutex* mutex() const noexcept { return m_; }

 private:
  Mutex* m_;
};
using timed_mutex = mutex;
using shared_mutex = mutex;

class condition_variable {
 public:
  void notify_one() noexcept {}
  void notify_all() noexcept {}
  template <class Lock, class Predicate>
  void wait(Lock&, Predicate ready) {
    if (!ready()) std::fputs("single thread: a wait for a condition nobody can set was skipped\n", stderr);
  }
  template <class Lock, class Rep, class Period, class Predicate>
  bool wait_for(Lock&, const chrono::duration<Rep, Period>&, Predicate ready) {
    return ready();
  }
  template <class Lock, class Clock, class Duration, class Predicate>
  bool wait_until(Lock&, const chrono::time_point<Clock, Duration>&, Predicate ready) {
    return ready();
  }
};

class thread {
 public:
  thread() noexcept = default;
  template <class F, class... Args>
  explicit thread(F&& f, Args&&... args) {
    std::invoke(std::forward<F>(f), std::forward<Args>(args)...);
  }
  thread(thread&&) noexcept = default;
  thread& operator=(thread&&) noexcept = default;
  bool joinable() const noexcept { return false; }
  void join() {}
  void detach() {}
  static unsigned hardware_concurrency() noexcept { return 1; }
};

namespace this_thread {
template <class Rep, class Period>
void sleep_for(const chrono::duration<Rep, Period>&) {}
inline void yield() noexcept {}
}  // namespace this_thread

}  // namespace std
#endif
