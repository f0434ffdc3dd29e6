#include "platform/scene.h"

#include <algorithm>
#include <limits>
#include <cstdio>
#include <cstdlib>

#include "platform/engine_internal.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/tasks.h"

namespace platform {

namespace {

// Engines in order of construction; the last one is what Current returns. The destructor removes
// its own entry by value, so engines may be destroyed in a different order.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}

// Counts from 1 and is shared by all engines, so 0 is never handed out as an id.
uint64_t NextObjectId() {
  static uint64_t next = 0;
  return ++next;
}

Engine::Impl& EngineOf(const GameObject& o) { return o.scene()->engine().impl(); }

// 2D affine map with a separate z axis: (x, y) -> L (x, y) + t, z -> sz z + tz.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1;  // column-major 2x2: x' = a x + c y, y' = b x + d y
  float tx = 0, ty = 0;
  float sz = 1, tz = 0;

  // Scales first, then rotates, then translates. With angle 90, scale (2, 1) and position (5, 0)
  // this gives a = 0, b = 2, c = -1, d = 0, up to rounding, so the point (1, 0) lands on (5, 2).
  static Affine Local(const Transform& t) {
    const float rad = t.localEulerZ * 3.14159265358979f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    Affine m;
    m.a = cs * t.localScale.x;
    m.b = sn * t.localScale.x;
    m.c = -sn * t.localScale.y;
    m.d = cs * t.localScale.y;
    m.tx = t.localPosition.x;
    m.ty = t.localPosition.y;
    m.sz = t.localScale.z;
    m.tz = t.localPosition.z;
    return m;
  }
  // The inner map is applied first, so its translation passes through this map's 2x2 part before
  // this translation is added.
  Affine Then(const Affine& inner) const {  // this * inner
    Affine m;
    m.a = a * inner.a + c * inner.b;
    m.b = b * inner.a + d * inner.b;
    m.c = a * inner.c + c * inner.d;
    m.d = b * inner.c + d * inner.d;
    m.tx = a * inner.tx + c * inner.ty + tx;
    m.ty = b * inner.tx + d * inner.ty + ty;
    m.sz = sz * inner.sz;
    m.tz = sz * inner.tz + tz;
    return m;
  }
  Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
  // Takes the translation off, then applies the inverse 2x2 matrix. For a = 0, b = 2, c = -1, d =
  // 0 and t = (5, 0), det is 2 and the point (5, 2) goes back to (1, 0).
  Vec3 ApplyInverse(Vec3 p) const {
    const float det = a * d - b * c;
    const float x = p.x - tx, y = p.y - ty;
    Vec3 out;
    // A scale of zero flattens the plane and has no inverse; x and y then stay as in a default
    // Vec3 instead of becoming infinite or NaN.
    if (std::fabs(det) > 1e-20f) {
      out.x = (d * x - c * y) / det;
      out.y = (-b * x + a * y) / det;
    }
    out.z = std::fabs(sz) > 1e-20f ? (p.z - tz) / sz : 0.0f;
    return out;
  }
};

Affine WorldMatrix(const Transform& t) {
  Affine m = Affine::Local(t);
  // Each ancestor's map is wrapped around the result so far, up to the root. Nothing is cached, so
  // the cost grows with the depth and later changes to a parent need no invalidation.
  for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) m = Affine::Local(*p).Then(m);
  return m;
}

float SafeDiv(float v, float by) { return std::fabs(by) > 1e-20f ? v / by : 0.0f; }

// Every object holds its own scene pointer, which EngineOf follows, so a move between scenes has
// to update the whole subtree.
void SetSceneOfTree(GameObject& o, Scene* scene, void (*set)(GameObject&, Scene*)) {
  set(o, scene);
  for (Transform* child : o.transform().children()) SetSceneOfTree(child->gameObject(), scene, set);
}

// Returns at least one part, which is why callers may read parts[0] unchecked. Empty parts are
// kept: "a//b" gives "a", "", "b", and "a/" gives "a", "". The views point into the caller's text
// and must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    parts.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Looks at direct children in sibling order and takes the first match, active or not.
GameObject* FindChildByName(const Transform& t, std::string_view name) {
  for (Transform* child : t.children()) {
    if (child->gameObject().name == name) return &child->gameObject();
  }
  return nullptr;
}

// Starts at index 1 because the caller has already matched parts[0] against `start`. It follows
// the first child of each name and does not back up: if the second of two children called "a"
// holds "b", the path "root/a/b" gives nullptr.
GameObject* ResolveRest(GameObject& start, const std::vector<std::string_view>& parts) {
  GameObject* o = &start;
  for (size_t i = 1; i < parts.size() && o != nullptr; ++i) o = FindChildByName(o->transform(), parts[i]);
  return o;
}

