#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log.h"

namespace platform {
namespace {

// Handles store a serial instead of a pointer and look it up here, so a handle that outlives its
// system finds nothing rather than freed memory.
std::vector<TweenSystem*>& LiveSystems() {
  static std::vector<TweenSystem*> systems;
  return systems;
}

// The first serial is 1, which leaves 0 to mean no system in Find.
uint64_t NextSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

int Dimensions(TweenSystem::Property p) {
  using P = TweenSystem::Property;
  switch (p) {
    case P::LocalPosition:
    case P::Position:
    case P::LocalScale:
    case P::CustomVec3: return 3;
    case P::CustomColor: return 4;
    case P::None: return 0;
    default: return 1;
  }
}

TweenSystem::Value FromVec3(Vec3 v) {
  TweenSystem::Value out;
  out.v[0] = v.x;
  out.v[1] = v.y;
  out.v[2] = v.z;
  return out;
}

TweenSystem::Value FromFloat(float f) {
  TweenSystem::Value out;
  out.v[0] = f;
  return out;
}

TweenSystem::Value FromColor(Color c) {
  TweenSystem::Value out;
  out.v[0] = c.r;
  out.v[1] = c.g;
  out.v[2] = c.b;
  out.v[3] = c.a;
  return out;
}

Vec3 ToVec3(const TweenSystem::Value& v) { return {v.v[0], v.v[1], v.v[2]}; }
Color ToColor(const TweenSystem::Value& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }

int64_t CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().time().frameCount : 0; }

// Run index and position within the run for `local` seconds into a timeline of runs of length
// `length`. The end of a run counts as that run (position == length), not the next one's start.
double RunPosition(double local, double length, int64_t& run) {
  // The length must be above 0, which the callers check. With length 2, local 5 gives run 2 at
  // position 1, and local 4 first gives run 2 at position 0, which the next test turns into run 1
  // at position 2.
  double k = std::floor(local / length);
  double pos = local - k * length;
  // The test on k keeps local 0 as the start of the first run, since there is no earlier run for
  // it to be the end of.
  if (k >= 1.0 && pos <= kTweenTimeEpsilon) {
    k -= 1.0;
    pos = length;
  } else if (length - pos <= kTweenTimeEpsilon) {
    pos = length;
  }
  run = static_cast<int64_t>(k);
  return pos;
}

// The time of the last step at or before `local` for a tween moving `perSecond` steps a second.
double SteppedTime(double local, float perSecond) { return std::floor(local * perSecond + kTweenTimeEpsilon) / perSecond; }

}  // namespace

// ---- handles ----

bool Tween::IsActive() const {
  // A tween killed inside a sequence still counts as active here: its slot stays live, silenced by
  // childDead, until the sequence is released.
  const TweenSystem* s = TweenSystem::Find(system_);
  return s != nullptr && s->Resolve(*this) != nullptr;
}

GameObject* Tween::target() const {
  const TweenSystem* s = TweenSystem::Find(system_);
  const auto* slot = s ? s->Resolve(*this) : nullptr;
  return slot ? slot->target : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    if (auto* slot = s->Resolve(*this)) slot->timing.ease = ease;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    // The comparison turns negative values and NaN into 0.
    if (auto* slot = s->Resolve(*this)) slot->timing.delay = seconds > 0 ? seconds : 0;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    if (auto* slot = s->Resolve(*this)) {
      // Negative counts become -1, the endless marker, and 0 becomes a single run.
      slot->timing.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
      // Sequences know only Restart, because StepSequence rewinds the children before each further
      // run and plays forward again.
      slot->timing.loopType = slot->isSequence ? LoopType::Restart : type;
      // A child needs a finite length to have a place on the timeline, so an endless count falls
      // back to one run.
      if (slot->parent != TweenSystem::kNoParent && slot->timing.loops < 0) slot->timing.loops = 1;
    }
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    // Ignored after the capture, because by then the end value has been settled and an offset
    // could no longer be added to it.
    if (auto* slot = s->Resolve(*this); slot && !slot->captured) slot->relative = relative;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    if (auto* slot = s->Resolve(*this)) slot->unscaled = independentOfTimeScale;
  }
  return *this;
}

