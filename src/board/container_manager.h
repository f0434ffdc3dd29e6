#pragma once
// Builds the board of a level and is its registry while it is played.
#include <optional>
#include <string>
#include <vector>

#include "board/board_listener.h"
#include "board/board_state.h"
#include "board/color_code.h"
#include "board/container.h"
#include "board/container_pos.h"
#include "board/input_lock.h"
#include "platform/random.h"

struct ColorManager;
#include "platform/scene.h"

class ContainerManager : public platform::Component {
 public:
  // The registry of the live game scene (set when made if empty, cleared when destroyed).
  static inline ContainerManager* CM = nullptr;

  bool randomizeItemSpawning = false;
  int containerCount = 0;
  int itemCount = 0;
  std::vector<ColorCode> items;  // the catalogue entry's colours, filling order

  platform::Transform* containerParent = nullptr;
  platform::Template container;    // a Tube
  platform::Template item;         // a Ball
  platform::Template keyGameplay;  // a KeyGameplay

  // The scene's tap lock, handed to every tube made (set when the scene is built).
  InputLock* inputLock = nullptr;
  // Registers a tube just made (next in id order) and hands it this registry and the scene's
  // tap lock.
  void Adopt(Container& tube);

  Container* selectedContainer = nullptr;
  std::vector<Container*> containers;  // id order
  // The puzzle: what the tubes show once their balls have landed, and what the win test, the
  // solver, the writer and the runner's dump read. Every move goes through ApplyPour on it; the
  // tubes then animate the change.
  BoardState state;
  // Every tube shows the sortedness the state gives it (its tick).
  void ShowSortedTubes();
  // Whether the state holds tube `id` sorted.
  bool IsSortedInState(int id) const { return state.HasTube(id) && state.tubes[static_cast<size_t>(id)].IsSorted(); }
  // The level flow's seam (set when the scene is built).
  BoardListener* listener = nullptr;
  const ColorManager* palette = nullptr;  // the balls' colours (nullptr: the default palette)
  // Every ball also carries its colour's mark (the player's symbols setting, set when the scene
  // is built); ShowSymbols changes it and dresses the balls already on the board again.
  bool showSymbols = false;
  void ShowSymbols(bool on);
  // The state of the tubes as they stand, for a board put together outside SpawnBalls.
  void RebuildState();
  // A move is running (from its tap until its last ball has landed): the tap lock holds the
  // tubes for it.
  bool MoveRunning() const { return inputLock != nullptr && inputLock->Held(LockReason::Move); }
  std::vector<ColorCode> availableItems;

  // The layouts (the gameplay controller's ListOfContainerPositions when not set).
  ContainerPosList* containerPosList = nullptr;
  // containerPosList, else the gameplay controller's; nullptr when neither is set.
  ContainerPosList* Layouts() const;

  void Awake() override;
  void OnDestroy() override;

  // Builds the board: SpawnTubes, SetAvailableItemList, SpawnBalls, SpawnKey. A level outside
  // the limits is refused (logged, no board): returns false.
  bool InitLevel();
  // Why the level in containerCount / itemCount / items cannot be built before any tube is made
  // (tube count, colours, layout); nullopt when it can.
  std::optional<std::string> CheckLevelLimits() const;

  void SpawnTubes();
  void SetAvailableItemList();
  template <class T>
  static std::vector<T>& ShuffleList(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    for (int index = 0; index < n; ++index) {
      const int j = platform::RandomRange(index, n);
      std::swap(list[static_cast<size_t>(index)], list[static_cast<size_t>(j)]);
    }
    return list;
  }
  void SpawnBalls();
  void SpawnKey();

  Container* GetContainer(int id) const;
  void DeselectAllContainers();
  void EnableItemsTrailRenderer();
  void DisableItemsTrailRenderer();

  // Names the level in the refusal log line ("Level 7 (catalogue index 6)").
  std::string levelLabel;
  // Why the last InitLevel refused its board (empty when it built one).
  std::string refusal;
  // The key placed by SpawnKey (nullptr when none).
  platform::GameObject* spawnedKey = nullptr;
};