// Searches depth first, an object before its children. Unless inactive objects are wanted, an
// inactive one ends the search of its whole subtree, since nothing below it can be active in the
// hierarchy.
GameObject* FindInTree(GameObject& o, const std::vector<std::string_view>& parts, bool includeInactive) {
  if (!includeInactive && !o.activeInHierarchy()) return nullptr;
  if (o.name == parts[0]) {
    GameObject* target = ResolveRest(o, parts);
    // If the name fits but the rest of the path does not, the search goes on among the children,
    // so "a/b" can still match an "a" further down.
    if (target != nullptr && (includeInactive || target->activeInHierarchy())) return target;
  }
  const auto& children = o.transform().children();
  for (size_t i = 0; i < children.size(); ++i) {
    if (GameObject* found = FindInTree(children[i]->gameObject(), parts, includeInactive)) return found;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Transform

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// The path is relative: its first part names a child, not this transform. A leading slash gives an
// empty first part, which matches only a child with an empty name.
Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const Transform* t = this;
  for (std::string_view part : SplitPath(path)) {
    GameObject* child = FindChildByName(*t, part);
    if (child == nullptr) return nullptr;
    t = &child->transform();
  }
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself; SetParent relies on that to refuse making an object its
// own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_ != nullptr) {
    const auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  // Root objects have no parent list, so their order is that of the scene's list of owning
  // pointers.
  const auto& roots = owner_->scene_->roots_;
  for (size_t i = 0; i < roots.size(); ++i) {
    if (roots[i].get() == owner_) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  const int from = GetSiblingIndex();
  // Generic because children are plain Transform pointers while roots are owning pointers;
  // rotating moves the elements, so ownership stays in the list.
  auto move = [&](auto& vec) {
    const int last = static_cast<int>(vec.size()) - 1;
    // Indices outside the list go to the nearest end, which SetAsLastSibling uses by passing a
    // huge number.
    const int to = std::clamp(index, 0, std::max(last, 0));
    if (to == from) return;
    auto first = vec.begin();
    if (to < from) {
      // Moving D from 3 to 1 in A B C D rotates the range B C D and gives A D B C.
      std::rotate(first + to, first + from, first + from + 1);
    } else {
      // Moving A from 0 to 2 in A B C D rotates the range A B C and gives B C A D.
      std::rotate(first + from, first + from + 1, first + to + 1);
    }
  };
  if (parent_ != nullptr) {
    move(parent_->children_);
  } else {
    move(owner_->scene_->roots_);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent != nullptr && newParent->IsChildOf(this)) {
    LogWarning("SetParent refused, it would make a cycle: " + owner_->name);
    return;
  }
  // An object already being torn down keeps its place in the tree, which Finalize is walking.
  if (owner_->life_ != GameObject::Life::Alive) return;
  // The world values have to be read before Reparent changes the parent they are computed from.
  const Vec3 worldPos = position();
  const float worldAngle = eulerZ();
  const Vec3 worldScale = lossyScale();
  EngineOf(*owner_).Reparent(*owner_, newParent);
  // Works the saved world values back into local ones under the new parent; for example, world
  // scale 2 below a parent of scale 4 becomes local scale 0.5. Callbacks started by Reparent have
  // run by this point and saw the old local values.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerZ(worldAngle);
    const Vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vec3{1, 1, 1};
    localScale = {SafeDiv(worldScale.x, parentScale.x), SafeDiv(worldScale.y, parentScale.y),
                  SafeDiv(worldScale.z, parentScale.z)};
  }
}

Vec3 Transform::position() const { return parent_ != nullptr ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) { localPosition = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world; }

// Adds up the angles along the chain without wrapping them, so 350 under a parent at 20 reads as
// 370. SetEulerZ subtracts the same sum and therefore round-trips.
float Transform::eulerZ() const {
  float angle = localEulerZ;
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) angle += p->localEulerZ;
  return angle;
}

void Transform::SetEulerZ(float worldDegrees) {
  localEulerZ = parent_ != nullptr ? worldDegrees - parent_->eulerZ() : worldDegrees;
}

// Multiplies axis by axis and ignores rotation, so under a rotated parent with unequal scales it
// differs from what the world matrix does.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) {
    s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  }
  return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return WorldMatrix(*this).Apply(local); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return WorldMatrix(*this).ApplyInverse(world); }

// ---------------------------------------------------------------------------------------------
// Component

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ != nullptr && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Without an owner the flag is just stored; Attach synchronizes later and reads it then.
  if (owner_ != nullptr && !destroyed_) EngineOf(*owner_).Sync(*this);
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string objectName, Scene* owningScene)
    : name(std::move(objectName)), id_(NextObjectId()), scene_(owningScene), transform_(*this) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
  std::string path = name;
  for (const Transform* p = transform_.parent(); p != nullptr; p = p->parent()) {
    path = p->gameObject().name + "/" + path;
  }
  return path;
}

// The object's own flag can change while an ancestor is inactive; RefreshActive then finds the
// effective state unchanged and runs no callbacks.
void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (life_ == Life::Dead) return;
  EngineOf(*this).RefreshActive(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) { EngineOf(*this).Attach(*this, std::move(c)); }

// ---------------------------------------------------------------------------------------------
// Scene