Tween& Tween::SetFrameRate(float perSecond) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    if (auto* slot = s->Resolve(*this); slot && !slot->isSequence && slot->parent == TweenSystem::kNoParent) {
      slot->frameRate = perSecond > 0 ? perSecond : 0;
    }
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    if (auto* slot = s->Resolve(*this)) slot->onComplete = std::move(callback);
  }
  return *this;
}

Tween& Tween::SetTarget(GameObject* owner) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    // For transform properties the target is also the object that gets written; for custom ones it
    // only decides with whom the tween is counted, killed and dropped.
    if (auto* slot = s->Resolve(*this)) slot->target = owner;
  }
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    if (s->Resolve(*this) != nullptr) s->KillSlot(index_, complete);
  }
}

double Tween::Elapsed() const {
  const TweenSystem* s = TweenSystem::Find(system_);
  const auto* slot = s ? s->Resolve(*this) : nullptr;
  // The time includes the delay. For a child it is the position within its own stretch of the
  // sequence.
  return slot ? slot->elapsed : 0.0;
}

Sequence& Sequence::Append(Tween tween) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    // Starts at the current end of the timeline. After appending 1 s and then 0.5 s, length is 1.5
    // and lastAppendStart is 1, so a tween joined next starts at 1.
    if (const auto* slot = s->Resolve(*this)) s->AddToSequence(*this, slot->length, tween, true);
  }
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    if (const auto* slot = s->Resolve(*this)) s->AddToSequence(*this, slot->lastAppendStart, tween, false);
  }
  return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
  if (TweenSystem* s = TweenSystem::Find(system_)) s->AddToSequence(*this, atTime > 0 ? atTime : 0, tween, false);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    if (auto* slot = s->Resolve(*this)) {
      if (slot->sequenceStarted) {
        LogWarning("Tween: a running sequence cannot be changed");
      } else {
        // The gap counts as the last appended item, so a Join after it starts together with the
        // gap, not after it.
        slot->lastAppendStart = slot->length;
        slot->length += seconds > 0 ? seconds : 0;
      }
    }
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (TweenSystem* s = TweenSystem::Find(system_)) {
    // A callback takes up no time, so whatever is appended next starts at the same moment.
    if (const auto* slot = s->Resolve(*this)) s->AddCallback(*this, slot->length, std::move(callback), true);
  }
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  if (TweenSystem* s = TweenSystem::Find(system_)) s->AddCallback(*this, atTime > 0 ? atTime : 0, std::move(callback), false);
  return *this;
}

double Sequence::Length() const {
  const TweenSystem* s = TweenSystem::Find(system_);
  const auto* slot = s ? s->Resolve(*this) : nullptr;
  // The length of one run, without the sequence's own delay or its loops.
  return slot ? slot->length : 0.0;
}

// ---- shortcuts ----

Tween DOLocalMove(Transform& t, Vec3 to, float duration) {
  return Tweens().Make(&t.gameObject(), TweenSystem::Property::LocalPosition, FromVec3(to), duration);
}
Tween DOMove(Transform& t, Vec3 to, float duration) {
  return Tweens().Make(&t.gameObject(), TweenSystem::Property::Position, FromVec3(to), duration);
}
Tween DOLocalMoveX(Transform& t, float to, float duration) {
  return Tweens().Make(&t.gameObject(), TweenSystem::Property::LocalX, FromFloat(to), duration);
}
Tween DOLocalMoveY(Transform& t, float to, float duration) {
  return Tweens().Make(&t.gameObject(), TweenSystem::Property::LocalY, FromFloat(to), duration);
}
Tween DOMoveY(Transform& t, float to, float duration) {
  return Tweens().Make(&t.gameObject(), TweenSystem::Property::PositionY, FromFloat(to), duration);
}
Tween DOLocalRotate(Transform& t, float eulerZ, float duration) {
  // The angle is interpolated as a plain number, with no search for the shorter way: from 350 to
  // 10 it runs down through 180.
  return Tweens().Make(&t.gameObject(), TweenSystem::Property::LocalEulerZ, FromFloat(eulerZ), duration);
}
Tween DORotate(Transform& t, float eulerZ, float duration) {
  return Tweens().Make(&t.gameObject(), TweenSystem::Property::EulerZ, FromFloat(eulerZ), duration);
}
Tween DOScale(Transform& t, Vec3 to, float duration) {
  return Tweens().Make(&t.gameObject(), TweenSystem::Property::LocalScale, FromVec3(to), duration);
}
Tween DOScale(Transform& t, float uniform, float duration) { return DOScale(t, Vec3{uniform, uniform, uniform}, duration); }

