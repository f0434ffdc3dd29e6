#pragma once
// Tweens: positions, rotations, scales, colours and plain values animated over time, owned by
// a target object and killed with it.
//
// Timing, at a fixed frame step:
// - A tween made during frame N (in an update, a task, a callback) starts counting in frame
//   N + 1, as if made at frame N's time: after k frames its elapsed time is k steps.
// - The start value is read when the tween starts moving (after its delay; in a sequence, when
//   its turn comes), so a tween appended after another on the same property starts where the
//   first one ended.
// - A tween completes in the first frame whose elapsed time reaches delay + duration x loops
//   (within kTweenTimeEpsilon): that frame writes the exact end value, then OnComplete runs,
//   exactly once. A zero-length tween completes in its first frame.
// - Game time by default (the time scale applies; scale 0 holds tweens); SetUpdate(true)
//   follows real time.
// - Angles are tweened as plain numbers of degrees: from -10 to 350 turns +360, no wrapping.
// - Tweens of an inactive object keep running.
// - Destroying the target kills its tweens without completion callbacks; a sequence dies with
//   its owner (SetTarget, else the target of its first tween), and a tween of a destroyed object
//   inside another sequence stops writing.
//
// Tweens are configured right after they are made (ease, delay, loops, callbacks), before the
// next frame and before they are added to a sequence.
#include <cstdint>
#include <deque>
#include <functional>
#include <variant>
#include <vector>

#include "platform/scene.h"
#include "platform/tween_math.h"

namespace platform {

class TweenSystem;

// Steps a second of an endless gentle animation (an attention pulse, slowly turning rays):
// edges move a pixel or two a step, and the screen rests between steps (Tween::SetFrameRate).
inline constexpr float kGentleSteps = 15;

// Handle of a tween or a sequence. Cheap to copy; once the tween has completed or been killed
// the handle is inactive and every call on it does nothing.
class Tween {
 public:
  Tween() = default;

  bool IsActive() const;
  // The tween's target object (nullptr for an inactive handle or an unowned tween).
  GameObject* target() const;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops: number of runs (1 = once); -1 repeats forever (and never completes).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // true: real time, unaffected by the time scale.
  Tween& SetUpdate(bool independentOfTimeScale);
  Tween& OnComplete(std::function<void()> callback);
  // The value moves in steps of 1 / perSecond, on the clock's grid (every stepped tween steps in
  // the same frame; a gentle endless pulse needs no more): the frames between steps change
  // nothing on screen, and the loop sleeps through them. The last step of a tween that ends is its end value. 0: every frame (the
  // default). Not for tweens inside a sequence.
  Tween& SetFrameRate(float perSecond);
  // Owner for KillTweens and destruction (mainly for sequences).
  Tween& SetTarget(GameObject* owner);

  // complete = true writes the end value and runs OnComplete first (a sequence runs its
  // remaining callbacks too).
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  // Seconds run so far, delay included (0 for an inactive handle).
  double Elapsed() const;

  bool operator==(const Tween& other) const = default;

 protected:
  friend class TweenSystem;
  Tween(uint64_t system, uint32_t index, uint32_t generation) : system_(system), index_(index), generation_(generation) {}
  uint64_t system_ = 0;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// A timeline of tweens, intervals and callbacks. Tweens added to a sequence are driven by it.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // After everything so far.
  Sequence& Append(Tween tween);
  // At the start of the last appended item.
  Sequence& Join(Tween tween);
  // At `atTime` seconds on the timeline.
  Sequence& Insert(float atTime, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atTime, std::function<void()> callback);
  // Length of one run of the timeline.
  double Length() const;

  // Sequences repeat with LoopType::Restart only: a yoyo request runs as Restart. An ease set
  // on a sequence has no effect (its tweens keep their own).
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    Tween::SetLoops(loops, type);
    return *this;
  }
  Sequence& SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
  }
  Sequence& SetUpdate(bool independentOfTimeScale) {
    Tween::SetUpdate(independentOfTimeScale);
    return *this;
  }
  Sequence& OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
  }
  Sequence& SetTarget(GameObject* owner) {
    Tween::SetTarget(owner);
    return *this;
  }

 private:
  friend class TweenSystem;
  Sequence(uint64_t system, uint32_t index, uint32_t generation) : Tween(system, index, generation) {}
};

// Shortcuts on a transform (owned by its object).
Tween DOLocalMove(Transform& transform, Vec3 to, float duration);
Tween DOMove(Transform& transform, Vec3 to, float duration);
Tween DOLocalMoveX(Transform& transform, float to, float duration);
Tween DOLocalMoveY(Transform& transform, float to, float duration);
Tween DOMoveY(Transform& transform, float to, float duration);
// Rotation about the view axis, degrees.
Tween DOLocalRotate(Transform& transform, float eulerZ, float duration);
Tween DORotate(Transform& transform, float eulerZ, float duration);
Tween DOScale(Transform& transform, Vec3 to, float duration);
Tween DOScale(Transform& transform, float uniform, float duration);