std::vector<GameObject*> Scene::rootObjects() const {
  // A snapshot, so callers can go on iterating while the scene's list changes. The pointers do not
  // own the objects.
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

// ---------------------------------------------------------------------------------------------
// Engine internals: objects and lifecycle

Engine::Impl::Impl(Engine& e) : self(e) {
  // The active scene is replaced at each load, while the second scene stays until the engine is
  // destroyed. Both need their engine pointer before objects are created in them, because EngineOf
  // follows it.
  activeScene = std::make_unique<Scene>(-1, "Untitled");
  activeScene->engine_ = &e;
  survivors = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
  survivors->engine_ = &e;
}

GameObject* Engine::Impl::Create(std::string name, Transform* parent) {
  // A parent that is already torn down is treated as none, so the new object becomes a root of the
  // active scene.
  if (parent != nullptr && parent->gameObject().life_ == GameObject::Life::Dead) parent = nullptr;
  Scene* scene = parent != nullptr ? parent->gameObject().scene_ : activeScene.get();
  auto owned = std::make_unique<GameObject>(std::move(name), scene);
  GameObject* o = owned.get();
  AttachTo(std::move(owned), parent, scene);
  if (parent != nullptr) {
    // The state is copied directly instead of going through RefreshActive, since a new object has
    // no components to notify. An object made below a doomed parent is doomed as well, which keeps
    // its components from waking.
    o->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    o->destroyPending_ = parent->gameObject().destroyPending_;
  }
  return o;
}

void Engine::Impl::Attach(GameObject& object, std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = &object;
  // The object owns the component before Sync can run Awake, so the object's component list is
  // complete up to this one when Awake looks at it.
  object.components_.push_back(std::move(c));
  // The slot is remembered so that Finalize can clear it without a search.
  raw->registryIndex_ = registry.size();
  registry.push_back(raw);
  // While a scene or template is being built the callbacks wait for EndBuild, so Awake does not
  // meet a half-built tree.
  if (buildDepth > 0) {
    raw->pendingBuild_ = true;
    pendingAwake.push_back(raw);
    return;
  }
  Sync(*raw);
}

// Brings one component's Awake / OnEnable / OnDisable in line with its object's state.
void Engine::Impl::Sync(Component& c) {
  if (c.destroyed_ || c.pendingBuild_) return;
  GameObject& o = *c.owner_;
  // Awake needs an active object but not an enabled component, so a disabled component still
  // wakes.
  if (!c.awoken_ && o.activeInHierarchy_ && !o.destroyPending_) {
    // Set before the call, so that a change of state made inside Awake, which leads back here,
    // cannot run it twice.
    c.awoken_ = true;
    ++busyDepth;
    c.Awake();
    --busyDepth;
  }
  // Worked out after Awake, which may itself have disabled the component or deactivated the
  // object.
  const bool want = c.awoken_ && c.enabled_ && o.activeInHierarchy_;
  if (want && !c.enabledCalled_ && !o.destroyPending_) {
    c.enabledCalled_ = true;
    // Start is only queued here and runs in RunStarts. The two flags keep a component that is
    // switched off and on again from being queued twice or started again.
    if (!c.started_ && !c.queuedStart_) {
      c.queuedStart_ = true;
      pendingStart.push_back(&c);
    }
    ++busyDepth;
    c.OnEnable();
    --busyDepth;
  } else if (!want && c.enabledCalled_) {
    c.enabledCalled_ = false;
    ++busyDepth;
    c.OnDisable();
    --busyDepth;
  }
}

void Engine::Impl::RefreshActive(GameObject& top) {
  // Works in passes: the flags of the whole subtree are settled first, then callbacks run, so a
  // callback sees its relatives in their new state. Tasks are stopped last.
  std::vector<GameObject*> changed;
  // A subtree whose root keeps its value keeps it throughout.
  auto update = [&changed](auto&& self_, GameObject& o, bool parentActive) -> void {
    const bool value = parentActive && o.activeSelf_;
    if (value == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = value;
    changed.push_back(&o);
    const auto& children = o.transform_.children_;
    for (size_t i = 0; i < children.size(); ++i) self_(self_, children[i]->gameObject(), value);
  };
  const Transform* parent = top.transform_.parent_;
  update(update, top, parent == nullptr || parent->gameObject().activeInHierarchy_);
  for (GameObject* o : changed) {
    // The size is read again on each turn because a callback may add components.
    for (size_t k = 0; k < o->components_.size(); ++k) Sync(*o->components_[k]);
  }
  for (GameObject* o : changed) {
    // Checks the state again, since a callback may have reactivated the object. Tasks end when the
    // object goes inactive; merely disabling a component does not stop them here.
    if (o->activeInHierarchy_) continue;
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component& c = *o->components_[k];
      if (c.taskCount_ > 0) StopTasks(c, 0);
    }
  }
}

void Engine::Impl::EndBuild() {
  // Nested builds add to the same list, and only the outermost one runs the callbacks.
  if (--buildDepth > 0 || pendingAwake.empty()) return;
  std::vector<Component*> batch;
  // Emptied before any callback runs, so a build started from an Awake collects its own batch.
  batch.swap(pendingAwake);
  ++busyDepth;
  for (Component* c : batch) {
    // Cleared one component at a time; Sync still skips those whose turn has not come.
    c->pendingBuild_ = false;
    GameObject& o = *c->owner_;
    if (!c->awoken_ && o.activeInHierarchy_ && !o.destroyPending_) {
      c->awoken_ = true;
      c->Awake();
    }
  }
  // A second pass, so that an OnEnable run from here finds the active components of the batch
  // already awake. Components on inactive objects wait until RefreshActive reaches them.
  for (Component* c : batch) Sync(*c);
  --busyDepth;
}

// Hands ownership to the caller, so dropping the result frees the object and its subtree. The
// scene pointer and activity flags are left for AttachTo and the caller to settle.
std::unique_ptr<GameObject> Engine::Impl::Detach(GameObject& object) {
  std::unique_ptr<GameObject> owned;
  Transform* parent = object.transform_.parent_;
  if (parent != nullptr) {
    auto& children = parent->children_;
    // children_ holds the sibling order and must be closed up in place. ownedChildren_ only holds
    // ownership, so the gap below is filled with its last element.
    children.erase(std::find(children.begin(), children.end(), &object.transform_));
    auto& ownedChildren = parent->owner_->ownedChildren_;
    for (size_t i = 0; i < ownedChildren.size(); ++i) {
      if (ownedChildren[i].get() == &object) {
        owned = std::move(ownedChildren[i]);
        ownedChildren[i] = std::move(ownedChildren.back());
        ownedChildren.pop_back();
        break;
      }
    }
    object.transform_.parent_ = nullptr;
  } else {
    auto& roots = object.scene_->roots_;
    for (size_t i = 0; i < roots.size(); ++i) {
      if (roots[i].get() == &object) {
        owned = std::move(roots[i]);
        roots.erase(roots.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
  return owned;
}

// Appends the object as last sibling. A new root's parent pointer is not touched, so the object
// must be new or come from Detach, which clears it.
void Engine::Impl::AttachTo(std::unique_ptr<GameObject> object, Transform* parent, Scene* scene) {
  GameObject& o = *object;
  if (o.scene_ != scene) {
    SetSceneOfTree(o, scene, [](GameObject& g, Scene* s) { g.scene_ = s; });
  }
  if (parent != nullptr) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
    parent->owner_->ownedChildren_.push_back(std::move(object));
  } else {
    scene->roots_.push_back(std::move(object));
  }
}

void Engine::Impl::Reparent(GameObject& object, Transform* parent) {
  // An object moved to the top level stays in its present scene, not necessarily the active one.
  Scene* scene = parent != nullptr ? parent->gameObject().scene_ : object.scene_;
  AttachTo(Detach(object), parent, scene);
  const bool parentPending = parent != nullptr && parent->gameObject().destroyPending_;
  // Moved into a subtree that is going away, the object is marked too; it needs no queue entry
  // because the subtree's destruction reaches it.
  if (parentPending && !object.destroyPending_) {
    auto mark = [](auto&& self_, GameObject& o) -> void {
      o.destroyPending_ = true;
      for (Transform* child : o.transform_.children_) self_(self_, child->gameObject());
    };
    mark(mark, object);
  } else if (!parentPending && object.destroyPending_ && !object.inDestroyQueue_) {
    // Taken out of a subtree that is going away: it still goes.
    object.inDestroyQueue_ = true;
    destroyQueue.push_back(&object);
  }
  // Comes last, since the effective state depends on the new parent.
  RefreshActive(object);
}

// Marks the whole subtree at once, which stops its Start and Update calls, but leaves the memory
// alone until Finalize. Only the top object is queued, and repeated requests are ignored.
void Engine::Impl::QueueDestroy(GameObject& object) {
  if (object.destroyPending_ || object.life_ != GameObject::Life::Alive) return;
  auto mark = [](auto&& self_, GameObject& o) -> void {
    o.destroyPending_ = true;
    for (Transform* child : o.transform_.children_) self_(self_, child->gameObject());
  };
  mark(mark, object);
  object.inDestroyQueue_ = true;
  destroyQueue.push_back(&object);
}

// Destroys the given objects (and their subtrees) now: OnDisable of all, then OnDestroy of all,
// then tasks, delayed calls and system entries, then the memory.
void Engine::Impl::Finalize(std::vector<GameObject*>& roots) {
  using Life = GameObject::Life;
  std::vector<GameObject*> all;
  auto collect = [&all](auto&& self_, GameObject& o) -> void {
    // The life check collects an object once, but its children are visited on every round, so that
    // late additions are found.
    if (o.life_ == Life::Alive) {
      o.life_ = Life::Dying;
      o.destroyPending_ = true;
      all.push_back(&o);
    }
    const auto& children = o.transform_.children_;
    for (size_t i = 0; i < children.size(); ++i) self_(self_, children[i]->gameObject());
  };
  ++busyDepth;
  // Callbacks may add children to dying objects; those go too, with their own callbacks.
  for (;;) {
    // Each round handles only what was newly collected; the loop ends when a round of callbacks
    // has added nothing.
    const size_t before = all.size();
    for (GameObject* r : roots) {
      if (r != nullptr) collect(collect, *r);
    }
    if (all.size() == before) break;
    for (size_t i = before; i < all.size(); ++i) {
      GameObject& o = *all[i];
      for (size_t k = 0; k < o.components_.size(); ++k) {
        Component& c = *o.components_[k];
        if (c.enabledCalled_) {
          // Cleared before the call, so a Sync from inside the callback cannot send OnDisable
          // again.
          c.enabledCalled_ = false;
          c.OnDisable();
        }
      }
    }
    for (size_t i = before; i < all.size(); ++i) {
      GameObject& o = *all[i];
      for (size_t k = 0; k < o.components_.size(); ++k) {
        // Each object is collected once, so this runs once; GetComponent still finds the
        // object's components until the teardown below.
        Component& c = *o.components_[k];
        // A component that never woke gets no OnDestroy, which keeps the two calls paired.
        if (c.awoken_) c.OnDestroy();
      }
    }
  }
  bool hadQueuedStart = false;
  bool hadPendingBuild = false;
  for (GameObject* o : all) {
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component& c = *o->components_[k];
      c.destroyed_ = true;
      // Done after the callbacks, so tasks and delayed calls that OnDisable or OnDestroy started
      // are dropped as well.
      if (c.taskCount_ > 0) StopTasks(c, 0);
      if (c.invokeCount_ > 0) CancelInvokes(c, nullptr);
      hadQueuedStart = hadQueuedStart || c.queuedStart_;
      hadPendingBuild = hadPendingBuild || c.pendingBuild_;
      // The slot is emptied rather than erased, because a loop may be walking the registry by
      // index; CompactRegistry closes the gaps later.
      registry[c.registryIndex_] = nullptr;
      registryDirty = true;
    }
    // Systems are told while the object and its components are still in memory, so they can drop
    // references to it.
    for (size_t i = 0; i < self.systems_.size(); ++i) self.systems_[i].system->OnObjectDestroyed(*o);
    o->life_ = Life::Dead;
  }
  // The lists have to be purged before anything is freed, because these tests read the owner and
  // its life state. The two flags spare a scan when no entry can be there.
  auto dead = [](const Component* c) { return c->owner_->life_ == Life::Dead; };
  if (hadQueuedStart) std::erase_if(pendingStart, dead);
  if (hadPendingBuild) std::erase_if(pendingAwake, dead);
  std::erase_if(destroyQueue, [](const GameObject* g) { return g->life_ == Life::Dead; });
  std::erase_if(delayedDestroys, [](const DelayedDestroy& d) { return d.object->life_ == Life::Dead; });
  // Free the top-most ones; the others go with them.
  std::vector<GameObject*> tops;
  // An object whose parent is dead too is owned by that parent and must not be freed separately.
  // The tops are gathered before the first release, as the test would otherwise read freed
  // parents.
  for (GameObject* r : roots) {
    if (r == nullptr || r->life_ != Life::Dead) continue;
    const Transform* p = r->transform_.parent_;
    if (p == nullptr || p->gameObject().life_ != Life::Dead) tops.push_back(r);
  }
  for (GameObject* top : tops) {
    std::unique_ptr<GameObject> owned = Detach(*top);
    owned.reset();
  }
  --busyDepth;
}

void Engine::Impl::UnloadScene(Scene& scene) {
  // Repeats because OnDisable or OnDestroy may create new root objects in the scene that is being
  // emptied.
  while (!scene.roots_.empty()) {
    std::vector<GameObject*> roots = scene.rootObjects();
    Finalize(roots);
  }
}

void Engine::Impl::DoLoad(int buildIndex, AsyncOperation* op) {
  const auto it = scenes.find(buildIndex);
  if (it == scenes.end()) {
    LogError("LoadScene: no scene registered with build index " + std::to_string(buildIndex));
    // A failed load still completes its operation, so code waiting for isDone does not hang. The
    // active scene is left as it was.
    if (op != nullptr) {
      op->progress = 1;
      op->isDone = true;
    }
    return;
  }
  loading = true;
  // The old scene is still the active one while its callbacks run; the new scene is created only
  // afterwards.
  UnloadScene(*activeScene);
  activeScene = std::make_unique<Scene>(buildIndex, it->second.name);
  activeScene->engine_ = &self;
  const SceneBuilder builder = it->second.builder;  // a builder may register scenes
  // The builder runs inside a build, so Awake and OnEnable start only once the whole scene stands.
  // They are finished before the operation is marked done and the listeners are told.
  BeginBuild();
  ++busyDepth;
  if (builder) builder(*activeScene);
  --busyDepth;
  EndBuild();
  if (op != nullptr) {
    op->progress = 1;
    op->isDone = true;
  }
  ++busyDepth;
  // Listeners added during the round wait for the next load, and the second bound covers a list
  // that shrinks meanwhile.
  const size_t n = sceneLoadedListeners.size();
  for (size_t i = 0; i < n && i < sceneLoadedListeners.size(); ++i) {
    auto listener = sceneLoadedListeners[i].second;  // may remove itself
    if (listener) listener(*activeScene);
  }
  --busyDepth;
  loading = false;
}

// ---------------------------------------------------------------------------------------------
// Engine internals: frame slots

void Engine::Impl::RunSystems(FramePhase phase) {
  ++busyDepth;
  // Systems of one phase run in the order they were added.
  for (size_t i = 0; i < self.systems_.size(); ++i) {
    if (self.systems_[i].phase == phase) self.systems_[i].system->OnFrame(self.time_);
  }
  --busyDepth;
}

void Engine::Impl::RunStarts() {
  ++busyDepth;
  while (!pendingStart.empty()) {
    startBatch.swap(pendingStart);
    for (size_t i = 0; i < startBatch.size(); ++i) {
      Component* c = startBatch[i];
      c->queuedStart_ = false;
      if (c->started_ || !c->enabledCalled_ || c->owner_->destroyPending_) continue;
      c->started_ = true;
      ++callsRun;
      c->Start();
    }
    startBatch.clear();
  }
  --busyDepth;
}

void Engine::Impl::RunUpdates() {
  ++busyDepth;
  // Components added during the updates lie beyond this count and wait for the next frame.
  // Indexing is needed because such additions can move the vector's storage.
  const size_t n = registry.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = registry[i];
    if (c != nullptr && c->started_ && c->enabledCalled_ && !c->owner_->destroyPending_) c->Update();
  }
  --busyDepth;
}

void Engine::Impl::RunDestroys() {
  const TimeSnapshot& t = now();
  if (!delayedDestroys.empty()) {
    for (size_t i = 0; i < delayedDestroys.size();) {
      const DelayedDestroy d = delayedDestroys[i];
      // A delayed destroy waits for a later frame however short the delay, and the epsilon absorbs
      // rounding in the summed time. Requested at time 2.0 with a delay of 0.5, it is due in the
      // first later frame that reaches 2.5.
      if (d.requestFrame < t.frameCount && t.time + kTimeEpsilon >= d.due) {
        delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        QueueDestroy(*d.object);
      } else {
        ++i;
      }
    }
  }
  // Objects that OnDestroy callbacks queue go in the same frame, in another batch.
  while (!destroyQueue.empty()) {
    destroyBatch.swap(destroyQueue);
    for (GameObject* o : destroyBatch) o->inDestroyQueue_ = false;
    Finalize(destroyBatch);
    destroyBatch.clear();
  }
}

void Engine::Impl::ProcessLoads() {
  // Starts at most one load per frame, in order of request. An operation that withholds activation
  // stays at the front with progress 0.9 and also holds back the requests behind it.
  if (loads.empty() || loading) return;
  LoadRequest& front = loads.front();
  if (front.op) {
    front.op->progress = std::max(front.op->progress, 0.9f);
    if (!front.op->allowSceneActivation) return;
  }
  // Taken off the queue before loading, because callbacks during the load may add requests.
  LoadRequest request = std::move(front);
  loads.pop_front();
  DoLoad(request.buildIndex, request.op.get());
}

// Slides the live entries together in their old order, so the update order is kept, and renews the
// stored indices that Finalize uses. A, null, B becomes A, B, with B now at index 1.
void Engine::Impl::CompactRegistry() {
  if (!registryDirty) return;
  size_t w = 0;
  for (size_t r = 0; r < registry.size(); ++r) {
    if (registry[r] == nullptr) continue;
    registry[r]->registryIndex_ = w;
    registry[w++] = registry[r];
  }
  registry.resize(w);
  registryDirty = false;
}

// ---------------------------------------------------------------------------------------------
// Engine

Engine::Engine() : impl_(std::make_unique<Impl>(*this)) { LiveEngines().push_back(this); }

Engine::~Engine() {
  Impl& im = *impl_;
  // Waiting loads are dropped first, then both scenes are unloaded while the systems still exist,
  // because Finalize notifies them. The engine stays in the live list until the end, so callbacks
  // can still look it up.
  im.loads.clear();
  im.UnloadScene(*im.activeScene);
  im.UnloadScene(*im.survivors);
  // Tasks or delayed calls left without an owner cannot exist here, but drop any leftovers.
  while (!im.tasks.empty()) {
    // The task is moved out first, so its destructor runs after its entry has left the list.
    Task t = std::move(im.tasks.back().task);
    im.tasks.pop_back();
  }
  im.invokes.clear();
  while (!systems_.empty()) systems_.pop_back();
  auto& engines = LiveEngines();
  engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
}

Engine& Engine::Current() {
  auto& engines = LiveEngines();
  if (engines.empty()) {
    // There is no reference to return without an engine, so this ends the program; HasCurrent lets
    // callers ask first.
    std::fputs("platform::Engine::Current(): no engine\n", stderr);
    std::abort();
  }
  return *engines.back();
}

bool Engine::HasCurrent() { return !LiveEngines().empty(); }

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  impl_->scenes[buildIndex] = Impl::SceneEntry{std::move(name), std::move(builder)};
}

void Engine::LoadScene(int buildIndex) {
  Impl& im = *impl_;
  // An immediate load frees the old scene before this returns, so the caller's pointers into it
  // are dead. A queued one leaves them valid until ProcessLoads.
  if (im.CanLoadNow()) {
    im.DoLoad(buildIndex, nullptr);
  } else {
    im.loads.push_back(LoadRequest{buildIndex, nullptr});
  }
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  // Always queued, even when a load could run now, so the caller can set up the operation before
  // ProcessLoads sees it.
  impl_->loads.push_back(LoadRequest{buildIndex, op});
  return op;
}

Scene* Engine::activeScene() { return impl_->activeScene.get(); }

uint64_t Engine::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  const uint64_t id = ++impl_->nextListenerId;
  impl_->sceneLoadedListeners.emplace_back(id, std::move(listener));
  return id;
}