Tween DOFloat(GameObject* target, std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  // Custom tweens reach their value only through the getter and setter, so the target may be null.
  return Tweens().Make(target, TweenSystem::Property::CustomFloat, FromFloat(to), duration,
                       TweenSystem::FloatAccess{std::move(getter), std::move(setter)});
}
Tween DOVec3(GameObject* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
  return Tweens().Make(target, TweenSystem::Property::CustomVec3, FromVec3(to), duration,
                       TweenSystem::Vec3Access{std::move(getter), std::move(setter)});
}
Tween DOColor(GameObject* target, std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
  return Tweens().Make(target, TweenSystem::Property::CustomColor, FromColor(to), duration,
                       TweenSystem::ColorAccess{std::move(getter), std::move(setter)});
}

Sequence DOSequence(GameObject* owner) { return Tweens().MakeSequence(owner); }

int KillTweens(GameObject& target, bool complete) {
  if (!Engine::HasCurrent()) return 0;
  // Looks the system up without creating it, unlike Tweens(): without a system there is nothing to
  // kill.
  TweenSystem* s = Engine::Current().GetSystem<TweenSystem>();
  return s ? s->KillTweens(target, complete) : 0;
}

int TweenCount(const GameObject& target) {
  if (!Engine::HasCurrent()) return 0;
  const TweenSystem* s = Engine::Current().GetSystem<TweenSystem>();
  return s ? s->TweenCount(target) : 0;
}

TweenSystem& Tweens() {
  Engine& engine = Engine::Current();
  if (TweenSystem* s = engine.GetSystem<TweenSystem>()) return *s;
  auto owned = std::make_unique<TweenSystem>();
  // Taken before the move, which leaves `owned` empty.
  TweenSystem* raw = owned.get();
  engine.AddSystem(FramePhase::Tweens, std::move(owned));
  return *raw;
}

// ---- the system ----

TweenSystem::TweenSystem() : serial_(NextSerial()) {
  free_.reserve(64);
  pendingRelease_.reserve(64);
  LiveSystems().push_back(this);
}

