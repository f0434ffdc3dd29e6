#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/device.h"
#include "platform/input.h"

namespace platform {
namespace {

const Transform* Parent(const GameObject& o) { return o.transform().parent(); }

// Treats a disabled component like an absent one, so callers need a single null test. It looks at
// the component's own flag; whether the object is active is left to the caller.
template <class T>
T* EnabledComponent(const GameObject& o) {
  T* c = o.GetComponent<T>();
  return c != nullptr && c->enabled() ? c : nullptr;
}

bool TakesTaps(const GameObject& o) {
  if (const Image* image = EnabledComponent<Image>(o); image != nullptr && image->raycastTarget) return true;
  if (const Text* text = EnabledComponent<Text>(o); text != nullptr && text->raycastTarget) return true;
  return false;
}

// Depth-first search in reverse draw order, so the first hit is the topmost one. Looking at
// activeSelf is enough because the walk starts at a canvas that is active in the hierarchy and
// stops at each inactive object on the way down.
GameObject* HitTree(GameObject& o, Vec2 p) {
  if (!o.activeSelf() || o.IsDestroyed()) return nullptr;
  // Cuts off the whole subtree, this object included. The group's interactable flag is not
  // consulted here, so a tap on a non-interactable group is still caught and does not fall through
  // to what lies behind it.
  if (const CanvasGroup* g = EnabledComponent<CanvasGroup>(o); g != nullptr && !g->blocksRaycasts) return nullptr;
  const RectTransform* rect = o.GetComponent<RectTransform>();
  // A mask hides everything below it from points outside its rectangle. Without a RectTransform
  // there is nothing to clip against, and the mask has no effect.
  if (EnabledComponent<RectMask2D>(o) != nullptr && rect != nullptr && !rect->Contains(p)) return nullptr;
  const auto& children = o.transform().children();
  // Later siblings are drawn on top, so they are asked first, and children come before their
  // parent for the same reason. Children are not limited to the parent's own rectangle unless a
  // mask says so. The decrement inside the condition lets the unsigned index stop at 0 without
  // wrapping.
  for (size_t i = children.size(); i-- > 0;) {
    if (GameObject* hit = HitTree(children[i]->gameObject(), p)) return hit;
  }
  if (rect != nullptr && TakesTaps(o) && rect->Contains(p)) return &o;
  return nullptr;
}

}  // namespace

// ---- Event ----

int Event::AddListener(std::function<void()> listener) {
  // The id is used up even when the listener is empty and nothing is stored; removing such an id
  // later simply finds no match.
  const int id = nextId_++;
  if (listener) listeners_.push_back({id, std::move(listener)});
  return id;
}

void Event::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                   listeners_.end());
}

void Event::RemoveAllListeners() { listeners_.clear(); }

void Event::Invoke() {
  // A copy: listeners may change the list while they run.
  const std::vector<Listener> snapshot = listeners_;
  for (const Listener& l : snapshot) l.fn();
}

// ---- elements ----

