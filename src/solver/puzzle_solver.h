#pragma once
// The puzzle solver. From the position on the live board it searches depth-first, in a fixed
// move order, for moves that sort every tube; it never enters a position twice in one search
// and gives up after `stopSearchingTime` expansions. Its plan sets the level's reference move
// count (`bestMoves`), feeds the hint and notices when the player is stuck.
//
// The search works on packed tubes with a hashed closed set and undoes each trial move in
// place, so a search allocates nothing once its buffers have grown to the board's size. The
// plans, the expansion count and the closed set are those of the plain depth-first search with
// a deep copy per trial move and a linear scan of the closed set (the tests hold that version).
//
// The solver reaches the game around it only through `SolverHost` (below).
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "board/color_code.h"
#include "solver/solver_position.h"
#include "solver/tube_pack.h"

class Container;  // the board's tube (board side); the solver only passes pointers on

struct ItemPS {
  ColorCode color = ColorCode::NONE;
  friend bool operator==(const ItemPS&, const ItemPS&) = default;
};

// The balls of a solver tube, bottom first, stored inline (at most kMaxItems).
class ItemPSList {
 public:
  static constexpr int kMaxItems = tube_pack::kMaxBalls;

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const ItemPS& operator[](int i) const { return items_[static_cast<size_t>(i)]; }
  ItemPS& operator[](int i) { return items_[static_cast<size_t>(i)]; }
  const ItemPS& back() const { return items_[static_cast<size_t>(count_ - 1)]; }
  const ItemPS* begin() const { return items_; }
  const ItemPS* end() const { return items_ + count_; }
  // False (nothing added) when the list already holds kMaxItems balls.
  bool push_back(ItemPS item) {
    if (count_ >= kMaxItems) return false;
    items_[static_cast<size_t>(count_++)] = item;
    return true;
  }
  void pop_back() { --count_; }
  void clear() { count_ = 0; }
  // Sets the number of balls (at most kMaxItems); new entries keep whatever they held.
  void resize(int n) { count_ = n < 0 ? 0 : (n > kMaxItems ? kMaxItems : n); }

  friend bool operator==(const ItemPSList& a, const ItemPSList& b) {
    if (a.count_ != b.count_) return false;
    for (int i = 0; i < a.count_; ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
  }

 private:
  int count_ = 0;
  ItemPS items_[kMaxItems];
};

// One tube of the solver's copy of the board.
class ContainerPS {
 public:
  int32_t id = 0;
  int32_t capacity = 0;
  ItemPSList items;  // bottom first; the last is the top

  ContainerPS() = default;
  ContainerPS(int32_t tubeId, int32_t tubeCapacity) : id(tubeId), capacity(tubeCapacity) {}
  ContainerPS(int32_t tubeId, int32_t tubeCapacity, std::initializer_list<ColorCode> bottomFirst);
  // Same id and capacity, a new ball of the same colour for each ball, in order.
  ContainerPS(const ContainerPS& container) = default;
  ContainerPS& operator=(const ContainerPS&) = default;

  bool IsFull() const { return items.size() == capacity; }
  bool IsEmpty() const { return items.empty(); }
  const ItemPS* GetLastItem() const { return items.empty() ? nullptr : &items.back(); }
  bool IsContainerSorted() const;
  bool IsContainsSameItems() const;
  // Puts the ball on top. A tube already holding ItemPSList::kMaxItems balls refuses it (logged).
  void AddItem(ItemPS item);
  std::optional<ItemPS> RemoveFromLast();

  friend bool operator==(const ContainerPS&, const ContainerPS&) = default;
};

// One move of a plan: the tubes as they were where the move was generated, and the origin's
// top ball then. Only the ids are used to play it.
struct MoveItemPS {
  ContainerPS origin;
  ContainerPS destination;
  ItemPS item;
  friend bool operator==(const MoveItemPS&, const MoveItemPS&) = default;
};

// The key of a position: for each tube in list order its colours bottom to top, then NONE.
struct Visited {
  std::vector<ColorCode> visited;
  friend bool operator==(const Visited&, const Visited&) = default;
};

// The closed set of a search: the positions entered, in entry order, hashed. Two positions
// are the same when every tube (by list position) holds the same stack.
//
// Open addressing over stamped slots: a slot belongs to the current search only when it carries
// the current stamp, so forgetting every position is a new stamp, not a sweep of the table.
class VisitedSet {
 public:
  size_t size() const { return entryCount_; }
  bool empty() const { return entryCount_ == 0; }
  // Forgets every position; keeps the memory for the next search.
  void Clear();
  bool Contains(const std::vector<ContainerPS>& containers) const;
  // Adds the position (also when already present, as a list would).
  void Add(const std::vector<ContainerPS>& containers);
  // The key of the i-th position entered (for inspection; allocates).
  Visited Key(size_t i) const;