TweenSystem::~TweenSystem() {
  auto& live = LiveSystems();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

TweenSystem* TweenSystem::Find(uint64_t serial) {
  if (serial == 0) return nullptr;
  for (TweenSystem* s : LiveSystems()) {
    if (s->serial_ == serial) return s;
  }
  return nullptr;
}

TweenSystem::Slot* TweenSystem::Resolve(const Tween& h) {
  if (h.system_ != serial_ || h.index_ >= slots_.size()) return nullptr;
  Slot& s = slots_[h.index_];
  // The generation tells a slot's present tenant from earlier ones: once a slot at generation 3 is
  // released it moves on to 4, and handles holding 3 stop resolving even if the slot is live
  // again.
  return s.state == State::Live && s.generation == h.generation_ ? &s : nullptr;
}

const TweenSystem::Slot* TweenSystem::Resolve(const Tween& h) const { return const_cast<TweenSystem*>(this)->Resolve(h); }

uint32_t TweenSystem::Allocate() {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.state = State::Live;
  s.property = Property::None;
  s.isSequence = false;
  s.relative = false;
  s.unscaled = false;
  s.frameRate = 0;
  s.captured = false;
  s.childDead = false;
  s.sequenceStarted = false;
  s.parent = kNoParent;
  s.parentGeneration = 0;
  s.target = nullptr;
  s.bornFrame = CurrentFrame();
  s.elapsed = 0;
  s.timing = TweenTiming{};
  s.from = Value{};
  s.to = Value{};
  s.length = 0;
  s.lastAppendStart = 0;
  return index;
}

void TweenSystem::Release(uint32_t index) {
  Slot& s = slots_[index];
  // A second release would put the same index on the free list twice, and two tweens would then
  // share one slot.
  if (s.state == State::Free) return;
  s.state = State::Free;
  // Raised at once, even when the clearing is put off, so handles go stale immediately. On
  // wrap-around 0 is skipped.
  if (++s.generation == 0) s.generation = 1;
  if (dispatchDepth_ > 0) {
    // A callback of this slot may be running: clear it once the frame's callbacks are done.
    pendingRelease_.push_back(index);
    return;
  }
  s.onComplete = nullptr;
  s.access = std::monostate{};
  s.entries.clear();
  free_.push_back(index);
}

// Children go first because releasing the sequence may clear the entries that name them. The
// generation check spares a slot that has since been given to another tween.
void TweenSystem::ReleaseTree(uint32_t index) {
  Slot& s = slots_[index];
  if (s.isSequence) {
    for (size_t j = 0; j < s.entries.size(); ++j) {
      const Entry& e = s.entries[j];
      if (e.callback) continue;
      Slot& c = slots_[e.child];
      if (c.state == State::Live && c.generation == e.childGeneration) Release(e.child);
    }
  }
  Release(index);
}

void TweenSystem::FlushReleases() {
  // Nested dispatches call this too; only the call at depth 0 may clear, as an outer callback
  // could still be running from one of these slots.
  if (dispatchDepth_ > 0) return;
  for (uint32_t index : pendingRelease_) {
    Slot& s = slots_[index];
    s.onComplete = nullptr;
    s.access = std::monostate{};
    s.entries.clear();
    free_.push_back(index);
  }
  pendingRelease_.clear();
}

// The start value is not read here. Capture takes it when the delay is over, so the tween sets out
// from wherever the object is by then.
Tween TweenSystem::Make(GameObject* target, Property property, Value to, float duration, Access access) {
  const uint32_t index = Allocate();
  Slot& s = slots_[index];
  s.target = target;
  s.property = property;
  s.to = to;
  s.timing.duration = duration > 0 ? duration : 0;
  s.access = std::move(access);
  return Tween(serial_, index, s.generation);
}

Sequence TweenSystem::MakeSequence(GameObject* owner) {
  const uint32_t index = Allocate();
  Slot& s = slots_[index];
  s.isSequence = true;
  s.target = owner;
  return Sequence(serial_, index, s.generation);
}

double TweenSystem::ChildLength(const Slot& c) const {
  // With a delay of 0.5, a duration of 1 and 3 loops this gives 3.5. The delay is counted once,
  // not once per loop.
  return static_cast<double>(c.timing.delay) +
         static_cast<double>(c.timing.duration) * static_cast<double>(c.timing.loops < 1 ? 1 : c.timing.loops);
}

void TweenSystem::AddToSequence(Sequence& seq, double start, Tween tween, bool isAppend) {
  Slot* s = Resolve(seq);
  Slot* c = Resolve(tween);
  if (s == nullptr || c == nullptr) return;
  if (s->sequenceStarted) {
    LogWarning("Tween: a running sequence cannot be changed");
    return;
  }
  if (c == s || c->isSequence) {
    LogWarning("Tween: sequences cannot be nested");
    return;
  }
  if (c->parent != kNoParent || c->elapsed > 0 || c->captured) {
    LogWarning("Tween: only a fresh tween can join a sequence");
    return;
  }
  c->parent = seq.index_;
  c->parentGeneration = s->generation;
  if (c->timing.loops < 0) {
    LogWarning("Tween: endless loops inside a sequence run once");
    c->timing.loops = 1;
  }
  const double length = ChildLength(*c);
  if (isAppend) s->lastAppendStart = start;
  s->length = std::max(s->length, start + length);
  if (s->target == nullptr) s->target = c->target;
  Entry e;
  e.start = start;
  e.child = tween.index_;
  e.childGeneration = tween.generation_;
  auto at = std::upper_bound(s->entries.begin(), s->entries.end(), start, [](double t, const Entry& x) { return t < x.start; });
  s->entries.insert(at, std::move(e));
}

void TweenSystem::AddCallback(Sequence& seq, double start, std::function<void()> callback, bool isAppend) {
  Slot* s = Resolve(seq);
  if (s == nullptr || !callback) return;
  if (s->sequenceStarted) {
    LogWarning("Tween: a running sequence cannot be changed");
    return;
  }
  if (isAppend) s->lastAppendStart = start;
  s->length = std::max(s->length, start);
  Entry e;
  e.start = start;
  e.callback = std::move(callback);
  auto at = std::upper_bound(s->entries.begin(), s->entries.end(), start, [](double t, const Entry& x) { return t < x.start; });
  s->entries.insert(at, std::move(e));
}

// ---- values ----

void TweenSystem::Capture(Slot& s) {
  s.captured = true;
  Value from;
  GameObject* t = s.target;
  switch (s.property) {
    case Property::LocalPosition: from = FromVec3(t->transform().localPosition); break;
    case Property::Position: from = FromVec3(t->transform().position()); break;
    case Property::LocalX: from = FromFloat(t->transform().localPosition.x); break;
    case Property::LocalY: from = FromFloat(t->transform().localPosition.y); break;
    case Property::PositionY: from = FromFloat(t->transform().position().y); break;
    case Property::LocalEulerZ: from = FromFloat(t->transform().localEulerZ); break;
    case Property::EulerZ: from = FromFloat(t->transform().eulerZ()); break;
    case Property::LocalScale: from = FromVec3(t->transform().localScale); break;
    case Property::CustomFloat:
      if (auto* a = std::get_if<FloatAccess>(&s.access); a && a->get) from = FromFloat(a->get());
      break;
    case Property::CustomVec3:
      if (auto* a = std::get_if<Vec3Access>(&s.access); a && a->get) from = FromVec3(a->get());
      break;
    case Property::CustomColor:
      if (auto* a = std::get_if<ColorAccess>(&s.access); a && a->get) from = FromColor(a->get());
      break;
    case Property::None: break;
  }
  s.from = from;
  if (s.relative) {
    for (int i = 0; i < 4; ++i) s.to.v[i] += from.v[i];
    s.relative = false;
  }
}

void TweenSystem::Write(Slot& s, float p) {
  Value v;
  const int n = Dimensions(s.property);
  for (int i = 0; i < n; ++i) {
    // The end points are written exactly.
    v.v[i] = p == 1.0f ? s.to.v[i] : (p == 0.0f ? s.from.v[i] : Interpolate(s.from.v[i], s.to.v[i], p));
  }
  GameObject* t = s.target;
  switch (s.property) {
    case Property::LocalPosition: t->transform().localPosition = ToVec3(v); break;
    case Property::Position: t->transform().SetPosition(ToVec3(v)); break;
    case Property::LocalX: t->transform().localPosition.x = v.v[0]; break;
    case Property::LocalY: t->transform().localPosition.y = v.v[0]; break;
    case Property::PositionY: {
      Vec3 pos = t->transform().position();
      pos.y = v.v[0];
      t->transform().SetPosition(pos);
      break;
    }
    case Property::LocalEulerZ: t->transform().localEulerZ = v.v[0]; break;
    case Property::EulerZ: t->transform().SetEulerZ(v.v[0]); break;
    case Property::LocalScale: t->transform().localScale = ToVec3(v); break;
    case Property::CustomFloat:
      if (auto* a = std::get_if<FloatAccess>(&s.access); a && a->set) a->set(v.v[0]);
      break;
    case Property::CustomVec3:
      if (auto* a = std::get_if<Vec3Access>(&s.access); a && a->set) a->set(ToVec3(v));
      break;
    case Property::CustomColor:
      if (auto* a = std::get_if<ColorAccess>(&s.access); a && a->set) a->set(ToColor(v));
      break;
    case Property::None: break;
  }
}

bool TweenSystem::ApplyAt(uint32_t index, double local) {
  Slot& s = slots_[index];
  s.elapsed = local;
  TweenSample sample = s.timing.At(local);
  if (s.frameRate > 0 && !sample.finished) {
    // Steps fall on the clock's own grid, so that every stepped tween steps in the same frame.
    const double now = s.unscaled ? realClock_ : clock_;
    sample = s.timing.At(std::max(0.0, local - (now - SteppedTime(now, s.frameRate))));
  }
  if (!sample.started) return false;
  if (s.childDead) return sample.finished;
  if (!s.captured) Capture(s);
  Write(s, sample.progress);
  return sample.finished;
}

// ---- running ----

void TweenSystem::OnFrame(const TimeSnapshot& time) {
  frame_ = time.frameCount;
  clock_ = time.time;
  realClock_ = time.realtimeSinceStartup;
  const double scaled = time.deltaTime > 0 ? time.deltaTime : 0.0;
  const double real = time.unscaledDeltaTime > 0 ? time.unscaledDeltaTime : 0.0;
  ++dispatchDepth_;
  const size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    const Slot& s = slots_[i];
    if (s.state != State::Live || s.parent != kNoParent || s.bornFrame >= frame_) continue;
    const double dt = s.unscaled ? real : scaled;
    if (s.isSequence) {
      StepSequence(static_cast<uint32_t>(i), dt);
    } else {
      Step(static_cast<uint32_t>(i), dt);
    }
  }
  --dispatchDepth_;
  FlushReleases();
}

