#pragma once
// Scene objects: objects with a transform, components with a lifecycle, scenes built by
// builder functions, and the engine that runs the frame loop.
//
// Frame order (Engine::Frame): input systems -> trigger systems -> Start of new components ->
// Update -> tasks and delayed calls due -> tween systems -> deferred destroys -> pending scene load.
//
// Lifecycle: Awake -> OnEnable -> Start (before the component's first Update) -> Update ->
// OnDisable -> OnDestroy. Components added while a tree is being built (a scene builder, a
// template) get their Awake/OnEnable once the whole build is done, in creation order, so that
// Awake can already find its neighbours: first Awake of every component of the build, then
// OnEnable of every one. Components added to a live, active object get Awake and OnEnable at
// once. Components of an inactive object get Awake when it first becomes active in the
// hierarchy. Start runs in the Start slot of the frame (components enabled after that slot start
// in the next frame, before their first Update). OnDestroy is sent only to components that had
// their Awake.
//
// Destroy is deferred: the object stays reachable (FindObject, GetComponent) until the end of the
// frame, but from the call on it gets no Update, no OnEnable, no Start, and its tasks and delayed
// calls no longer resume or fire. At the end of the frame OnDisable (if enabled) and OnDestroy
// run for the whole subtree, then its tasks, delayed calls and system entries (tweens) go, then
// its memory. Objects are freed only there (and on a scene load / engine shutdown), so a raw
// pointer obtained during a frame stays valid for the rest of that frame.
//
// Everything here runs on the main loop only.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/math.h"

namespace platform {

class Component;
class Engine;
class GameObject;
class Scene;
class Task;

// One time snapshot per frame; everything in the frame reads the same values.
struct TimeSnapshot {
  float deltaTime = 0;          // scaled frame duration
  float unscaledDeltaTime = 0;  // real frame duration
  double time = 0;              // scaled game time since start
  double realtimeSinceStartup = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }
  // Reparents; with worldPositionStays the world position, rotation and scale are kept.
  // Passing nullptr makes the object a root of its scene.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Child by name, or by a path of names separated by '/', among descendants.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // Local values (relative to the parent). Rotation angles are not wrapped: the world angle is
  // the sum of the local angles up the chain.
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  float localEulerZ = 0;  // rotation about the view axis, degrees
  Quat localRotation() const { return Quat::FromEulerZ(localEulerZ); }
  void SetLocalRotation(Quat q) { localEulerZ = q.EulerZ(); }

  // World values, computed through the parents.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  float eulerZ() const;
  void SetEulerZ(float worldDegrees);
  Quat rotation() const { return Quat::FromEulerZ(eulerZ()); }
  // Product of the local scales up the chain (exact while rotations are multiples of 90 degrees
  // or scales uniform).
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  bool IsChildOf(const Transform* ancestor) const;  // true also for this itself

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Resumable tasks owned by this component (see platform/tasks.h); they end when it is
  // destroyed or its object is deactivated (a disabled component's tasks keep running while the
  // object is active). The task runs at once up to its first wait. Returns an id for
  // StopCoroutine; 0 when the task could not start (inactive or destroyed object, empty task).
  uint64_t StartCoroutine(Task task);
  void StopCoroutine(uint64_t id);
  void StopAllCoroutines();

  // Delayed and repeated calls owned by this component (game time). A name lets them be
  // cancelled or queried; CancelInvoke() cancels all of this component's calls. A call fires in
  // the "tasks and delayed calls" slot of the first frame after the request whose game time
  // reaches request time + delay (never in the frame of the request). A repeated call is then due
  // every repeatSeconds after that (no drift; a long frame fires every call that fell due). Calls
  // go on while the object is inactive or the component disabled; they end with the component.
  void Invoke(std::function<void()> fn, float delaySeconds, std::string name = {});
  void InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds, std::string name = {});
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // Lifecycle and message hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // A tap went down on this object's collider (world objects; see the input header).
  virtual void OnMouseDown() {}
  // A trigger area of this object was entered by `other` (once per entry).
  virtual void OnTriggerEnter2D(Component& /*otherCollider*/) {}
  // The app was paused (sent to the background) or resumed.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyed_ = false;
  bool pendingBuild_ = false;  // waiting for the end of the build it was added in
  bool queuedStart_ = false;   // in the engine's Start queue
  uint32_t taskCount_ = 0;     // live tasks owned
  uint32_t invokeCount_ = 0;   // live delayed calls owned
  size_t registryIndex_ = 0;   // slot in the engine's flat component list
};

class GameObject {
 public:
  GameObject(std::string name, Scene* scene);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;

  uint64_t id() const { return id_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  // "Parent/Child/This".
  std::string Path() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  // Destroy() was called (on it or an ancestor); the object goes away at the end of the frame.
  bool IsDestroyed() const { return destroyPending_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) return t;
    }
    return nullptr;
  }
  // This object first, then descendants depth-first in sibling order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
      if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->transform_.parent() ? &o->transform_.parent()->gameObject() : nullptr) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) out.push_back(t);
    }
    for (Transform* child : transform_.children()) {
      child->gameObject().template CollectInChildren<T>(out, includeInactive);
    }
  }
  void AttachComponent(std::unique_ptr<Component> c);

  enum class Life : uint8_t { Alive, Dying, Dead };
  uint64_t id_;
  Scene* scene_;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool inDestroyQueue_ = false;
  Life life_ = Life::Alive;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> ownedChildren_;  // children own by parent
};

// A template: a factory function that builds an object tree under `parent` (nullptr: a root
// of the active scene) and returns its root.
using Template = std::function<GameObject*(Transform* parent)>;

