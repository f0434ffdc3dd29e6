#pragma once
// Interface elements as components over the Transform.
//
// Canvas coordinates: a reference canvas of 1080 x 1920 units, origin at the canvas centre,
// y up. A root Canvas object stays at the origin with unit scale, so the world position of
// an element is its canvas position. Draw order: root canvases by sortingOrder (ties by
// hierarchy order), then depth-first in sibling order within a canvas; later draws on top,
// and taps go to the topmost element (input.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace platform {

// A list of listeners, as on a button's click.
class Event {
 public:
  // Returns an id for RemoveListener.
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners();
  // Calls the listeners in the order added; a listener may add or remove listeners (the
  // change applies from the next Invoke).
  void Invoke();
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

 private:
  struct Listener {
    int id;
    std::function<void()> fn;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

// The root of an interface tree. Only root canvases (no Canvas above) order the drawing.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
};

struct Rect {
  float x = 0, y = 0;  // bottom-left corner
  float width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
};

// Size and pivot of an element; its position is the Transform's.
class RectTransform : public Component {
 public:
  Vec2 size{100, 100};     // canvas units before the object's scale
  Vec2 pivot{0.5f, 0.5f};  // the point of the rectangle at the position (0,0 = bottom-left)

  // The rectangle in canvas coordinates (position and world scale; rotation is ignored).
  Rect WorldRect() const;
  bool Contains(Vec2 canvasPoint) const { return WorldRect().Contains(canvasPoint); }
};

enum class TextAlignment { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  float fontSize = 40;
  Color color{1, 1, 1, 1};
  TextAlignment alignment = TextAlignment::Center;
  bool bold = false;
  // Texts let taps through unless told otherwise.
  bool raycastTarget = false;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
 public:
  std::string sprite;  // picture path (resources.h); empty draws a plain rectangle
  Color color{1, 1, 1, 1};
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;  // from the left / bottom / top clockwise
  float fillAmount = 1;                            // 0..1, used when type is Filled
  bool preserveAspect = false;
  bool raycastTarget = true;
  // > 0: the picture looks the same turned by 360 / turnSymmetry degrees about its centre (rays),
  // so a renderer may draw it turned to the nearest of a few fixed angles over that period.
  int turnSymmetry = 0;

  void SetFillAmount(float amount);  // clamped to [0, 1]
};

// A tappable element. The click fires when the pointer goes up inside the button it went down
// on, and no drag took over in between.
class Button : public Component {
 public:
  bool interactable = true;
  Event onClick;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Own flag and every CanvasGroup above.
  bool IsInteractable() const;
  // The pointer is down on it.
  bool isPressed() const { return pressed_; }
  // The tint a renderer multiplies into the button's image.
  Color CurrentTint() const;

  void OnDisable() override { pressed_ = false; }

 private:
  friend class InputSystem;
  bool pressed_ = false;
};

// Opacity and tap handling of a subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;    // false: buttons below do not click (taps are still caught)
  bool blocksRaycasts = true;  // false: taps pass through everything below
};

// Product of the CanvasGroup alphas from the object up to the root.
float EffectiveAlpha(const GameObject& object);
// Every CanvasGroup from the object up is interactable / blocks raycasts.
bool GroupsInteractable(const GameObject& object);
bool GroupsBlockRaycasts(const GameObject& object);

// Clips the drawing and the taps of its children to its RectTransform.
class RectMask2D : public Component {};

// Receives the drags of a pointer that went down on it or below it (input.h).
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(Vec2 canvasPoint) = 0;
  virtual void OnDrag(Vec2 canvasPoint) = 0;
  virtual void OnEndDrag(Vec2 canvasPoint) = 0;
};

// A scroll view: `content` (a child with a RectTransform) moves inside this element's rect.
// Normalised position: x 0 = left edge shown, y 1 = top edge shown. Movement is clamped to the
// content; after a drag it glides on and slows down (real time).
class ScrollRect : public Component, public DragHandler {
 public:
  RectTransform* content = nullptr;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the velocity kept after one second
  Vec2 velocity;                    // canvas units per second

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);
  void StopMovement() { velocity = {}; }
  bool dragging() const { return dragging_; }

  void OnBeginDrag(Vec2 canvasPoint) override;
  void OnDrag(Vec2 canvasPoint) override;
  void OnEndDrag(Vec2 canvasPoint) override;
  void Update() override;

 private:
  Rect ViewRect() const;
  // Moves the content by a canvas offset, kept inside its bounds; returns the offset applied.
  Vec2 MoveContent(Vec2 delta);
  bool dragging_ = false;
  Vec2 lastPointer_;
  Vec2 frameDelta_;  // content movement by drags in this frame
};

Tween DOVerticalNormalizedPos(ScrollRect& scroll, float to, float duration);
Tween DOHorizontalNormalizedPos(ScrollRect& scroll, float to, float duration);

// A horizontally snapping strip of pages: page i shows when `content` sits at local x =
// originX - i x pageWidth. A drag moves the strip; on release it snaps to the nearest page, or
// to the neighbour in the flick's direction when released fast enough.
class PageScroller : public Component, public DragHandler {
 public:
  Transform* content = nullptr;
  float pageWidth = 1080;
  float originX = 0;
  int pageCount = 0;  // 0: the number of children of content
  float snapDuration = 0.25f;
  Ease snapEase = Ease::OutQuad;
  float flickSpeed = 800;  // canvas units per second
  std::function<void(int page)> onPageChanged;