void Engine::RemoveSceneLoadedListener(uint64_t id) {
  std::erase_if(impl_->sceneLoadedListeners, [id](const auto& entry) { return entry.first == id; });
}

void Engine::Frame(float realDeltaSeconds) {
  Impl& im = *impl_;
  if (im.inFrame) {
    LogError("Engine::Frame called from inside a frame");
    return;
  }
  if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;
  im.inFrame = true;
  time_.timeScale = im.timeScale;
  time_.unscaledDeltaTime = realDeltaSeconds;
  time_.deltaTime = realDeltaSeconds * im.timeScale;
  time_.time += static_cast<double>(time_.deltaTime);
  time_.realtimeSinceStartup += static_cast<double>(realDeltaSeconds);
  ++time_.frameCount;

  im.RunSystems(FramePhase::Input);
  im.RunSystems(FramePhase::Triggers);
  im.RunStarts();
  im.RunUpdates();
  im.RunDueTasks();
  im.RunDueInvokes();
  ++im.busyDepth;
  im.callsRun += static_cast<uint64_t>(RunPostedCalls());  // answers handed over by worker threads
  --im.busyDepth;
  im.Compact();
  im.RunSystems(FramePhase::Tweens);
  im.RunDestroys();
  im.ProcessLoads();
  im.CompactRegistry();
  im.inFrame = false;
}