  // Packed form, for the search.
  static uint64_t Hash(const tube_pack::Word* tubes, int count);
  bool Contains(const tube_pack::Word* tubes, int count, uint64_t hash) const;
  void Add(const tube_pack::Word* tubes, int count, uint64_t hash);

 private:
  struct Slot {
    uint64_t hash;
    uint32_t entry;  // index in entries_
    uint32_t stamp;  // the slot is in use when this is stamp_
  };
  struct Entry {
    uint32_t offset;  // the position's tubes in words_
    uint32_t count;
  };
  size_t Home(uint64_t hash) const { return static_cast<size_t>(hash >> shift_); }  // high bits: see TubeHash
  void Grow();
  void MakeRoom(size_t words);
  static bool Pack(const std::vector<ContainerPS>& containers, std::vector<tube_pack::Word>& out);

  std::vector<Slot> slots_;  // a power of two, at most half in use
  size_t mask_ = 0;
  int shift_ = 64;
  uint32_t stamp_ = 1;
  // entries_[0, entryCount_) in entry order, their tubes in words_[0, wordCount_).
  std::vector<Entry> entries_;
  std::vector<tube_pack::Word> words_;
  size_t entryCount_ = 0;
  size_t wordCount_ = 0;
  mutable std::vector<tube_pack::Word> scratch_;
};

SOLVER_HOT_INLINE bool VisitedSet::Contains(const tube_pack::Word* tubes, int count, uint64_t hash) const {
  if (slots_.empty()) return false;
  for (size_t i = Home(hash); slots_[i].stamp == stamp_; i = (i + 1) & mask_) {
    if (slots_[i].hash != hash) continue;
    const Entry& e = entries_[slots_[i].entry];
    if (e.count == static_cast<uint32_t>(count) &&
        std::memcmp(tubes, words_.data() + e.offset, static_cast<size_t>(count) * sizeof(tube_pack::Word)) == 0) {
      return true;
    }
  }
  return false;
}

SOLVER_HOT_INLINE void VisitedSet::Add(const tube_pack::Word* tubes, int count, uint64_t hash) {
  if ((entryCount_ + 1) * 2 > slots_.size()) Grow();
  if (entryCount_ == entries_.size() || wordCount_ + static_cast<size_t>(count) > words_.size()) {
    MakeRoom(static_cast<size_t>(count));
  }
  entries_[entryCount_] = Entry{static_cast<uint32_t>(wordCount_), static_cast<uint32_t>(count)};
  std::copy(tubes, tubes + count, words_.data() + wordCount_);
  wordCount_ += static_cast<size_t>(count);
  size_t i = Home(hash);
  while (slots_[i].stamp == stamp_) i = (i + 1) & mask_;
  slots_[i] = Slot{hash, static_cast<uint32_t>(entryCount_), stamp_};
  ++entryCount_;
}

// A plan move in the board's terms: the tube ids and the board registry's tubes for them
// (nullptr when the registry has no tube of that id, as without a board).
struct PlayableMove {
  int32_t originId = -1;
  int32_t destinationId = -1;
  Container* origin = nullptr;
  Container* destination = nullptr;
};

// Everything the solver asks of the game around it. In the game scene BoardSolverHost
// (levels/solver_link.h) answers from the board registry `CM`, the gameplay controller `GM` and
// the screen manager; tools and tests use SnapshotSolverHost (solver/solver_board.h).
class SolverHost {
 public:
  virtual ~SolverHost() = default;

  // The live board (`containers` of the board registry), tubes in list order.
  virtual int ContainerCount() const = 0;
  virtual int32_t ContainerId(int index) const = 0;
  virtual int32_t ContainerCapacity(int index) const = 0;
  // Entries of the tube's `items`, bottom first, a missing ball entry included.
  virtual int ContainerItemCount(int index) const = 0;
  // The colour of ball `slot`, or nullptr for a missing ball entry (skipped, "Item null").
  virtual const ColorCode* ContainerItemColor(int index, int slot) const = 0;
  // The level's number of colours (`itemCount` of the board registry): the solved test.
  virtual int LevelItemCount() const = 0;
  // The registry's tube of that id (`GetContainer`), for ConvertMoveToPlayable.
  virtual Container* GetContainer(int32_t id) const = 0;

  // `isTutorialOn` and `isLevelCompleted` of the gameplay controller.
  virtual bool IsTutorialOn() const = 0;
  virtual bool IsLevelCompleted() const = 0;