  int PageCount() const;
  // The page shown, or the one being snapped to.
  int currentPage() const;
  // Moves to page `page` (clamped); at once when animate is false.
  void SnapTo(int page, bool animate = true);

  void OnBeginDrag(Vec2 canvasPoint) override;
  void OnDrag(Vec2 canvasPoint) override;
  void OnEndDrag(Vec2 canvasPoint) override;

 private:
  int NearestPage(float x) const;
  void Snap(int before, int page, bool animate);
  Tween snap_;
  int target_ = 0;
  float dragStartX_ = 0;
  float pointerStartX_ = 0;
  float lastPointerX_ = 0;
  double lastPointerTime_ = 0;
  float velocityX_ = 0;
};

// A horizontal slider from 0 to 1: a drag moves the value by the pointer's travel over the
// slider's width, and the fill image (Filled, horizontal) and the handle follow the value. The
// pictures are ordinary Images, so every front end draws them.
class Slider : public Component, public DragHandler {
 public:
  bool interactable = true;
  Image* fillRect = nullptr;        // fill amount = value
  Transform* handleRect = nullptr;  // moved along the slider's width
  Event onValueChanged;             // after every change of value

  float value() const { return value_; }
  // Clamped to [0, 1]; listeners run when the value changed.
  void SetValue(float value);
  // Without running the listeners.
  void SetValueWithoutNotify(float value);

  void Awake() override { Refresh(); }
  void OnBeginDrag(Vec2 canvasPoint) override;
  void OnDrag(Vec2 canvasPoint) override;
  void OnEndDrag(Vec2 canvasPoint) override;

 private:
  void Refresh();
  float value_ = 0;
  float dragStartValue_ = 0;
  float dragStartX_ = 0;
};

// Authored animations, as a state machine the app dresses with tween-based behaviour:
// listeners run when a trigger is set, a bool changes, or a state is entered. Enabling the
// animator (the object coming to life or being shown again) enters `defaultState` and clears
// the triggers, as a restarted animation would.
class Animator : public Component {
 public:
  std::string defaultState;

  // Sets a trigger. With a listener for it and the animator running, the listeners run at once
  // and consume it; otherwise it stays set until consumed or reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Enters a state (its listeners run); works while disabled too, as a direct jump.
  void Play(std::string_view state);
  const std::string& currentState() const { return state_; }

  void OnTrigger(std::string name, std::function<void()> listener);
  void OnBool(std::string name, std::function<void(bool)> listener);
  void OnState(std::string name, std::function<void()> listener);
  // Runs when the animator is switched off (to stop what the listeners started).
  void OnStop(std::function<void()> listener);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Named {
    std::string name;
    std::function<void()> fn;
  };
  struct NamedBool {
    std::string name;
    std::function<void(bool)> fn;
  };
  void RunState(std::string_view state);
  bool Deliver(std::string_view trigger);
  std::vector<std::string> triggers_;
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<Named> triggerListeners_;
  std::vector<NamedBool> boolListeners_;
  std::vector<Named> stateListeners_;
  std::vector<std::function<void()>> stopListeners_;
  std::string state_;
};

// The currently selected interface element (the button last pressed; nullptr after a tap on
// nothing selectable). Cleared when that object is destroyed.
class EventSystem {
 public:
  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* object);
};

// Keyboard focus: the button Return and Space press, drawn with a ring by the front end. A button
// can take the focus when it is enabled, interactable and shown, and a tap at its centre would
// reach it (no panel covers it), so every panel's buttons take part without any wiring. Tab and
// the arrows move the focus (input.h); the first move focuses the first button in reading order.
class KeyboardFocus {
 public:
  enum class Direction { Next, Previous, Up, Down, Left, Right };
  // The buttons that can take the focus, in reading order (top to bottom, then left to right).
  static std::vector<Button*> Focusable();
  // The focused button; nullptr when none, or when it can no longer take the focus.
  static Button* Current();
  static void Set(Button* button);
  // Moves the focus and shows the ring; returns the newly focused button (nullptr when none).
  static Button* Move(Direction direction);
  // Clicks the focused button; false when there is none.
  static bool Press();
  // Whether the ring shows: after a focus key, until the pointer goes down.
  static bool RingShown();
  static void HideRing();
};

// Tween shortcuts on interface values.
Tween DOFade(CanvasGroup& group, float to, float duration);
Tween DOFade(Image& image, float to, float duration);
Tween DOFade(Text& text, float to, float duration);
Tween DOColor(Image& image, Color to, float duration);
Tween DOFillAmount(Image& image, float to, float duration);

// The topmost element under a canvas point that takes taps (an Image or Text with
// raycastTarget, on an active object, not under a CanvasGroup that lets taps through, inside
// every RectMask2D above it). nullptr when none.
GameObject* RaycastUI(Vec2 canvasPoint);
// Root canvases in draw order (bottom first).
std::vector<Canvas*> RootCanvases();

}  // namespace platform