void TweenSystem::Step(uint32_t index, double dt) {
  Slot& s = slots_[index];
  // Kept because a setter called from ApplyAt may kill this very tween; Finish compares the
  // generation and then does nothing.
  const uint32_t generation = s.generation;
  if (ApplyAt(index, s.elapsed + dt)) Finish(index, generation, true);
}

void TweenSystem::Finish(uint32_t index, uint32_t generation, bool runCallback) {
  Slot& s = slots_[index];
  if (s.state != State::Live || s.generation != generation) return;
  // Taken out before the release, which may clear the slot. The callback therefore runs when the
  // tween is already inactive and can start a new one on the same target.
  std::function<void()> callback = std::move(s.onComplete);
  s.onComplete = nullptr;
  ReleaseTree(index);
  if (runCallback && callback) {
    ++dispatchDepth_;
    callback();
    --dispatchDepth_;
  }
}

void TweenSystem::StepSequence(uint32_t index, double dt) {
  Slot& s = slots_[index];
  const uint32_t generation = s.generation;
  // Closes the timeline to edits; Sweep walks the entries by index while callbacks run and relies
  // on their staying put.
  s.sequenceStarted = true;
  const double delay = s.timing.delay;
  const double length = s.length;
  const double prev = s.elapsed;
  double cur = prev + dt;
  const bool endless = s.timing.loops < 0 && length > 0;  // an empty timeline runs once
  const int64_t runs = endless ? 0 : (s.timing.loops < 1 || length <= 0 ? 1 : s.timing.loops);
  // With a delay of 0.5, a length of 2 and 3 loops the total is 6.5. A frame that brings the time
  // to 6.6 finishes the sequence and sets it back to 6.5.
  const double total = endless ? 0.0 : delay + length * static_cast<double>(runs);
  const bool finished = !endless && cur >= total - kTweenTimeEpsilon;
  if (finished) cur = std::max(prev, total);
  s.elapsed = cur;
  const double pl = prev - delay;
  const double cl = cur - delay;
  if (cl < 0 && !finished) return;

  int64_t k0 = 0;
  // Sweep leaves out its lower end, so a start of 0 would miss the entries at time 0; -1 lets them
  // in.
  double a = -1.0;  // before the start of a run: entries at time 0 are due
  if (s.captured && pl >= 0 && length > 0) a = RunPosition(pl, length, k0);
  s.captured = true;  // for a sequence: its timeline has been swept
  int64_t k1 = 0;
  double b = 0.0;
  if (finished) {
    k1 = runs - 1;
    b = length;
  } else if (length > 0) {
    b = RunPosition(cl, length, k1);
  }
  // With a length of 0.1, a step from run 0 to run 9 continues at run 8, and the callbacks of the
  // runs in between do not fire.
  if (k1 - k0 > 2) {  // a huge step over many short runs: only the last two are played out
    k0 = k1 - 1;
    a = -1.0;
  }
  // A step from 1.5 to 2.5 on a length of 2 sweeps run 0 from 1.5 to 2, rewinds, then sweeps run 1
  // from its start to 0.5.
  for (int64_t k = k0; k <= k1; ++k) {
    if (k > k0) {
      Rewind(index);
      a = -1.0;
    }
    const double end = k == k1 ? b : length;
    // False means that a callback killed the sequence. Its slot must not be used further, and its
    // own completion callback does not run.
    if (!Sweep(index, generation, a, end)) return;
  }
  if (finished) Finish(index, generation, true);
}