  // The stuck help (`NoMovesLeftHelp` of the screen manager): no plan after a search.
  virtual void NoMovesLeftHelp() = 0;
  // A move the exact search found for the board as it stands, once it confirmed a board the
  // budgeted search gave up on (tube ids); nullopt when none is known.
  virtual std::optional<std::pair<int32_t, int32_t>> ConfirmedMove() const { return std::nullopt; }
  // `bestMoves` has just been set (once per game scene), for the moves counter.
  virtual void OnBestMovesSet(int32_t /*bestMoves*/) {}
};

class PuzzuleSolver {
 public:
  // The registered solver: the first live one (set when made, cleared when it goes).
  // NOTE: set in Awake once the solver is a component of the game scene.
  static PuzzuleSolver* instance;

  int32_t stopSearchingTime = 200;                 // expansion budget of one search
  VisitedSet visited;                              // positions entered by the last search
  std::optional<std::vector<MoveItemPS>> answers;  // the plan, first move first; none before the first search
  int32_t movesPlayedFromSolver = 0;
  bool solveAgain = false;
  int32_t bestMoves = 0;
  bool isBestMoveSet = false;
  // The least number of moves that solves the level from its start, worked out off the main
  // thread when the level starts; -1 while unknown (still searching, or beyond the bounds).
  int32_t optimalMoves = -1;

  explicit PuzzuleSolver(SolverHost* host = nullptr);
  ~PuzzuleSolver();
  PuzzuleSolver(const PuzzuleSolver&) = delete;
  PuzzuleSolver& operator=(const PuzzuleSolver&) = delete;

  void SetHost(SolverHost* host) { host_ = host; }
  SolverHost* host() const { return host_; }

  // The next move to show as a hint: the current plan's when it still fits, else a new
  // search's first move; none when no plan is found. The first call of a scene sets bestMoves.
  std::optional<PlayableMove> PlayPuzzleSolver();
  // Searches a new plan from the live board; shows the stuck help when none is found.
  bool PlayPuzzleSolverOnClick();
  // Told after every finished player move (tube ids).
  void CheckPlayingMoveFromSolver(int32_t origin, int32_t destination);
  // The board changed outside the plan (undo, extra tube): search again before using it.
  void ResetSolver();
  PlayableMove ConvertMoveToPlayable(const MoveItemPS& answer) const;

  // Search internals, on the solver's own tubes.
  // Depth-first search from `containers`; appends the positions it enters to `visitedSet` and,
  // on success, the plan to `plan` deepest move first. Counts expansions on the timer. A board
  // beyond the packed tubes (more than 64 tubes, a capacity above 12, more balls than the
  // capacity, an id twice) gives no plan, with a log line.
  bool SolvePuzzle(const std::vector<ContainerPS>& containers, VisitedSet& visitedSet, std::vector<MoveItemPS>& plan);
  Visited GetContainersState(const std::vector<ContainerPS>& containers) const;
  std::vector<MoveItemPS> GetPossibleMoves(const std::vector<ContainerPS>& containers) const;
  std::vector<ContainerPS> GetNewContainers(const std::vector<ContainerPS>& containers) const;
  // Carries the origin's top run onto the destination (tubes found by id), as far as the pour
  // rule allows; a move the rule refuses changes nothing.
  void PlayMove(std::vector<ContainerPS>& containers, const MoveItemPS& move) const;
  bool IsPuzzleSolved(const std::vector<ContainerPS>& containers) const;
  bool IsVisited(const VisitedSet& visitedSet, const std::vector<ContainerPS>& containers) const;

  // Expansions made by the current (last) search.
  int32_t GetTimer() const { return timer; }

 private:
  struct Frame {
    solver_detail::MoveCursor moves;     // this position's moves not yet tried
    solver_detail::Move current;         // the move tried from here (onto the path, or solving)
    solver_detail::Position::Undo undo;  // of `current`, once played
  };

  // Copies the live board into board_ (colours only, bottom first); false (logged) when a
  // tube holds more balls than the solver's tubes can.
  bool CopyLiveBoard();
  // Reads the live board into position_; false (logged) when the solver cannot take it.
  bool LoadLiveBoard();
  int ItemCount() const;
  // The search from position_; on success path_ holds the plan, first move first.
  bool Run(VisitedSet& visitedSet);
  void RecordPath(size_t depth);
  // New visited set, plan and timer, then a search from the live board (plan first move first).
  bool Search();

  SolverHost* host_ = nullptr;
  int32_t timer = 0;

  // Search buffers, kept between searches.
  std::vector<ContainerPS> board_;
  solver_detail::Position position_;
  std::vector<Frame> frames_;     // frames_[0, depth) is the path from the start
  std::vector<MoveItemPS> path_;  // the plan found; trades places with answers
};