void Engine::SetTimeScale(float scale) {
  if (!(scale >= 0)) {
    LogWarning("SetTimeScale: negative or invalid scale, using 0");
    scale = 0;
  }
  impl_->timeScale = scale;
  // Visible to readers at once, but this frame's deltaTime stays; the next Frame applies the new
  // scale.
  time_.timeScale = scale;
}

void Engine::SendApplicationPause(bool paused) {
  Impl& im = *impl_;
  ++im.busyDepth;
  // As in RunUpdates, later additions are left out. Components that are enabled but not yet
  // started do get the call.
  const size_t n = im.registry.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = im.registry[i];
    if (c != nullptr && c->enabledCalled_) c->OnApplicationPause(paused);
  }
  --im.busyDepth;
}

void Engine::SendApplicationQuit() {
  Impl& im = *impl_;
  ++im.busyDepth;
  const size_t n = im.registry.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = im.registry[i];
    if (c != nullptr && c->enabledCalled_) c->OnApplicationQuit();
  }
  --im.busyDepth;
}

void Engine::AddSystem(FramePhase phase, std::unique_ptr<FrameSystem> system) {
  if (system) systems_.push_back(SystemEntry{phase, std::move(system)});
}

// Tells whether anything is outstanding at all, including timers far ahead; SecondsUntilNextWork
// says how soon. Dead entries can linger in the lists and do not count.
bool Engine::HasPendingWork() const {
  const Impl& im = *impl_;
  for (const TaskEntry& e : im.tasks) {
    if (!e.dead) return true;
  }
  for (const InvokeEntry& e : im.invokes) {
    if (!e.dead) return true;
  }
  if (!im.destroyQueue.empty() || !im.delayedDestroys.empty() || !im.loads.empty() || !im.pendingStart.empty()) {
    return true;
  }
  for (const SystemEntry& s : systems_) {
    if (s.system->HasPendingWork()) return true;
  }
  for (const auto& probe : im.busyProbes) {
    if (probe && probe()) return true;
  }
  return false;
}