Rect RectTransform::WorldRect() const {
  // The absolute scale keeps width and height positive for mirrored objects, which Contains relies
  // on. Example: size 200, scale -0.5, pivot 0.5 at x = 300 gives w = 100 and a left edge of 300 -
  // 0.5 * 100 = 250.
  const Vec3 pos = transform().position();
  const Vec3 scale = transform().lossyScale();
  const float w = size.x * std::fabs(scale.x);
  const float h = size.y * std::fabs(scale.y);
  return {pos.x - pivot.x * w, pos.y - pivot.y * h, w, h};
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

bool Button::IsInteractable() const { return interactable && GroupsInteractable(gameObject()); }

Color Button::CurrentTint() const {
  // Disabled wins over pressed, so a button switched off while held down shows the disabled tint
  // at once.
  if (!IsInteractable()) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

// Starts at the object itself and multiplies upwards: a group at 0.5 inside another at 0.5 yields
// 0.25. Disabled groups are skipped and leave the product unchanged.
float EffectiveAlpha(const GameObject& object) {
  float alpha = 1;
  for (const GameObject* o = &object; o != nullptr; o = Parent(*o) ? &Parent(*o)->gameObject() : nullptr) {
    if (const CanvasGroup* g = EnabledComponent<CanvasGroup>(*o)) alpha *= g->alpha;
  }
  return alpha;
}

// One enabled group with the flag off, anywhere on the way up, decides the answer; an inner group
// cannot switch its subtree back on.
bool GroupsInteractable(const GameObject& object) {
  for (const GameObject* o = &object; o != nullptr; o = Parent(*o) ? &Parent(*o)->gameObject() : nullptr) {
    if (const CanvasGroup* g = EnabledComponent<CanvasGroup>(*o); g != nullptr && !g->interactable) return false;
  }
  return true;
}

bool GroupsBlockRaycasts(const GameObject& object) {
  for (const GameObject* o = &object; o != nullptr; o = Parent(*o) ? &Parent(*o)->gameObject() : nullptr) {
    if (const CanvasGroup* g = EnabledComponent<CanvasGroup>(*o); g != nullptr && !g->blocksRaycasts) return false;
  }
  return true;
}

// ---- ScrollRect ----

Rect ScrollRect::ViewRect() const {
  const RectTransform* own = gameObject().GetComponent<RectTransform>();
  return own != nullptr ? own->WorldRect() : Rect{};
}

// hx and hy are the distances the content can travel. With a view 1000 high and content 3000 high,
// hy is 2000: content bottom level with the view's bottom gives 0, content bottom 2000 below it
// gives 1. An axis on which the content fits has no travel and reports its resting value, 0 for x
// and 1 for y, which also avoids dividing by zero.
Vec2 ScrollRect::normalizedPosition() const {
  if (content == nullptr) return {0, 1};
  const Rect c = content->WorldRect();
  const Rect v = ViewRect();
  const float hx = c.width - v.width;
  const float hy = c.height - v.height;
  return {hx > 0 ? (v.x - c.x) / hx : 0.0f, hy > 0 ? (v.y - c.y) / hy : 1.0f};
}

namespace {

// Moves `content` by a canvas-space offset.
void Shift(RectTransform& content, Vec2 delta) {
  Transform& t = content.transform();
  Vec3 parentScale{1, 1, 1};
  if (t.parent() != nullptr) parentScale = t.parent()->lossyScale();
  if (parentScale.x != 0) t.localPosition.x += delta.x / parentScale.x;
  if (parentScale.y != 0) t.localPosition.y += delta.y / parentScale.y;
}

}  // namespace

// The inverse of normalizedPosition: solves for the content corner that gives n and moves by the
// difference from the present corner. An axis without travel is left out.
void ScrollRect::SetNormalizedPosition(Vec2 n) {
  if (content == nullptr) return;
  const Rect c = content->WorldRect();
  const Rect v = ViewRect();
  const float hx = c.width - v.width;
  const float hy = c.height - v.height;
  Vec2 delta;
  if (hx > 0) delta.x = (v.x - n.x * hx) - c.x;
  if (hy > 0) delta.y = (v.y - n.y * hy) - c.y;
  Shift(*content, delta);
}

// The other axis is read back and passed through, so setting one leaves the other where it is.
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

// The content's lower corner may lie between v - travel and v, so the view never shows past an
// edge. Example: view bottom 0, travel 2000, content bottom -1950, delta -100: the clamp stops at
// -2000 and the applied offset is -50. Callers compare the result with what they asked for to
// detect an edge.
Vec2 ScrollRect::MoveContent(Vec2 delta) {
  if (content == nullptr) return {};
  const Rect c = content->WorldRect();
  const Rect v = ViewRect();
  Vec2 applied;
  if (horizontal) {
    const float hx = std::max(0.0f, c.width - v.width);
    const float x = std::clamp(c.x + delta.x, v.x - hx, v.x);
    applied.x = hx > 0 ? x - c.x : 0.0f;
  }
  if (vertical) {
    const float hy = std::max(0.0f, c.height - v.height);
    const float y = std::clamp(c.y + delta.y, v.y - hy, v.y);
    applied.y = hy > 0 ? y - c.y : 0.0f;
  }
  Shift(*content, applied);
  return applied;
}

void ScrollRect::OnBeginDrag(Vec2 canvasPoint) {
  dragging_ = true;
  velocity = {};
  frameDelta_ = {};
  lastPointer_ = canvasPoint;
}

void ScrollRect::OnDrag(Vec2 canvasPoint) {
  if (!dragging_) return;
  // Works in steps from the last pointer position, so travel lost at an edge is forgotten and the
  // content follows as soon as the pointer turns back.
  const Vec2 moved = MoveContent(canvasPoint - lastPointer_);
  frameDelta_ = frameDelta_ + moved;
  lastPointer_ = canvasPoint;
}

void ScrollRect::OnEndDrag(Vec2 canvasPoint) {
  // The final movement has to be applied before the flag is cleared, since OnDrag ignores calls
  // outside a drag.
  OnDrag(canvasPoint);
  dragging_ = false;
}

void ScrollRect::Update() {
  const float dt = Time().unscaledDeltaTime;
  if (!(dt > 0)) return;
  // The frameDelta_ test covers a release in the same frame as a movement: dragging_ is already
  // false, but that last travel must still count towards the velocity. While the pointer is held
  // still the travel is zero, so the velocity sinks towards zero and a late release barely glides.
  if (dragging_ || frameDelta_.x != 0 || frameDelta_.y != 0) {
    // Velocity follows the drag, smoothed as the pointer moves.
    const Vec2 now = frameDelta_ * (1.0f / dt);
    // The share of the new speed taken in per frame: 0.2 at 20 ms, and all of it from 100 ms up.
    const float k = std::min(1.0f, dt * 10.0f);
    velocity = velocity + (now - velocity) * k;
    frameDelta_ = {};
    if (dragging_) return;
  }
  if (!inertia) {
    velocity = {};
    return;
  }
  if (velocity.x == 0 && velocity.y == 0) return;
  // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135 per second,
  // half a second keeps about 0.37 of the velocity however many frames it took.
  const float keep = std::pow(decelerationRate, dt);
  velocity = velocity * keep;
  // Exponential decay would never reach zero, so speeds under 1 unit per second are cut off.
  if (std::fabs(velocity.x) < 1) velocity.x = 0;
  if (std::fabs(velocity.y) < 1) velocity.y = 0;
  const Vec2 wanted = velocity * dt;
  const Vec2 applied = MoveContent(wanted);
  if (std::fabs(applied.x - wanted.x) > 1e-3f) velocity.x = 0;  // reached an edge
  if (std::fabs(applied.y - wanted.y) > 1e-3f) velocity.y = 0;
}

Tween DOVerticalNormalizedPos(ScrollRect& scroll, float to, float duration) {
  ScrollRect* s = &scroll;
  return DOFloat(
      &scroll.gameObject(), [s] { return s->verticalNormalizedPosition(); },
      [s](float v) { s->SetVerticalNormalizedPosition(v); }, to, duration);
}

Tween DOHorizontalNormalizedPos(ScrollRect& scroll, float to, float duration) {
  ScrollRect* s = &scroll;
  return DOFloat(
      &scroll.gameObject(), [s] { return s->horizontalNormalizedPosition(); },
      [s](float v) { s->SetHorizontalNormalizedPosition(v); }, to, duration);
}

// ---- PageScroller ----

int PageScroller::PageCount() const {
  const int n = pageCount > 0 ? pageCount : (content != nullptr ? content->childCount() : 0);
  return std::max(1, n);
}

// Content moves left as the page number grows, hence originX - x. With originX 0 and pages 1080
// wide, x = -1500 gives 1.39, so page 1. The width test avoids a division by zero, and the clamp
// keeps positions beyond either end on a real page.
int PageScroller::NearestPage(float x) const {
  if (!(pageWidth > 0)) return 0;
  const int page = static_cast<int>(std::lround((originX - x) / pageWidth));
  return std::clamp(page, 0, PageCount() - 1);
}

int PageScroller::currentPage() const {
  // During a snap the strip is still between pages, so the target is reported. Quick repeated
  // calls of SnapTo(currentPage() + 1) therefore advance one page each.
  if (snap_.IsActive()) return target_;
  return content != nullptr ? NearestPage(content->localPosition.x) : 0;
}

void PageScroller::SnapTo(int page, bool animate) { Snap(currentPage(), page, animate); }

// The caller supplies the page to compare with, because after a drag the strip may already sit
// nearest to its destination and the change would go unnoticed. SnapTo reads currentPage() before
// target_ is overwritten here. The callback runs last, and not at all when the strip returns to
// the page it came from.
void PageScroller::Snap(int before, int page, bool animate) {
  if (content == nullptr) return;
  page = std::clamp(page, 0, PageCount() - 1);
  target_ = page;
  snap_.Kill();
  const float x = originX - static_cast<float>(page) * pageWidth;
  if (animate && snapDuration > 0) {
    snap_ = DOLocalMoveX(*content, x, snapDuration).SetEase(snapEase).SetUpdate(true);
  } else {
    content->localPosition.x = x;
  }
  if (page != before && onPageChanged) onPageChanged(page);
}

void PageScroller::OnBeginDrag(Vec2 canvasPoint) {
  if (content == nullptr) return;
  // A snap still running would keep writing localPosition.x against the pointer. The strip is
  // picked up wherever it was at that moment.
  snap_.Kill();
  dragStartX_ = content->localPosition.x;
  pointerStartX_ = canvasPoint.x;
  lastPointerX_ = canvasPoint.x;
  lastPointerTime_ = Time().realtimeSinceStartup;
  velocityX_ = 0;
}

void PageScroller::OnDrag(Vec2 canvasPoint) {
  if (content == nullptr) return;
  const float first = originX;
  const float last = originX - static_cast<float>(PageCount() - 1) * pageWidth;
  // Placed from the drag's start plus the total travel, unlike ScrollRect's steps: after pulling
  // 200 units past the last page, the pointer must come back those 200 before the strip moves.
  content->localPosition.x = std::clamp(dragStartX_ + (canvasPoint.x - pointerStartX_), last, first);
  const double now = Time().realtimeSinceStartup;
  if (now > lastPointerTime_) {  // several moves in one frame count as one
    velocityX_ = static_cast<float>((canvasPoint.x - lastPointerX_) / (now - lastPointerTime_));
    lastPointerX_ = canvasPoint.x;
    lastPointerTime_ = now;
  }
}

void PageScroller::OnEndDrag(Vec2 canvasPoint) {
  if (content == nullptr) return;
  // Skipped when the pointer has not moved since the last sample; a second sample at the same x in
  // a later frame would measure zero speed and erase the flick.
  if (canvasPoint.x != lastPointerX_) OnDrag(canvasPoint);
  // A pointer held still before the release throws nothing.
  if (Time().realtimeSinceStartup - lastPointerTime_ > 0.1) velocityX_ = 0;
  const int start = NearestPage(dragStartX_);
  int page = NearestPage(content->localPosition.x);
  // A flick counts just when the drag itself did not reach another page, so one gesture does not
  // add an extra page. Moving left (negative velocity) leads to the next page: -900 from page 2 at
  // a flickSpeed of 800 gives 3. Snap clamps the result at both ends.
  if (page == start && std::fabs(velocityX_) >= flickSpeed) page = start + (velocityX_ < 0 ? 1 : -1);
  Snap(start, page, true);
}

// ---- Animator ----

void Animator::SetTrigger(std::string_view name) {
  if (isActiveAndEnabled() && Deliver(name)) return;
  if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// A name not seen before counts as a change even for false, although GetBool already answered
// false for it. While the animator is off the value is stored silently, and enabling it later does
// not replay the change to the listeners.
void Animator::SetBool(std::string_view name, bool value) {
  auto it = std::find_if(bools_.begin(), bools_.end(), [&](const auto& b) { return b.first == name; });
  if (it != bools_.end() && it->second == value) return;
  if (it == bools_.end()) {
    bools_.emplace_back(std::string(name), value);
  } else {
    it->second = value;
  }
  if (!isActiveAndEnabled()) return;
  std::vector<std::function<void(bool)>> due;
  for (const NamedBool& l : boolListeners_) {
    if (l.name == name) due.push_back(l.fn);
  }
  for (const auto& fn : due) fn(value);
}

bool Animator::GetBool(std::string_view name) const {
  auto it = std::find_if(bools_.begin(), bools_.end(), [&](const auto& b) { return b.first == name; });
  return it != bools_.end() && it->second;
}

void Animator::Play(std::string_view state) {
  // Stored before the listeners run, so they see the new state in currentState(). A listener may
  // call Play itself; the remaining listeners of the outer state still run afterwards.
  state_ = std::string(state);
  RunState(state);
}

void Animator::OnTrigger(std::string name, std::function<void()> listener) {
  if (listener) triggerListeners_.push_back({std::move(name), std::move(listener)});
}

void Animator::OnBool(std::string name, std::function<void(bool)> listener) {
  if (listener) boolListeners_.push_back({std::move(name), std::move(listener)});
}

void Animator::OnState(std::string name, std::function<void()> listener) {
  if (listener) stateListeners_.push_back({std::move(name), std::move(listener)});
}

void Animator::OnStop(std::function<void()> listener) {
  if (listener) stopListeners_.push_back(std::move(listener));
}

// Restarts the triggers and the state but leaves the bools as they were. Triggers set while the
// animator was off are dropped here. With no default state, the previous state name stays and no
// listener runs.
void Animator::OnEnable() {
  triggers_.clear();
  if (!defaultState.empty()) Play(defaultState);
}

void Animator::OnDisable() {
  const std::vector<std::function<void()>> due = stopListeners_;
  for (const auto& fn : due) fn();
}

void Animator::RunState(std::string_view state) {
  // Matching functions are copied out first, so a listener can register further ones without
  // disturbing this loop. Deliver and SetBool do the same.
  std::vector<std::function<void()>> due;
  for (const Named& l : stateListeners_) {
    if (l.name == state) due.push_back(l.fn);
  }
  for (const auto& fn : due) fn();
}

bool Animator::Deliver(std::string_view trigger) {
  std::vector<std::function<void()>> due;
  for (const Named& l : triggerListeners_) {
    if (l.name == trigger) due.push_back(l.fn);
  }
  if (due.empty()) return false;
  // Consumed before the listeners run, so a copy left pending from an earlier call is gone too and
  // IsTriggerSet answers false inside them.
  ResetTrigger(trigger);
  for (const auto& fn : due) fn();
  return true;
}

// ---- selection ----

GameObject* EventSystem::currentSelectedGameObject() {
  if (!Engine::HasCurrent()) return nullptr;
  const InputSystem* input = Engine::Current().GetSystem<InputSystem>();
  return input != nullptr ? input->selected() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) { Input().SetSelected(object); }

// ---- tween shortcuts ----

Tween DOFade(CanvasGroup& group, float to, float duration) {
  CanvasGroup* g = &group;
  return DOFloat(
      &group.gameObject(), [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, to, duration);
}

Tween DOFade(Image& image, float to, float duration) {
  Image* i = &image;
  return DOFloat(
      &image.gameObject(), [i] { return i->color.a; }, [i](float v) { i->color.a = v; }, to, duration);
}

Tween DOFade(Text& text, float to, float duration) {
  Text* t = &text;
  return DOFloat(
      &text.gameObject(), [t] { return t->color.a; }, [t](float v) { t->color.a = v; }, to, duration);
}

Tween DOColor(Image& image, Color to, float duration) {
  Image* i = &image;
  return DOColor(
      &image.gameObject(), [i] { return i->color; }, [i](Color c) { i->color = c; }, to, duration);
}

Tween DOFillAmount(Image& image, float to, float duration) {
  Image* i = &image;
  return DOFloat(
      &image.gameObject(), [i] { return i->fillAmount; }, [i](float v) { i->SetFillAmount(v); }, to, duration);
}

// ---- hit testing ----

std::vector<Canvas*> RootCanvases() {
  std::vector<Canvas*> roots;
  if (!Engine::HasCurrent()) return roots;
  Engine::Current().ForEachObject(
      [&roots](GameObject& o) {
        Canvas* c = EnabledComponent<Canvas>(o);
        if (c == nullptr || !o.activeInHierarchy()) return;
        for (const Transform* p = o.transform().parent(); p != nullptr; p = p->parent()) {
          if (p->gameObject().GetComponent<Canvas>() != nullptr) return;
        }
        roots.push_back(c);
      },
      false);
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

GameObject* RaycastUI(Vec2 canvasPoint) {
  const std::vector<Canvas*> roots = RootCanvases();
  for (size_t i = roots.size(); i-- > 0;) {
    if (GameObject* hit = HitTree(roots[i]->gameObject(), canvasPoint)) return hit;
  }
  return nullptr;
}

namespace {

// Holds an object id and not a pointer, so a destroyed button is merely not found by the next
// lookup. 0 means no focus.
uint64_t focusedId = 0;
bool ringShown = false;

// Whether a tap at the button's centre would reach it: the centre on screen (a page of the menu
// strip beside the one shown is not), and the topmost element there the button or inside it.
bool Reachable(const Button& button) {
  const auto* rt = button.gameObject().GetComponent<RectTransform>();
  if (rt == nullptr) return false;
  const Vec2 centre = rt->WorldRect().center();
  const Vec2 screen = ScreenSize();
  if (std::abs(centre.x) > screen.x * 0.5f || std::abs(centre.y) > screen.y * 0.5f) return false;
  GameObject* hit = RaycastUI(centre);
  for (const Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr; t = t->parent()) {
    if (const Button* b = t->gameObject().GetComponent<Button>(); b != nullptr && b->enabled()) return b == &button;
  }
  return false;
}

}  // namespace

std::vector<Button*> KeyboardFocus::Focusable() {
  std::vector<Button*> out;
  if (!Engine::HasCurrent()) return out;
  Engine::Current().ForEachObject(
      [&out](GameObject& o) {
        Button* b = EnabledComponent<Button>(o);
        if (b != nullptr && o.activeInHierarchy() && b->IsInteractable() && Reachable(*b)) out.push_back(b);
      },
      false);
  // The RectTransform lookups need no null test: Reachable has already turned away buttons without
  // one.
  std::stable_sort(out.begin(), out.end(), [](const Button* a, const Button* b) {
    const Vec2 pa = a->gameObject().GetComponent<RectTransform>()->WorldRect().center();
    const Vec2 pb = b->gameObject().GetComponent<RectTransform>()->WorldRect().center();
    if (std::abs(pa.y - pb.y) > 24.0f) return pa.y > pb.y;  // a row: centres within 24 units
    return pa.x < pb.x;
  });
  return out;
}

// Checks the remembered id against the focusable buttons afresh on each call. A button covered by
// a panel yields nullptr but keeps its id, so the focus comes back when the panel goes, unless it
// was moved meanwhile.
Button* KeyboardFocus::Current() {
  if (focusedId == 0) return nullptr;
  for (Button* b : Focusable()) {
    if (b->gameObject().id() == focusedId) return b;
  }
  return nullptr;
}

void KeyboardFocus::Set(Button* button) { focusedId = button != nullptr ? button->gameObject().id() : 0; }

Button* KeyboardFocus::Move(Direction direction) {
  const std::vector<Button*> all = Focusable();
  ringShown = true;
  if (all.empty()) {
    focusedId = 0;
    return nullptr;
  }
  Button* current = Current();
  Button* next = nullptr;
  if (current == nullptr) {
    // With nothing focused, going backwards or up enters from the end and the other directions
    // enter from the start.
    next = direction == Direction::Previous || direction == Direction::Up ? all.back() : all.front();
  } else if (direction == Direction::Next || direction == Direction::Previous) {
    const auto at = std::find(all.begin(), all.end(), current) - all.begin();
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    // Wraps around at both ends; adding n - 1 steps back without a negative operand. With 4
    // buttons, Previous from index 0 gives (0 + 3) % 4 = 3.
    next = all[static_cast<size_t>((at + (direction == Direction::Next ? 1 : n - 1)) % n)];
  } else {
    // The nearest button on that side, the distance across the direction counting double.
    const Vec2 from = current->gameObject().GetComponent<RectTransform>()->WorldRect().center();
    float best = 0;
    for (Button* b : all) {
      if (b == current) continue;
      const Vec2 to = b->gameObject().GetComponent<RectTransform>()->WorldRect().center();
      const float dx = to.x - from.x, dy = to.y - from.y;
      float along = 0, across = 0;
      switch (direction) {
        case Direction::Up: along = dy, across = dx; break;
        case Direction::Down: along = -dy, across = dx; break;
        case Direction::Right: along = dx, across = dy; break;
        default: along = -dx, across = dy; break;
      }
      // Leaves out buttons behind or level with the current one; more than 1 unit in the wanted
      // direction is required.
      if (along <= 1.0f) continue;
      // Favours buttons straight ahead: one 100 along and 30 aside scores 160 and loses to one 150
      // along and 0 aside. On equal scores the earlier one in reading order stays.
      const float score = along + 2.0f * std::abs(across);
      if (next == nullptr || score < best) {
        next = b;
        best = score;
      }
    }
    if (next == nullptr) next = current;  // nothing further that way
  }
  Set(next);
  return next;
}

bool KeyboardFocus::Press() {
  Button* b = Current();
  if (b == nullptr) return false;
  // Selected before the click runs, so listeners that ask for the current selection find this
  // button.
  EventSystem::SetSelectedGameObject(&b->gameObject());
  b->onClick.Invoke();
  return true;
}

bool KeyboardFocus::RingShown() { return ringShown && Current() != nullptr; }
void KeyboardFocus::HideRing() { ringShown = false; }

}  // namespace platform

namespace platform {

void Slider::SetValueWithoutNotify(float value) {
  // NaN would pass through clamp unchanged, so non-finite input is replaced by 0 first; this makes
  // positive infinity 0 as well, not 1.
  value_ = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
  Refresh();
}

void Slider::SetValue(float value) {
  const float before = value_;
  SetValueWithoutNotify(value);
  // Compares the clamped values: at 1, a request for 1.4 changes nothing and stays silent. The
  // fill and handle are already updated when the listeners run.
  if (value_ != before) onValueChanged.Invoke();
}

void Slider::Refresh() {
  if (fillRect != nullptr) fillRect->SetFillAmount(value_);
  if (handleRect != nullptr) {
    const auto* rect = gameObject().GetComponent<RectTransform>();
    const float width = rect != nullptr ? rect->size.x : 0.0f;
    // Measured from the slider's centre in local units, hence size.x without the scale: value 0.75
    // on a width of 400 puts the handle at +100.
    handleRect->localPosition.x = (value_ - 0.5f) * width;
  }
}

void Slider::OnBeginDrag(Vec2 canvasPoint) {
  dragStartValue_ = value_;
  dragStartX_ = canvasPoint.x;
}

void Slider::OnDrag(Vec2 canvasPoint) {
  if (!interactable || !GroupsInteractable(gameObject())) return;
  const auto* rect = gameObject().GetComponent<RectTransform>();
  // The pointer travels in canvas units, so here the scaled width is needed, unlike in Refresh. On
  // a width of 400, a drag of 100 starting at 0.25 gives 0.5. Measuring from the stored start
  // means that touching the slider does not make the value jump.
  const float width = rect != nullptr ? rect->WorldRect().width : 0.0f;
  if (width <= 0) return;
  SetValue(dragStartValue_ + (canvasPoint.x - dragStartX_) / width);
}

void Slider::OnEndDrag(Vec2 canvasPoint) { OnDrag(canvasPoint); }

}  // namespace platform