bool TweenSystem::Sweep(uint32_t seq, uint32_t generation, double a, double b) {
  // To be asked after each callback, since that call may have killed the sequence being swept.
  auto alive = [&] {
    const Slot& s = slots_[seq];
    return s.state == State::Live && s.generation == generation;
  };
  // Both ends move by the epsilon, so an entry that float steps reach a hair late is still due
  // in that frame, and only once.
  const double from = a + kTweenTimeEpsilon;
  const double to = b + kTweenTimeEpsilon;
  const size_t count = slots_[seq].entries.size();
  for (size_t j = 0; j < count; ++j) {
    Entry& e = slots_[seq].entries[j];
    if (e.callback) {
      // The lower end is left out and the upper one included: a callback at 1.0 fires in the sweep
      // from 0.9 to 1.0 and not in the one that starts at 1.0.
      if (from < e.start && e.start <= to) {
        ++dispatchDepth_;
        // Called in place, not from a copy. The raised depth keeps the entry from being cleared if
        // the callback kills its own sequence.
        e.callback();
        --dispatchDepth_;
        if (!alive()) return false;
      }
      continue;
    }
    Slot& c = slots_[e.child];
    if (c.state != State::Live || c.generation != e.childGeneration) continue;
    const double length = ChildLength(c);
    // Skips children that have not begun and those whose end an earlier sweep has passed, so a
    // finished child does not overwrite what a later one writes.
    if (to < e.start || from >= e.start + length) continue;
    // The clamp lands a child exactly on its end when the step overshoots: with b at 1.4, a start
    // of 1 and a length of 0.3 it gets 0.3.
    const bool done = ApplyAt(e.child, std::clamp(b - e.start, 0.0, length));
    if (done && !c.childDead && c.onComplete) {
      ++dispatchDepth_;
      // Not moved out as in Finish, because a looping sequence needs it again in the next run.
      c.onComplete();
      --dispatchDepth_;
      if (!alive()) return false;
    }
  }
  return true;
}

