#include "board/container.h"

#include "board/container_manager.h"
#include "board/pour_rule.h"
#include "platform/tween.h"

using platform::Vec3;

namespace {

constexpr const char* kShakeRepeat = "ShakeRepeat";

void ClearRegistrySelection(ContainerManager* board) {
  if (board == nullptr) return;
  if (board->selectedContainer != nullptr) board->selectedContainer->isSelected = false;
  board->selectedContainer = nullptr;
}

}  // namespace

ContainerRecord Container::Clone() const {
  ContainerRecord r;
  r.id = id;
  r.capacity = capacity;
  r.openPositon = openPositon;
  r.startPositon = startPositon;
  r.isSelected = isSelected;
  // Later pushes and pops show through this pointer, which must not be used once the tube is gone;
  // the other fields keep their values from this call.
  r.items = &items;
  r.isSorted = isSorted;
  r.shakeTime = shakeTime;
  return r;
}

ColorCode Container::ColorAt(int slot) const {
  const Item* it = items[static_cast<size_t>(slot)];
  return it != nullptr ? it->color : ColorCode::NONE;
}

Vec3 Container::SlotPosition(int slot, float itemSize) const {
  return startPositon + Vec3(0, itemSize * static_cast<float>(slot), 0);
}

bool Container::IsContainsSameItems() const {
  return pour_rule::IsSameColor(static_cast<int>(items.size()), [this](int i) { return ColorAt(i); });
}

bool Container::CanReceiveFrom(const Container& origin) const {
  return pour_rule::CanPourOne(
      static_cast<int>(origin.items.size()), [&origin](int i) { return origin.ColorAt(i); }, static_cast<int>(items.size()),
      [this](int i) { return ColorAt(i); }, capacity);
}

bool Container::IsContainerSorted() {
  ShowSorted(pour_rule::IsSorted(
      static_cast<int>(items.size()), [this](int i) { return ColorAt(i); }, capacity));
  return isSorted;
}

void Container::AddItem(Item* item) {
  if (item == nullptr) return;
  platform::Transform& t = item->transform();
  t.SetParent(&transform(), true);
  // Taken before push_back, when the size equals the new ball's slot: with two balls present it is
  // slot 2, two ball sizes above the bottom.
  const Vec3 rest = SlotPosition(static_cast<int>(items.size()), item->size);
  items.push_back(item);
  // The ball may still be moving (a drop, a rise): the new path replaces the old one.
  platform::KillTweens(item->gameObject());
  platform::DOSequence(&item->gameObject())
      .Append(platform::DOLocalMove(t, openPositon, 0.1f).SetEase(platform::Ease::OutQuint))
      .Append(platform::DOLocalMove(t, rest, 0.2f).SetEase(platform::Ease::OutBounce));
}

void Container::AddItemFrom(Item* item, const Container& from, float delay) {
  if (item == nullptr) return;
  platform::Transform* t = &item->transform();
  const Vec3 rest = SlotPosition(static_cast<int>(items.size()), item->size);
  // The ball counts as this tube's at once, although its transform changes parent only after the
  // delay; another ball added meanwhile gets the next slot.
  items.push_back(item);
  // The source's mouth in this tube's frame, taken while both tubes stand upright.
  const Vec3 exit = transform().InverseTransformPoint(from.transform().TransformPoint(from.openPositon));
  platform::KillTweens(item->gameObject());
  // Until it sets off the ball stays in the source, shaking with it.
  platform::DOSequence(&item->gameObject())
      .AppendInterval(delay)
      .AppendCallback([t, self = &transform()] { t->SetParent(self, true); })
      .Append(platform::DOLocalMove(*t, exit, 0.1f))
      .AppendInterval(0.06f)
      .Append(platform::DOLocalMove(*t, openPositon, 0.1f).SetEase(platform::Ease::OutQuint))
      .Append(platform::DOLocalMove(*t, rest, 0.2f).SetEase(platform::Ease::OutBounce));
}

platform::Task Container::AddItemFirstTime(Item* item, float waitTime) {
  if (item == nullptr) co_return;
  platform::Transform* t = &item->transform();
  t->SetParent(&transform(), true);
  const Vec3 rest = SlotPosition(static_cast<int>(items.size()), item->size);
  items.push_back(item);
  // The stack and `rest` are settled before this wait, so tasks started bottom ball first keep
  // their slots even when the falls overlap.
  co_await platform::WaitForSeconds{waitTime};
  platform::DOLocalMove(*t, rest, 1.0f).SetEase(platform::Ease::OutBounce);
}

Item* Container::RemoveFromLast(bool animate) {
  ClearRegistrySelection(board);
  isSelected = false;
  if (items.empty()) return nullptr;
  Item* item = items.back();
  items.pop_back();
  if (item != nullptr && animate) {
    platform::KillTweens(item->gameObject());
    platform::DOLocalMove(item->transform(), openPositon, 0.1f);
  }
  return item;
}

void Container::SelectCointainer() {
  if (isSorted || IsEmpty()) return;
  if (Item* top = GetLastItem()) {
    platform::KillTweens(top->gameObject());
    platform::DOLocalMove(top->transform(), openPositon, 0.2f);
  }
  ClearRegistrySelection(board);
  if (board != nullptr) board->selectedContainer = this;
  isSelected = true;
}

void Container::DeSelectCointainer() {
  if (IsEmpty()) return;
  if (Item* top = GetLastItem()) {
    platform::KillTweens(top->gameObject());
    platform::DOLocalMove(top->transform(), SlotPosition(static_cast<int>(items.size()) - 1, top->size), 0.2f);
  }
  // Another tube's selection stays (a hint ending on its origin after the player lifted elsewhere).
  if (board != nullptr && board->selectedContainer == this) board->selectedContainer = nullptr;
  isSelected = false;
  PlayShakeAnimation();
}

void Container::PlayShakeAnimation() {
  platform::GameObject& self = gameObject();
  platform::Transform& t = transform();
  platform::KillTweens(self);
  // A killed shake can stop at any angle, and the relative turns would carry that tilt along until
  // the last step. From 0 they reach -10, 10, -10 and 0.
  t.localEulerZ = 0;
  platform::DOSequence(&self)
      .Append(platform::DOLocalRotate(t, -10, shakeTime).SetRelative())
      .Append(platform::DOLocalRotate(t, 20, shakeTime).SetRelative())
      .Append(platform::DOLocalRotate(t, -20, shakeTime).SetRelative())
      .Append(platform::DOLocalRotate(t, 10, shakeTime).SetRelative())
      .Append(platform::DOLocalRotate(t, 0, shakeTime));
}

void Container::PlayShakeAnimationRepeat() {
  // Cancelled first so that repeated calls do not stack timers. One shake lasts 5 x 0.05 = 0.25 s
  // at the default shakeTime, inside the 0.5 s period.
  StopShakeAnimationRepeat();
  PlayShakeAnimation();
  InvokeRepeating([this] { PlayShakeAnimation(); }, 0.5f, 0.5f, kShakeRepeat);
}

void Container::StopShakeAnimationRepeat() { CancelInvoke(kShakeRepeat); }
