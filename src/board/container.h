#pragma once
// One tube: an ordered stack of balls with a fixed capacity. Its queries carry the rules of the
// puzzle through board/pour_rule.h (the rule the solver shares). The stack changes at once; the
// balls are animated afterwards by tweens owned by the balls.
#include <cstdint>
#include <vector>

#include "board/color_code.h"
#include "board/item.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tasks.h"

class ContainerManager;

// A field-by-field shallow copy of a tube record; `items` points at the tube's own list.
struct ContainerRecord {
  int id = 0;
  int capacity = 0;
  platform::Vec3 openPositon;
  platform::Vec3 startPositon;
  bool isSelected = false;
  const std::vector<Item*>* items = nullptr;
  bool isSorted = false;
  float shakeTime = 0.05f;
};

class Container : public platform::Component {
 public:
  int id = 0;
  int capacity = 4;
  platform::Vec3 openPositon{0, 2.35f, 0};     // where a lifted ball hovers (local)
  platform::Vec3 startPositon{0, -1.217f, 0};  // the bottom ball (local)
  bool isSelected = false;
  std::vector<Item*> items;  // bottom first; the balls are children of the tube
  bool isSorted = false;
  float shakeTime = 0.05f;
  // The board registry that made the tube: its selection, its state and its listener. Handed
  // over by ContainerManager::Adopt; nullptr for a tube outside a board.
  ContainerManager* board = nullptr;

  virtual ContainerRecord Clone() const;
  // Puts a ball on top: it joins `items` at once, flies to the hover point (0.1 s, out quint)
  // and drops to its slot (0.2 s, out bounce). Nothing for nullptr.
  virtual void AddItem(Item* item);
  // A placement from another tube as a move makes it, after `delay` s: the ball rises out of
  // `from` to its mouth, flies over to this tube's mouth and drops into its slot (undo).
  void AddItemFrom(Item* item, const Container& from, float delay);
  // Non-empty, full and all of the bottom ball's colour; stores the result in isSorted.
  virtual bool IsContainerSorted();
  // Shows a sortedness decided elsewhere (the board state): stores it in isSorted; the tube
  // adds its tick.
  virtual void ShowSorted(bool sorted) { isSorted = sorted; }

  bool IsEmpty() const { return items.empty(); }
  bool IsFull() const { return static_cast<int>(items.size()) == capacity; }
  bool IsContainsSameItems() const;
  // One more ball may go from `origin` onto this tube (board/pour_rule.h).
  bool CanReceiveFrom(const Container& origin) const;
  Item* GetLastItem() const { return items.empty() ? nullptr : items.back(); }
  Item* Get2ndLastItem() const { return items.size() < 2 ? nullptr : items[items.size() - 2]; }
  // The colour of ball `slot` (0 = bottom), NONE for a missing entry.
  ColorCode ColorAt(int slot) const;

  // The level's drop-in: the ball joins the stack when the task starts and falls into its slot
  // after `waitTime` s (1 s, out bounce).
  platform::Task AddItemFirstTime(Item* item, float waitTime);
  // Ends the board's selection, then takes the top ball off (nullptr when empty); with animate
  // it rises to the hover point (0.1 s).
  Item* RemoveFromLast(bool animate);
  void SelectCointainer();
  void DeSelectCointainer();
  void PlayShakeAnimation();
  void PlayShakeAnimationRepeat();
  void StopShakeAnimationRepeat();

  // Resting place of slot k: startPositon + (0, k x size, 0).
  platform::Vec3 SlotPosition(int slot, float itemSize) const;

 protected:
  Container() = default;
};