double Engine::SecondsUntilNextWork() const {
  const Impl& im = *impl_;
  if (!im.destroyQueue.empty() || !im.loads.empty() || !im.pendingStart.empty()) return 0;
  constexpr double kNever = std::numeric_limits<double>::infinity();
  double next = kNever;
  for (const SystemEntry& s : systems_) {
    next = std::min(next, s.system->SecondsToNextChange());
    if (next <= 0) return 0;
  }
  const double scale = im.timeScale;
  auto gameSeconds = [&](double due) { return scale > 0 ? std::max(0.0, (due - time_.time) / scale) : kNever; };
  for (const TaskEntry& e : im.tasks) {
    if (e.dead) continue;
    if (e.wait == WaitKind::GameTime) {
      next = std::min(next, gameSeconds(e.until));
    } else if (e.wait == WaitKind::RealTime) {
      next = std::min(next, std::max(0.0, e.until - time_.realtimeSinceStartup));
    } else {
      return 0;
    }
  }
  for (const InvokeEntry& e : im.invokes) {
    if (!e.dead) next = std::min(next, gameSeconds(e.due));
  }
  for (const DelayedDestroy& d : im.delayedDestroys) next = std::min(next, gameSeconds(d.due));
  for (const auto& probe : im.busyProbes) {
    if (probe && probe()) return std::min(next, 0.05);  // a service answers soon: look often
  }
  return next;
}

