#pragma once
// Handing work from worker threads to the main loop, and counting the outside answers that are
// still on their way.
//
// Service answers (HTTP results, readiness checks, fetches) arrive on worker threads. Whatever
// must touch the scene goes through PostToMainLoop: the engine runs the posted calls in the
// "tasks and delayed calls" slot of each frame, in the order they were posted.
#include <functional>

namespace platform {

// Callable from any thread.
void PostToMainLoop(std::function<void()> fn);
// Runs the calls posted so far on the calling thread (the engine does this every frame); calls
// posted meanwhile wait for the next round. Returns how many ran.
int RunPostedCalls();

// An answer from a worker thread that is still to come: held from the request until the answer
// has been delivered (or posted). Movable, not copyable.
class PendingAnswer {
 public:
  PendingAnswer();
  ~PendingAnswer();
  PendingAnswer(PendingAnswer&& other) noexcept;
  PendingAnswer& operator=(PendingAnswer&& other) noexcept;
  PendingAnswer(const PendingAnswer&) = delete;
  PendingAnswer& operator=(const PendingAnswer&) = delete;
  void Release();

 private:
  bool held_ = true;
};

int PendingAnswers();

// On the main thread, outside a frame: runs posted calls until no answer is pending and none is
// posted, for at most `seconds` of real time. The headless runner uses it so that a run does not
// depend on how fast a worker thread answered. True when everything was delivered.
bool WaitForServiceAnswers(double seconds);

}  // namespace platform
