#include "platform/input.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace platform {
namespace {

GameObject* ParentObject(const GameObject& o) {
  Transform* p = o.transform().parent();
  return p != nullptr ? &p->gameObject() : nullptr;
}

bool IsSelfOrBelow(const GameObject* o, const GameObject& ancestor) {
  for (; o != nullptr; o = ParentObject(*o)) {
    if (o == &ancestor) return true;
  }
  return false;
}

void SendMouseDown(GameObject& object) {
  // Goes by index and rereads the size, so a handler may add components to its object during the
  // loop.
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (c->isActiveAndEnabled()) c->OnMouseDown();
  }
}

// The first enabled component of type T on `from` or (with upwards) an object above it.
template <class T>
T* Nearest(GameObject* from, bool upwards = true) {
  // With upwards false the loop ends after `from` itself.
  for (GameObject* o = from; o != nullptr; o = upwards ? ParentObject(*o) : nullptr) {
    for (const auto& c : o->components()) {
      if (!c->enabled()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
  }
  return nullptr;
}

float Distance(Vec2 a, Vec2 b) {
  const Vec2 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

InputSystem& Input() {
  Engine& engine = Engine::Current();
  if (auto* s = engine.GetSystem<InputSystem>()) return *s;
  auto owned = std::make_unique<InputSystem>();
  InputSystem* raw = owned.get();
  engine.AddSystem(FramePhase::Input, std::move(owned));
  // Still valid after the move: the engine took over the pointer, and the object stayed where it
  // was.
  return *raw;
}

bool GetMouseButtonDown(int button) { return Input().GetMouseButtonDown(button); }
bool GetMouseButton(int button) { return Input().GetMouseButton(button); }
bool GetMouseButtonUp(int button) { return Input().GetMouseButtonUp(button); }
Vec2 MousePosition() { return Input().mousePosition(); }
bool GetKeyDown(KeyCode key) { return Input().GetKeyDown(key); }

InputSystem::InputSystem() {
  queue_.reserve(16);
  handling_.reserve(16);
  keys_.reserve(8);
}

void InputSystem::QueuePointerDown(Vec2 screen) { queue_.push_back({Kind::Down, screen, KeyCode::None}); }
void InputSystem::QueuePointerMove(Vec2 screen) { queue_.push_back({Kind::Move, screen, KeyCode::None}); }
void InputSystem::QueuePointerUp(Vec2 screen) { queue_.push_back({Kind::Up, screen, KeyCode::None}); }
void InputSystem::QueueKeyDown(KeyCode key) { queue_.push_back({Kind::Key, {}, key}); }

// Both events fall in one frame, so down and up are reported together, and GetMouseButton is true
// through down_ although held_ is already false.
void InputSystem::TapAt(Vec2 screen) {
  QueuePointerDown(screen);
  QueuePointerUp(screen);
}

bool InputSystem::ScreenPointOf(const GameObject& object, Vec2& screen) const {
  if (const RectTransform* rect = object.GetComponent<RectTransform>();
      rect != nullptr && object.GetComponentInParent<Canvas>() != nullptr) {
    screen = rect->WorldRect().center();
    return true;
  }
  const Camera* camera = Camera::main();
  if (camera == nullptr) return false;
  Vec3 world = object.transform().position();
  // A collider may sit off its object's position, and Down picks by collider, so its centre is the
  // point to aim at.
  if (const Collider2D* collider = object.GetComponent<Collider2D>()) world = collider->WorldCenter();
  screen = camera->WorldToScreen(world);
  return true;
}

bool InputSystem::TapObject(GameObject& object) {
  Vec2 screen;
  if (!ScreenPointOf(object, screen)) {
    LogWarning("Input: no screen point for " + object.Path());
    return false;
  }
  TapAt(screen);
  return true;
}

bool InputSystem::GetKeyDown(KeyCode key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

void InputSystem::OnFrame(const TimeSnapshot& /*time*/) {
  down_ = false;
  up_ = false;
  keys_.clear();
  handling_.swap(queue_);  // what handlers queue now waits for the next frame
  for (size_t i = 0; i < handling_.size(); ++i) {
    const QueuedEvent e = handling_[i];
    switch (e.kind) {
      case Kind::Down: Down(e.point); break;
      case Kind::Move: Move(e.point); break;
      case Kind::Up: Up(e.point); break;
      case Kind::Key:
        keys_.push_back(e.key);
        FocusKey(e.key);
        break;
    }
  }
  handling_.clear();
}

void InputSystem::FocusKey(KeyCode key) {
  using D = KeyboardFocus::Direction;
  switch (key) {
    case KeyCode::Tab: KeyboardFocus::Move(D::Next); break;
    case KeyCode::UpArrow: KeyboardFocus::Move(D::Up); break;
    case KeyCode::DownArrow: KeyboardFocus::Move(D::Down); break;
    case KeyCode::LeftArrow: KeyboardFocus::Move(D::Left); break;
    case KeyCode::RightArrow: KeyboardFocus::Move(D::Right); break;
    case KeyCode::Return:
    case KeyCode::Space: KeyboardFocus::Press(); break;
    default: break;
  }
}

// Forgets both press and drag, but keeps held_ and the selection, which have their own rules.
void InputSystem::EndPress() {
  if (pressed_ != nullptr) pressed_->pressed_ = false;
  pressed_ = nullptr;
  pressedObject_ = nullptr;
  dragHandler_ = nullptr;
  dragObject_ = nullptr;
  dragging_ = false;
}

void InputSystem::Down(Vec2 p) {
  // Must come before position_ is overwritten, as the old drag ends at the last known point.
  if (held_ && dragging_ && dragHandler_ != nullptr) dragHandler_->OnEndDrag(position_);
  // A second down without an up: the first press ends without a click.
  position_ = p;
  downPoint_ = p;
  down_ = true;
  KeyboardFocus::HideRing();
  held_ = true;
  EndPress();

  if (GameObject* hit = RaycastUI(p)) {
    lastHit_ = hit;
    lastHitUi_ = true;
    Button* button = Nearest<Button>(hit);
    // Climbs one object at a time instead of letting Nearest do it, because dragObject_ must name
    // the handler's owner for OnObjectDestroyed to compare.
    for (GameObject* o = hit; o != nullptr && dragHandler_ == nullptr; o = ParentObject(*o)) {
      if ((dragHandler_ = Nearest<DragHandler>(o, false)) != nullptr) dragObject_ = o;
    }
    // A button that is not interactable still takes the tap: no button further up is tried, and
    // the selection is cleared.
    if (button != nullptr && button->IsInteractable()) {
      pressed_ = button;
      pressedObject_ = &button->gameObject();
      button->pressed_ = true;
      selected_ = pressedObject_;
    } else {
      selected_ = nullptr;
    }
    // Any interface hit stops here, even without a button or drag handler, so the world behind it
    // gets nothing.
    return;
  }

  selected_ = nullptr;
  lastHit_ = nullptr;
  lastHitUi_ = false;
  const Camera* camera = Camera::main();
  if (camera == nullptr) return;
  const Vec3 world = camera->ScreenToWorld(p);
  if (Collider2D* collider = Physics2D().Pick({world.x, world.y})) {
    // Set before the handlers run, so that if one destroys the object, OnObjectDestroyed can clear
    // it again.
    lastHit_ = &collider->gameObject();
    SendMouseDown(collider->gameObject());
  }
}

void InputSystem::Move(Vec2 p) {
  position_ = p;
  if (!held_ || dragHandler_ == nullptr) return;
  if (!dragging_) {
    // At the default 20, a move by (12, 16) is exactly 20 away and remains a press; (12, 17) is
    // about 20.8 and starts a drag.
    if (Distance(p, downPoint_) <= dragThreshold) return;
    dragging_ = true;
    if (pressed_ != nullptr) pressed_->pressed_ = false;
    pressed_ = nullptr;
    pressedObject_ = nullptr;
    dragHandler_->OnBeginDrag(downPoint_);
    // OnBeginDrag may destroy the handler's object, in which case OnObjectDestroyed has cleared
    // this pointer.
    if (dragHandler_ == nullptr) return;
  }
  // The move that starts a drag is also delivered as its first OnDrag.
  dragHandler_->OnDrag(p);
}

void InputSystem::Up(Vec2 p) {
  position_ = p;
  up_ = true;
  const bool wasHeld = held_;
  held_ = false;
  // An up without a down still updates the position and up_, but has nothing to finish.
  if (!wasHeld) return;
  if (dragging_ && dragHandler_ != nullptr) {
    DragHandler* handler = dragHandler_;
    // State is cleared before the callback, which may then destroy objects or start new input
    // without meeting the old drag.
    EndPress();
    handler->OnEndDrag(p);
    return;
  }
  Button* button = pressed_;
  GameObject* buttonObject = pressedObject_;
  EndPress();
  // The button may have been disabled since the down; one destroyed meanwhile has already left
  // pressed_ null.
  if (button == nullptr || buttonObject->IsDestroyed() || !button->isActiveAndEnabled() || !button->IsInteractable()) return;
  // A hit on a child, such as a label, counts as inside, while an element now covering the button
  // prevents the click.
  if (!IsSelfOrBelow(RaycastUI(p), *buttonObject)) return;  // released outside
  button->onClick.Invoke();
}

void InputSystem::OnObjectDestroyed(GameObject& object) {
  if (pressedObject_ == &object) {
    pressed_ = nullptr;
    pressedObject_ = nullptr;
  }
  // Compares the owner object, since the handler itself is a component; with it gone, later moves
  // do nothing and no OnEndDrag is sent.
  if (dragObject_ == &object) {
    dragHandler_ = nullptr;
    dragObject_ = nullptr;
    dragging_ = false;
  }
  if (lastHit_ == &object) lastHit_ = nullptr;
  if (selected_ == &object) selected_ = nullptr;
}

}  // namespace platform