// Makes an object in the active scene (under `parent` when given).
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
// Builds a template's tree; the lifecycle of its components starts when the build is done.
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const Template& tmpl, Vec3 worldPosition, Transform* parent);
// Deferred to the end of the frame: OnDisable / OnDestroy, tasks, delayed calls and tweens of
// the object and its descendants are cancelled then. The object reports IsDestroyed() at once.
void Destroy(GameObject* object);
void Destroy(GameObject* object, float delaySeconds);
// Moves a root object into the set that survives scene loads (a child: warning, no effect).
void DontDestroyOnLoad(GameObject* object);
// Finds an active object by name or path ("Canvas/MainMenu/PlayBtn") in the active scene, then
// among the survivors. The first name of a path may be any object (depth-first, sibling order);
// each further name is a direct child. A leading '/' anchors the path at a root.
GameObject* FindObject(std::string_view nameOrPath, bool includeInactive = false);

class Scene {
 public:
  Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  std::vector<GameObject*> rootObjects() const;
  Engine& engine() const { return *engine_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  int buildIndex_;
  std::string name_;
  Engine* engine_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Builds the content of a scene into the (empty, active) scene.
using SceneBuilder = std::function<void(Scene& scene)>;

// Progress of an asynchronous scene load. Loads are carried out in request order, one per frame
// end. At the end of the frame of the request (the next frame when asked outside a frame)
// progress becomes 0.9; the new scene is built at the end of the first such frame in which
// allowSceneActivation is true, and then progress is 1 and isDone true. A load held back blocks
// the loads requested after it.
struct AsyncOperation {
  bool allowSceneActivation = true;
  float progress = 0;
  bool isDone = false;
};

// A per-frame service owned by the engine (tweens, trigger areas, ...).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void OnFrame(const TimeSnapshot& /*time*/) {}
  // Called when an object is destroyed (before its memory goes): drop what refers to it.
  virtual void OnObjectDestroyed(GameObject& /*object*/) {}
  // Whether the system still has work in progress (running tweens, ...): see HasPendingWork.
  virtual bool HasPendingWork() const { return false; }
  // Whether the next frame changes something (an endless tween counts, unlike HasPendingWork).
  virtual bool NeedsNextFrame() const { return HasPendingWork(); }
  // Seconds of real time until a frame changes something: 0 for the next frame, infinity for
  // never (until something else happens).
  virtual double SecondsToNextChange() const { return NeedsNextFrame() ? 0.0 : std::numeric_limits<double>::infinity(); }
};

// Input runs first in the frame, trigger areas next, tweens after tasks and delayed calls.
enum class FramePhase { Input, Triggers, Tweens };

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this run (the most recently constructed live one).
  static Engine& Current();
  static bool HasCurrent();

  // Scenes. Before the first load the active scene is an empty one (build index -1).
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  // Takes effect at the end of the current frame, or at once when called outside a frame (but
  // not from inside a build, a task's first run or another engine callback: then at the end of
  // the next frame). A load requested while a load is carried out comes at the next frame end.
  // Unloading sends OnDisable / OnDestroy to the old scene's objects (not to the survivors).
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  Scene* activeScene();
  // Called after each scene load (after Awake / OnEnable of the new scene, before its Start),
  // with the new scene. Returns an id for RemoveSceneLoadedListener.
  uint64_t AddSceneLoadedListener(std::function<void(Scene&)> listener);
  void RemoveSceneLoadedListener(uint64_t id);

  // One frame: advances the clock by `realDeltaSeconds` and runs the frame in the fixed order.
  void Frame(float realDeltaSeconds);
  const TimeSnapshot& time() const { return time_; }
  // Applies from the next frame's deltaTime on (time().timeScale shows it at once). >= 0.
  void SetTimeScale(float scale);

  // App pause / resume / quit notices, forwarded to every active and enabled component.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // Systems for the frame phases; the engine owns them.
  void AddSystem(FramePhase phase, std::unique_ptr<FrameSystem> system);
  template <class T>
  T* GetSystem() const {
    for (const auto& entry : systems_) {
      if (auto* t = dynamic_cast<T*>(entry.system.get())) return t;
    }
    return nullptr;
  }

  // Whether any task, delayed call, deferred destroy, scene load, system or busy probe reports
  // pending work (headless "until idle").
  bool HasPendingWork() const;
  void AddBusyProbe(std::function<bool()> probe);
  // Real seconds until the next frame has anything to do: 0 when the next frame must run (a
  // tween, a task waiting a frame or a condition, flying particles, queued input, a load), the
  // time to the earliest timed wait or delayed call otherwise, infinity when nothing waits.
  // A front end may sleep that long when nothing else happens.
  double SecondsUntilNextWork() const;
  // How many times the engine has run game code other than Update and the systems: a Start, a
  // task's step, a delayed call, a call posted to the main loop. A frame that leaves it unchanged
  // did only its updates, systems and tweens.
  uint64_t CallsRun() const;

  // Every object of the active scene, then the survivors (depth-first, sibling order). With
  // includeInactive false, inactive subtrees are skipped. fn may destroy objects (deferred) but
  // should not reparent them.
  void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true);
  // The same, but the children of an object for which `fn` returns false are left out.
  void ForEachObjectPruned(const std::function<bool(GameObject&)>& fn, bool includeInactive = true);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  struct SystemEntry {
    FramePhase phase;
    std::unique_ptr<FrameSystem> system;
  };
  TimeSnapshot time_;
  std::vector<SystemEntry> systems_;
  std::unique_ptr<Impl> impl_;
};

// The current frame's time snapshot (of Engine::Current()).
const TimeSnapshot& Time();

}  // namespace platform