void TweenSystem::Rewind(uint32_t seq) {
  const size_t count = slots_[seq].entries.size();
  // Goes from last to first so that the earliest start value wins: if one child moves x from 0 to
  // 1 and a later one from 1 to 2, this writes 1, then 0.
  for (size_t j = count; j-- > 0;) {
    const Entry& e = slots_[seq].entries[j];
    if (e.callback) continue;
    Slot& c = slots_[e.child];
    // A child that was never captured has no start value to return to. The captured ones keep
    // theirs, so each run repeats the same path.
    if (c.state != State::Live || c.generation != e.childGeneration || !c.captured || c.childDead) continue;
    Write(c, 0.0f);
    c.elapsed = 0;
  }
}

void TweenSystem::KillSlot(uint32_t index, bool complete) {
  Slot& s = slots_[index];
  if (s.state != State::Live) return;
  const uint32_t generation = s.generation;
  if (s.parent != kNoParent) {
    // Inside a sequence: it stops writing; the sequence keeps its place on the timeline.
    if (complete && !s.childDead) {
      // Even a jump to the end needs the capture: a relative tween gets its absolute end value
      // there, and the write may need the start value.
      if (!s.captured) Capture(s);
      ++dispatchDepth_;
      Write(s, s.timing.EndProgress());
      --dispatchDepth_;
    }
    s.childDead = true;  // its callback may be the one running: leave it, it will not fire again
    return;
  }
  // The value stays where the last frame left it and no completion callback runs.
  if (!complete) {
    ReleaseTree(index);
    FlushReleases();
    return;
  }
  // Held over the whole completion, so that slots released along the way keep their contents until
  // the flush below.
  ++dispatchDepth_;
  if (s.isSequence) {
    s.sequenceStarted = true;
    double a = -1.0;
    const double local = s.elapsed - s.timing.delay;
    if (s.captured && local >= 0 && s.length > 0) {
      int64_t run = 0;
      // Only the rest of the current run is played, and later loops are dropped: at 4.5 on a
      // length of 2 without a delay, the sweep goes from 0.5 to 2.
      a = RunPosition(local, s.length, run);
    }
    if (Sweep(index, generation, a, s.length)) Finish(index, generation, true);
  } else {
    if (!s.captured) Capture(s);
    Write(s, s.timing.EndProgress());
    Finish(index, generation, true);
  }
  --dispatchDepth_;
  FlushReleases();
}