// Any value through a getter and a setter, owned by `target` (nullptr: unowned, so the caller
// must kill it before what the setter touches goes away).
Tween DOFloat(GameObject* target, std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween DOVec3(GameObject* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
Tween DOColor(GameObject* target, std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);

// An empty sequence (owner: see SetTarget).
Sequence DOSequence(GameObject* owner = nullptr);

// Kills every tween whose target is `target` (sequences it owns included; its tweens inside
// other sequences stop writing). Returns how many were killed.
int KillTweens(GameObject& target, bool complete = false);
// Number of live tweens and sequences of `target` (0 when none).
int TweenCount(const GameObject& target);

// The tween system of the current engine, registered on first use.
TweenSystem& Tweens();

// The frame system that runs every tween. Storage is a pool of slots reused without
// allocation once warm.
class TweenSystem : public FrameSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  void OnFrame(const TimeSnapshot& time) override;
  void OnObjectDestroyed(GameObject& object) override;
  // Tweens that will end by themselves are running (endless loops do not count).
  bool HasPendingWork() const override { return FiniteCount() > 0; }
  // Any live tween, except endless ones that only move a hidden object: those change nothing
  // seen until the object shows again, and the clock carries them on meanwhile.
  bool NeedsNextFrame() const override;
  // 0 while a tween changes its value every frame; else the time to the next step of the
  // stepped ones (SetFrameRate), or infinity.
  double SecondsToNextChange() const override;

  // Live top-level tweens and sequences (children of sequences are not counted).
  int ActiveCount() const;
  // Live tweens and sequences that will end by themselves (for "run until idle").
  int FiniteCount() const;
  int KillTweens(GameObject& target, bool complete);
  int TweenCount(const GameObject& target) const;

  // The live system with this serial, or nullptr (a handle outlives its engine).
  static TweenSystem* Find(uint64_t serial);
  uint64_t serial() const { return serial_; }

  // Used by the shortcuts above.
  enum class Property : uint8_t {
    LocalPosition,
    Position,
    LocalX,
    LocalY,
    PositionY,
    LocalEulerZ,
    EulerZ,
    LocalScale,
    CustomFloat,
    CustomVec3,
    CustomColor,
    None,  // sequences
  };
  struct FloatAccess {
    std::function<float()> get;
    std::function<void(float)> set;
  };
  struct Vec3Access {
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
  };
  struct ColorAccess {
    std::function<Color()> get;
    std::function<void(Color)> set;
  };
  using Access = std::variant<std::monostate, FloatAccess, Vec3Access, ColorAccess>;
  struct Value {
    float v[4] = {0, 0, 0, 0};
  };
  Tween Make(GameObject* target, Property property, Value to, float duration, Access access = {});
  Sequence MakeSequence(GameObject* owner);

 private:
  friend class Tween;
  friend class Sequence;

  enum class State : uint8_t { Free, Live };
  struct Entry {
    double start = 0;
    uint32_t child = 0;  // slot of a tween (when callback is empty)
    uint32_t childGeneration = 0;
    std::function<void()> callback;
  };
  struct Slot {
    uint32_t generation = 1;
    State state = State::Free;
    Property property = Property::None;
    bool isSequence = false;
    bool relative = false;
    bool unscaled = false;
    float frameRate = 0;     // > 0: the value moves in steps of 1 / frameRate seconds
    bool captured = false;   // start value read (a sequence: its timeline has been swept)
    bool childDead = false;  // a child whose target went away: it no longer writes
    bool sequenceStarted = false;
    uint32_t parent = kNoParent;  // sequence slot of a child
    uint32_t parentGeneration = 0;
    GameObject* target = nullptr;
    int64_t bornFrame = 0;
    double elapsed = 0;
    TweenTiming timing;
    Value from;
    Value to;
    Access access;
    std::function<void()> onComplete;
    // Sequences.
    std::vector<Entry> entries;  // sorted by start, stable
    double length = 0;
    double lastAppendStart = 0;
  };
  static constexpr uint32_t kNoParent = 0xFFFFFFFFu;

  Slot* Resolve(const Tween& handle);
  const Slot* Resolve(const Tween& handle) const;
  uint32_t Allocate();
  void Release(uint32_t index);
  void ReleaseTree(uint32_t index);
  void FlushReleases();

  void Step(uint32_t index, double dt);
  void StepSequence(uint32_t index, double dt);
  // Sweeps the timeline of sequence `seq` over (a, b] of one run; false when the sequence
  // died during a callback.
  bool Sweep(uint32_t seq, uint32_t generation, double a, double b);
  void Rewind(uint32_t seq);
  // Writes a tween's value for `local` seconds into its own time (delay included); returns true
  // when this reached its end.
  bool ApplyAt(uint32_t index, double local);
  void Capture(Slot& s);
  void Write(Slot& s, float progress);
  void Finish(uint32_t index, uint32_t generation, bool runCallback);
  void KillSlot(uint32_t index, bool complete);
  double ChildLength(const Slot& child) const;

  void AddToSequence(Sequence& seq, double start, Tween tween, bool isAppend);
  void AddCallback(Sequence& seq, double start, std::function<void()> callback, bool isAppend);

  uint64_t serial_;
  std::deque<Slot> slots_;  // a deque: slots never move while callbacks run
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pendingRelease_;
  int dispatchDepth_ = 0;
  int64_t frame_ = 0;
  double clock_ = 0;  // the frame's game time, and its real time: the grid of stepped tweens
  double realClock_ = 0;
};

}  // namespace platform