uint64_t Engine::CallsRun() const { return impl_->callsRun; }

void Engine::AddBusyProbe(std::function<bool()> probe) { impl_->busyProbes.push_back(std::move(probe)); }

// Visits the active scene and then the surviving objects, parents before children. Children that
// `fn` appends to the visited object are visited too; skipping an inactive object skips its
// subtree.
void Engine::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) {
  Impl& im = *impl_;
  auto visit = [&](auto&& self_, GameObject& o) -> void {
    if (!includeInactive && !o.activeInHierarchy_) return;
    fn(o);
    const auto& children = o.transform_.children_;
    for (size_t i = 0; i < children.size(); ++i) self_(self_, children[i]->gameObject());
  };
  ++im.busyDepth;
  for (Scene* scene : {im.activeScene.get(), im.survivors.get()}) {
    for (size_t i = 0; i < scene->roots_.size(); ++i) visit(visit, *scene->roots_[i]);
  }
  --im.busyDepth;
}

void Engine::ForEachObjectPruned(const std::function<bool(GameObject&)>& fn, bool includeInactive) {
  Impl& im = *impl_;
  auto visit = [&](auto&& self_, GameObject& o) -> void {
    if (!includeInactive && !o.activeInHierarchy_) return;
    if (!fn(o)) return;
    const auto& children = o.transform_.children_;
    for (size_t i = 0; i < children.size(); ++i) self_(self_, children[i]->gameObject());
  };
  ++im.busyDepth;
  for (Scene* scene : {im.activeScene.get(), im.survivors.get()}) {
    for (size_t i = 0; i < scene->roots_.size(); ++i) visit(visit, *scene->roots_[i]);
  }
  --im.busyDepth;
}

