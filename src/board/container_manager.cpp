#include "board/container_manager.h"

#include "board/ball.h"
#include "board/item.h"
#include "board/key_gameplay.h"
#include "board/tube.h"
#include "platform/log.h"
#include "platform/physics2d.h"

void ContainerManager::Awake() {
  // The first registry to wake keeps the slot; OnDestroy gives it up only when this one holds it.
  if (CM == nullptr) CM = this;
}

void ContainerManager::OnDestroy() {
  if (CM == this) CM = nullptr;
}

ContainerPosList* ContainerManager::Layouts() const { return containerPosList; }

std::optional<std::string> ContainerManager::CheckLevelLimits() const {
  if (containerCount < board_layout::kMinTubes || containerCount > board_layout::kMaxTubes) {
    return "containerCount " + std::to_string(containerCount) + " is outside " + std::to_string(board_layout::kMinTubes) + ".." +
           std::to_string(board_layout::kMaxTubes);
  }
  if (itemCount < 0 || itemCount > containerCount) {
    return "itemCount " + std::to_string(itemCount) + " is not within 0.." + std::to_string(containerCount) + " (the tube count)";
  }
  const ContainerPosList* layouts = Layouts();
  if (layouts == nullptr || layouts->ForTubeCount(containerCount) == nullptr) {
    return "no layout with " + std::to_string(containerCount) + " places for " + std::to_string(containerCount) + " tubes";
  }
  if (!container || !item) return std::string("the tube or ball template is missing");
  return std::nullopt;
}

bool ContainerManager::InitLevel() {
  refusal.clear();
  if (std::optional<std::string> reason = CheckLevelLimits()) {
    platform::LogWarning((levelLabel.empty() ? std::string("Board") : levelLabel) + " refused: " + *reason);
    refusal = *reason;
    return false;
  }
  SpawnTubes();
  if (!randomizeItemSpawning) {
    // The catalogue's arrangement must cover every ball of the filled tubes with ball colours.
    size_t needed = 0;
    for (int t = 0; t < itemCount && t < static_cast<int>(containers.size()); ++t) {
      needed += static_cast<size_t>(std::max(0, containers[static_cast<size_t>(t)]->capacity));
    }
    std::string reason;
    if (items.size() < needed) {
      reason = "items holds " + std::to_string(items.size()) + " colours, " + std::to_string(itemCount) + " full tubes need " +
               std::to_string(needed);
    } else {
      for (size_t k = 0; k < needed; ++k) {
        if (!IsBallColor(items[k])) {
          reason = "items[" + std::to_string(k) + "] = " + std::to_string(static_cast<int>(items[k])) +
                   " is not a ball colour (0..17)";
          break;
        }
      }
    }
    if (!reason.empty()) {
      platform::LogWarning((levelLabel.empty() ? std::string("Board") : levelLabel) + " refused: " + reason);
      refusal = reason;
      for (Container* c : containers) platform::Destroy(&c->gameObject());
      containers.clear();
      return false;
    }
  }
  SetAvailableItemList();
  SpawnBalls();
  SpawnKey();
  return true;
}

void ContainerManager::ShowSymbols(bool on) {
  showSymbols = on;
  for (Container* tube : containers) {
    for (Item* ball : tube->items) ball->SetItem(ball->color, ball->shape);
  }
}

void ContainerManager::Adopt(Container& tube) {
  containers.push_back(&tube);
  tube.board = this;
  if (auto* t = dynamic_cast<Tube*>(&tube)) {
    if (inputLock == nullptr) platform::LogError("Board registry has no input lock to hand to its tubes");
    t->inputLock = inputLock;
  }
}

void ContainerManager::ShowSortedTubes() {
  for (Container* c : containers) c->ShowSorted(IsSortedInState(c->id));
}

void ContainerManager::RebuildState() {
  state.tubes.clear();
  for (const Container* c : containers) {
    BoardTube& t = state.tubes.emplace_back();
    t.capacity = c->capacity;
    for (int i = 0; i < static_cast<int>(c->items.size()); ++i) t.balls.push_back(c->ColorAt(i));
  }
  state.itemCount = itemCount;
}

void ContainerManager::SpawnTubes() {
  ContainerPos* layout = Layouts() != nullptr ? Layouts()->ForTubeCount(containerCount) : nullptr;
  if (layout == nullptr) return;
  for (int i = 0; i < containerCount; ++i) {
    const platform::Vec3 place = layout->positionList[static_cast<size_t>(i)]->localPosition;
    platform::GameObject* tube = platform::Instantiate(container, place, containerParent);
    Container* c = tube != nullptr ? tube->GetComponent<Container>() : nullptr;
    if (c == nullptr) {
      platform::LogError("The tube template has no tube");
      if (tube != nullptr) platform::Destroy(tube);
      continue;
    }
    c->id = i;
    Adopt(*c);
  }
}