void TweenSystem::OnObjectDestroyed(GameObject& object) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.state != State::Live || s.target != &object) continue;
    // A child falls silent while its sequence plays on for the others; a tween or sequence of its
    // own is released without its completion callback.
    if (s.parent != kNoParent) {
      s.childDead = true;
    } else {
      ReleaseTree(static_cast<uint32_t>(i));
    }
  }
  FlushReleases();
}

int TweenSystem::KillTweens(GameObject& target, bool complete) {
  // Handles are collected before anything is killed, because completion callbacks can change the
  // slots. Tweens started by those callbacks are not in the list and survive.
  std::vector<Tween> doomed;
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (s.state == State::Live && s.target == &target && !(s.parent != kNoParent && s.childDead)) {
      doomed.push_back(Tween(serial_, static_cast<uint32_t>(i), s.generation));
    }
  }
  int killed = 0;
  for (const Tween& t : doomed) {
    if (Resolve(t) == nullptr) continue;  // went with an earlier one
    KillSlot(t.index_, complete);
    // Counts the kills made here; children that went with their sequence are not added.
    ++killed;
  }
  return killed;
}

int TweenSystem::TweenCount(const GameObject& target) const {
  int n = 0;
  for (const Slot& s : slots_) {
    // Children count alongside their sequence: one owned by the target with two live tweens on it
    // gives 3, where ActiveCount sees 1.
    if (s.state == State::Live && s.target == &target && !s.childDead) ++n;
  }
  return n;
}

int TweenSystem::ActiveCount() const {
  int n = 0;
  for (const Slot& s : slots_) {
    if (s.state == State::Live && s.parent == kNoParent) ++n;
  }
  return n;
}

bool TweenSystem::NeedsNextFrame() const {
  for (const Slot& s : slots_) {
    if (s.state != State::Live || s.parent != kNoParent) continue;
    // Relies on the enum listing the transform properties before CustomFloat. Custom setters and
    // completion callbacks can have effects beyond the object, so those tweens need frames even
    // when it is hidden.
    const bool plainTransform = !s.isSequence && s.property < Property::CustomFloat && !s.onComplete;
    const bool hidden = s.target != nullptr && !s.target->activeInHierarchy();
    // A hidden tween with a finite number of loops still asks for frames, because it has an end to
    // reach; only an endless one can be left waiting.
    if (!(plainTransform && hidden && s.timing.loops < 0)) return true;
  }
  return false;
}

double TweenSystem::SecondsToNextChange() const {
  double next = std::numeric_limits<double>::infinity();
  const float scale = Engine::HasCurrent() ? Engine::Current().time().timeScale : 1.0f;
  for (const Slot& s : slots_) {
    if (s.state != State::Live || s.parent != kNoParent) continue;
    const bool plainTransform = !s.isSequence && s.property < Property::CustomFloat && !s.onComplete;
    const bool hidden = s.target != nullptr && !s.target->activeInHierarchy();
    if (plainTransform && hidden && s.timing.loops < 0) continue;
    if (s.frameRate <= 0 || s.isSequence || s.bornFrame >= frame_) return 0;
    const double now = s.unscaled ? realClock_ : clock_;
    double wait = (std::floor(now * s.frameRate + kTweenTimeEpsilon) + 1.0) / s.frameRate - now;
    if (!s.unscaled) wait = scale > 0 ? wait / scale : std::numeric_limits<double>::infinity();
    next = std::min(next, wait);
  }
  return next;
}

int TweenSystem::FiniteCount() const {
  int n = 0;
  for (const Slot& s : slots_) {
    // Endless tweens are left out, so the count can reach 0 while they go on; children are covered
    // by their sequence.
    if (s.state == State::Live && s.parent == kNoParent && s.timing.loops >= 0) ++n;
  }
  return n;
}

}  // namespace platform