const TimeSnapshot& Time() { return Engine::Current().time(); }

// ---------------------------------------------------------------------------------------------
// Free functions

GameObject* CreateGameObject(std::string name, Transform* parent) {
  // The parent's engine wins over the current one, so the child lands in the same engine as its
  // parent.
  Engine::Impl& im = parent != nullptr ? EngineOf(parent->gameObject()) : Engine::Current().impl();
  return im.Create(std::move(name), parent);
}

namespace {

GameObject* Build(const Template& tmpl, Vec3 worldPosition, Transform* parent, bool placeAt) {
  if (!tmpl) {
    LogError("Instantiate: empty template");
    return nullptr;
  }
  Engine::Impl& im = parent != nullptr ? EngineOf(parent->gameObject()) : Engine::Current().impl();
  im.BeginBuild();
  ++im.busyDepth;
  GameObject* root = tmpl(parent);
  // Placed before EndBuild runs the callbacks, so Awake and OnEnable already see the requested
  // world position.
  if (root != nullptr && placeAt) root->transform().SetPosition(worldPosition);
  --im.busyDepth;
  im.EndBuild();
  return root;
}

}  // namespace

GameObject* Instantiate(const Template& tmpl, Transform* parent) { return Build(tmpl, Vec3{}, parent, false); }

GameObject* Instantiate(const Template& tmpl, Vec3 worldPosition, Transform* parent) {
  return Build(tmpl, worldPosition, parent, true);
}

void Destroy(GameObject* object) {
  if (object == nullptr) return;
  EngineOf(*object).QueueDestroy(*object);
}

void Destroy(GameObject* object, float delaySeconds) {
  if (object == nullptr) return;
  // Zero, negative and NaN delays become an ordinary destroy in the frame's next destroy step.
  if (!(delaySeconds > 0)) {
    Destroy(object);
    return;
  }
  Engine::Impl& im = EngineOf(*object);
  const TimeSnapshot& t = im.now();
  // Measured on the game clock, so a time scale of 0 holds it back. Until it is due the object is
  // not marked and goes on updating.
  im.delayedDestroys.push_back(DelayedDestroy{object, t.time + static_cast<double>(delaySeconds), t.frameCount});
}

void DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (object->transform().parent() != nullptr) {
    LogWarning("DontDestroyOnLoad only works for root objects: " + object->name);
    return;
  }
  Engine::Impl& im = EngineOf(*object);
  // Stops here so that a repeated call does not move the object to the end of the list.
  if (object->scene() == im.survivors.get()) return;
  // The object stays a root, so its activity cannot change and no callbacks are needed.
  im.AttachTo(im.Detach(*object), nullptr, im.survivors.get());
}

GameObject* FindObject(std::string_view nameOrPath, bool includeInactive) {
  if (!Engine::HasCurrent() || nameOrPath.empty()) return nullptr;
  Engine::Impl& im = Engine::Current().impl();
  // A leading slash ties the first part to a root object, so "/A/B" needs a root A, while "A/B"
  // may match at any depth. The active scene is searched before the surviving objects. Objects
  // waiting to be destroyed are still found.
  const bool anchored = nameOrPath.front() == '/';
  if (anchored) nameOrPath.remove_prefix(1);
  const std::vector<std::string_view> parts = SplitPath(nameOrPath);
  for (Scene* scene : {im.activeScene.get(), im.survivors.get()}) {
    for (GameObject* rootObject : scene->rootObjects()) {
      GameObject& root = *rootObject;
      if (anchored) {
        if (root.name != parts[0] || (!includeInactive && !root.activeInHierarchy())) continue;
        GameObject* target = ResolveRest(root, parts);
        if (target != nullptr && (includeInactive || target->activeInHierarchy())) return target;
      } else if (GameObject* found = FindInTree(root, parts, includeInactive)) {
        return found;
      }
    }
  }
  return nullptr;
}

}  // namespace platform