void ContainerManager::SetAvailableItemList() {
  if (!randomizeItemSpawning) {
    availableItems = items;
    return;
  }
  availableItems.clear();
  for (int i = 0; i < containerCount && i < static_cast<int>(containers.size()); ++i) {
    if (i >= itemCount) continue;
    for (int k = 0; k < containers[static_cast<size_t>(i)]->capacity; ++k) {
      // A filled tube contributes its own index as a colour, once per place: three tubes of 4 give
      // four each of colours 0, 1 and 2, twelve in all, which the shuffle then mixes.
      availableItems.push_back(static_cast<ColorCode>(i));
    }
  }
  ShuffleList(availableItems);
}

void ContainerManager::SpawnBalls() {
  const ShapeType skin = listener != nullptr ? listener->BallSkin() : ShapeType::CIRCLE;
  state = BoardState{};
  state.itemCount = itemCount;
  for (const Container* c : containers) state.tubes.push_back(BoardTube{c->capacity, {}});
  size_t s = 0;
  for (int t = 0; t < containerCount && t < static_cast<int>(containers.size()); ++t) {
    if (t >= itemCount) continue;
    Container* tube = containers[static_cast<size_t>(t)];
    for (int i = 0; i < tube->capacity; ++i) {
      if (s + static_cast<size_t>(i) >= availableItems.size()) break;
      const ColorCode colour = availableItems[s + static_cast<size_t>(i)];
      platform::GameObject* ball = platform::Instantiate(item, tube->transform().position() + platform::Vec3(0, 10, 0), nullptr);
      Item* it = ball != nullptr ? ball->GetComponent<Item>() : nullptr;
      if (it == nullptr) {
        platform::LogError("The ball template has no ball");
        if (ball != nullptr) platform::Destroy(ball);
        continue;
      }
      it->board = this;
      it->SetItem(colour, skin);
      state.tubes[static_cast<size_t>(t)].balls.push_back(colour);
      StartCoroutine(tube->AddItemFirstTime(it, static_cast<float>(i) * 0.1f));
    }
    s += static_cast<size_t>(std::max(0, tube->capacity));
  }
}

void ContainerManager::SpawnKey() {
  // Reset first so that the early returns below do not leave a key from an earlier call.
  spawnedKey = nullptr;
  const int chance = listener != nullptr ? listener->KeyChance() : -1;
  if (chance < 0) return;
  // Draws 1..100, the upper bound being exclusive, so a chance of 0 never gives a key and 100
  // passes every draw.
  const int r = platform::RandomRange(1, 101);
  if (r > chance) return;
  std::vector<Container*> empties;
  for (Container* c : containers) {
    if (c->IsEmpty()) empties.push_back(c);
  }
  if (empties.empty() || !keyGameplay) return;
  platform::GameObject* key = platform::Instantiate(keyGameplay, nullptr);
  if (key == nullptr) return;
  Container* tube = empties[static_cast<size_t>(platform::RandomRange(0, static_cast<int>(empties.size())))];
  key->transform().SetParent(&tube->transform(), false);
  key->transform().localPosition = tube->startPositon + platform::Vec3(0, 0.1f, 0);
  if (auto* collect = key->GetComponent<KeyGameplay>()) collect->listener = listener;
  spawnedKey = key;
}

Container* ContainerManager::GetContainer(int id) const {
  if (id < 0 || id >= static_cast<int>(containers.size())) return nullptr;
  return containers[static_cast<size_t>(id)];
}

void ContainerManager::DeselectAllContainers() {
  // Selected or not, a tube with balls has its top ball sent back to its slot and shakes.
  for (Container* c : containers) c->DeSelectCointainer();
}

void ContainerManager::EnableItemsTrailRenderer() {
  for (Container* c : containers) {
    for (Item* it : c->items) {
      if (auto* ball = dynamic_cast<Ball*>(it); ball != nullptr && ball->trail != nullptr) {
        // Clearing before enabling drops the points left from earlier, so no streak is drawn from
        // the ball's old place.
        ball->trail->Clear();
        ball->trail->SetEnabled(true);
      }
    }
  }
}

void ContainerManager::DisableItemsTrailRenderer() {
  for (Container* c : containers) {
    for (Item* it : c->items) {
      if (auto* ball = dynamic_cast<Ball*>(it); ball != nullptr && ball->trail != nullptr) {
        ball->trail->SetEnabled(false);
        ball->trail->Clear();
      }
    }
  }
}
