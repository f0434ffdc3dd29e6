#pragma once
// Pointer and key input. The app queues events (screen points in canvas units: origin at the
// screen centre, y up); the input system handles them at the start of the next frame, in order.
//
// Pointer down at a point:
// - Interface first (ui.h: RaycastUI, topmost element). When an element is hit the tap
//   belongs to the interface: the nearest enabled Button at or above the element is pressed
//   if it is interactable (and becomes the selected element), and the nearest DragHandler
//   (ScrollRect, PageScroller) at or above it is remembered for a drag.
// - Otherwise the world through Camera::main(): the collider picked at that point (physics2d.h)
//   gets OnMouseDown on every enabled component of its object.
// Pointer move: once the pointer is more than dragThreshold from where it went down, the drag
// handler gets OnBeginDrag (at the down point), then OnDrag for every move, and the pending
// button press is cancelled.
// Pointer up: a drag ends (OnEndDrag); otherwise a pressed button clicks (onClick) when the
// pointer is still inside it and it is still interactable.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace platform {

class Button;
class DragHandler;

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,  // also the phone's back button
  Space = 32,
  Alpha0 = '0',
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 'a',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  UpArrow = 273,
  DownArrow,
  RightArrow,
  LeftArrow,
};

class InputSystem : public FrameSystem {
 public:
  InputSystem();

  void OnFrame(const TimeSnapshot& time) override;
  void OnObjectDestroyed(GameObject& object) override;
  bool HasPendingWork() const override { return !queue_.empty(); }

  // Queued by the app; handled at the start of the next frame.
  void QueuePointerDown(Vec2 screen);
  void QueuePointerMove(Vec2 screen);
  void QueuePointerUp(Vec2 screen);
  void QueueKeyDown(KeyCode key);

  // Injection for the headless runner and tests: a pointer down and up at a point, handled in
  // the next frame like any tap.
  void TapAt(Vec2 screen);
  // The same at the object's centre: its RectTransform's centre for an interface element,
  // else its collider's (or its position) through Camera::main(). False, with a log line, when
  // the object has no place on screen (no camera for a world object).
  bool TapObject(GameObject& object);
  // Where TapObject would tap; false when it has no place on screen.
  bool ScreenPointOf(const GameObject& object, Vec2& screen) const;

  // This frame's state (button 0 is the primary pointer; other buttons never report).
  bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
  bool GetMouseButton(int button) const { return button == 0 && (held_ || down_); }
  bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
  Vec2 mousePosition() const { return position_; }
  bool GetKeyDown(KeyCode key) const;

  // The object the last pointer down landed on: the interface element hit or the collider's
  // object; nullptr when it hit nothing (or that object is gone).
  GameObject* lastHit() const { return lastHit_; }
  bool lastHitWasInterface() const { return lastHitUi_; }

  GameObject* selected() const { return selected_; }
  void SetSelected(GameObject* object) { selected_ = object; }

  // Canvas units the pointer may travel before a press turns into a drag.
  float dragThreshold = 20;

 private:
  enum class Kind : uint8_t { Down, Move, Up, Key };
  struct QueuedEvent {
    Kind kind;
    Vec2 point;
    KeyCode key;
  };
  void Down(Vec2 p);
  void Move(Vec2 p);
  void Up(Vec2 p);
  void EndPress();
  // Tab and the arrows move the keyboard focus, Return and Space press it (ui.h).
  void FocusKey(KeyCode key);

  std::vector<QueuedEvent> queue_;
  std::vector<QueuedEvent> handling_;
  std::vector<KeyCode> keys_;
  bool down_ = false, up_ = false, held_ = false;
  Vec2 position_;
  Vec2 downPoint_;
  Button* pressed_ = nullptr;
  GameObject* pressedObject_ = nullptr;
  DragHandler* dragHandler_ = nullptr;
  GameObject* dragObject_ = nullptr;
  bool dragging_ = false;
  GameObject* lastHit_ = nullptr;
  bool lastHitUi_ = false;
  GameObject* selected_ = nullptr;
};

// The input system of the current engine, registered on first use.
InputSystem& Input();

bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
Vec2 MousePosition();
bool GetKeyDown(KeyCode key);

}  // namespace platform
