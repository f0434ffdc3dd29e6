#include "solver/puzzle_solver.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "board/pour_rule.h"
#include "platform/log.h"

using tube_pack::Word;

namespace {

// Holds a reference to the tube, so the callable must not outlive it. Index 0 is the bottom ball.
auto ColorsOf(const ContainerPS& c) {
  return [&c](int i) { return c.items[i].color; };
}

}  // namespace

// ---- ContainerPS ----

ContainerPS::ContainerPS(int32_t tubeId, int32_t tubeCapacity, std::initializer_list<ColorCode> bottomFirst)
    : id(tubeId), capacity(tubeCapacity) {
  // The limit that applies here is kMaxItems, not tubeCapacity; a ball beyond it is dropped with a
  // log line.
  for (ColorCode c : bottomFirst) AddItem(ItemPS{c});
}

bool ContainerPS::IsContainerSorted() const { return pour_rule::IsSorted(items.size(), ColorsOf(*this), capacity); }

bool ContainerPS::IsContainsSameItems() const { return pour_rule::IsSameColor(items.size(), ColorsOf(*this)); }

void ContainerPS::AddItem(ItemPS item) {
  if (!items.push_back(item)) {
    platform::LogWarning("Solver tube " + std::to_string(id) + " cannot hold more than " + std::to_string(ItemPSList::kMaxItems) +
                         " balls");
  }
}

std::optional<ItemPS> ContainerPS::RemoveFromLast() {
  if (items.empty()) return std::nullopt;
  // Copied before the pop, since back() is a reference into the list.
  const ItemPS top = items.back();
  items.pop_back();
  return top;
}

// ---- VisitedSet ----

void VisitedSet::Clear() {
  // Only the counts drop. The vectors keep their size, so entries_.size() and words_.size() tell
  // the room available, not what is in use.
  entryCount_ = 0;
  wordCount_ = 0;
  if (++stamp_ == 0) {
    // The stamp went round: no old slot may carry the new one.
    for (Slot& slot : slots_) slot.stamp = 0;
    // 0 marks a free slot in a fresh table, so the current stamp must not be 0.
    stamp_ = 1;
  }
}

// XOR of one hash per tube, each mixed with the tube's list position. A move changes two tubes, so
// only their two terms change. Position::hash() must agree with this, or the list form of Contains
// would miss positions that Run added.
uint64_t VisitedSet::Hash(const Word* tubes, int count) {
  uint64_t h = 0;
  for (int i = 0; i < count; ++i) h ^= tube_pack::TubeHash(i, tubes[i]);
  return h;
}

void VisitedSet::MakeRoom(size_t words) {
  if (entryCount_ == entries_.size()) entries_.resize(std::max<size_t>(256, entries_.size() * 2));
  // The first argument covers a position larger than the doubled buffer. With 14 tubes a position
  // the sizes go 14, 28, 56.
  if (wordCount_ + words > words_.size()) words_.resize(std::max(wordCount_ + words, words_.size() * 2));
}

// Doubles the table and puts back only the slots of the current search. Add calls it before more
// than half the slots are used, so a probe loop is sure to meet a free slot and end.
void VisitedSet::Grow() {
  const size_t size = std::max<size_t>(256, slots_.size() * 2);
  std::vector<Slot> old(size, Slot{0, 0, 0});
  old.swap(slots_);
  mask_ = size - 1;
  // Home keeps the top bits of the hash. For 256 slots countr_zero is 8, the shift is 56, and the
  // result lies in 0 to 255.
  shift_ = 64 - std::countr_zero(size);
  for (const Slot& slot : old) {
    if (slot.stamp != stamp_) continue;
    // Home and the probe use the new shift_, mask_ and slots_, so all three must be in place
    // before this loop.
    size_t i = Home(slot.hash);
    while (slots_[i].stamp == stamp_) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
}

// One word per tube, pushed from the bottom up. On false, out is only partly filled and must not
// be used.
bool VisitedSet::Pack(const std::vector<ContainerPS>& containers, std::vector<Word>& out) {
  out.clear();
  for (const ContainerPS& c : containers) {
    Word w = tube_pack::Empty();
    for (const ItemPS& item : c.items) {
      const auto v = static_cast<int32_t>(item.color);
      if (v < 0 || v > tube_pack::kMaxColorValue) return false;
      w = tube_pack::Push(w, item.color, 1);
    }
    out.push_back(w);
  }
  return true;
}

bool VisitedSet::Contains(const std::vector<ContainerPS>& containers) const {
  // A position that cannot be packed counts as not visited, which fits Add refusing it. The shared
  // scratch_ buffer means that even const calls must not overlap.
  if (!Pack(containers, scratch_)) return false;
  const int n = static_cast<int>(scratch_.size());
  return Contains(scratch_.data(), n, Hash(scratch_.data(), n));
}

void VisitedSet::Add(const std::vector<ContainerPS>& containers) {
  if (!Pack(containers, scratch_)) {
    platform::LogWarning("Position not added to the closed set: a colour is out of range");
    return;
  }
  const int n = static_cast<int>(scratch_.size());
  Add(scratch_.data(), n, Hash(scratch_.data(), n));
}

Visited VisitedSet::Key(size_t i) const {
  Visited key;
#if defined(__cpp_exceptions)
  if (i >= entryCount_) throw std::out_of_range("VisitedSet::Key");
#else
  if (i >= entryCount_) std::abort();
#endif
  const Entry& e = entries_[i];
  for (uint32_t t = 0; t < e.count; ++t) {
    const Word w = words_[e.offset + t];
    for (int s = 0; s < tube_pack::Count(w); ++s) key.visited.push_back(tube_pack::ColorAt(w, s));
    key.visited.push_back(ColorCode::NONE);
  }
  return key;
}

// ---- PuzzuleSolver ----

PuzzuleSolver* PuzzuleSolver::instance = nullptr;

PuzzuleSolver::PuzzuleSolver(SolverHost* host) : host_(host) {
  if (instance == nullptr) instance = this;
}

PuzzuleSolver::~PuzzuleSolver() {
  // Other solvers still alive do not take over; instance stays null until another one is
  // constructed.
  if (instance == this) instance = nullptr;
}

int PuzzuleSolver::ItemCount() const { return host_ != nullptr ? host_->LevelItemCount() : 0; }

bool PuzzuleSolver::CopyLiveBoard() {
  board_.clear();
  if (host_ == nullptr) return true;
  const int n = host_->ContainerCount();
  for (int i = 0; i < n; ++i) {
    // The reference holds only until the next emplace_back, which may move the tubes.
    ContainerPS& c = board_.emplace_back(host_->ContainerId(i), host_->ContainerCapacity(i));
    const int entries = host_->ContainerItemCount(i);
    for (int s = 0; s < entries; ++s) {
      const ColorCode* color = host_->ContainerItemColor(i, s);
      if (color == nullptr) {
        platform::Log("Item null");
        // The balls above a gap move down: first ball, gap, second ball becomes a tube of two.
        continue;
      }
      // Tested before AddItem, which would merely drop the ball and let the search run on a board
      // that differs from the live one.
      if (c.items.size() >= ItemPSList::kMaxItems) {
        platform::LogWarning("Board not supported by the solver: tube " + std::to_string(c.id) + " holds more than " +
                             std::to_string(ItemPSList::kMaxItems) + " balls");
        return false;
      }
      c.AddItem(ItemPS{*color});
    }
  }
  return true;
}

namespace {

bool LoadOrLog(solver_detail::Position& position, const std::vector<ContainerPS>& containers) {
  std::string why;
  if (position.Load(containers, why)) return true;
  platform::LogWarning("Board not supported by the solver: " + why);
  return false;
}

}  // namespace

bool PuzzuleSolver::LoadLiveBoard() {
  // Straight from the live board into the packed position when the board is plain; anything
  // else (a missing ball entry, a tube or colour beyond the packed form, an id twice) takes the
  // general way, which logs it.
  const int n = host_ != nullptr ? host_->ContainerCount() : 0;
  if (n <= solver_detail::Position::kMaxTubes) {
    solver_detail::Position& p = position_;
    p.Begin();
    uint64_t smallIds = 0;  // ids 0..63 seen so far
    bool plain = true;
    for (int i = 0; i < n && plain; ++i) {
      const int32_t id = host_->ContainerId(i);
      const int32_t capacity = host_->ContainerCapacity(i);
      const int entries = host_->ContainerItemCount(i);
      // Leaving the loop early keeps p.size() below n, and that sends the board the general way.
      // Entries may exceed the capacity just because some are missing; the copy counts real balls
      // only.
      if (capacity < 0 || capacity > tube_pack::kMaxBalls || entries > capacity) break;
      if (id >= 0 && id < 64) {
        if ((smallIds >> id) & 1u) break;
        smallIds |= uint64_t{1} << id;
      } else {
        // The mask has no bit for these ids, so each is compared with every earlier tube.
        for (int k = 0; k < i; ++k) plain = plain && p.id(k) != id;
      }
      Word w = tube_pack::Empty();
      for (int s = 0; s < entries && plain; ++s) {
        const ColorCode* color = host_->ContainerItemColor(i, s);
        // A missing ball becomes -1, so the range test below turns away both cases.
        const auto v = color != nullptr ? static_cast<int32_t>(*color) : -1;
        if (v < 0 || v > tube_pack::kMaxColorValue) plain = false;
        else w = tube_pack::PushOne(w, *color);
      }
      if (!plain) break;
      p.AddTube(id, capacity, w);
    }
    if (p.size() == n) {
      p.Finish();
      return true;
    }
  }
  return CopyLiveBoard() && LoadOrLog(position_, board_);
}

// Clears neither timer nor visitedSet: expansions add up over calls until Search resets them. On
// failure the plan is left untouched.
bool PuzzuleSolver::SolvePuzzle(const std::vector<ContainerPS>& containers, VisitedSet& visitedSet,
                                std::vector<MoveItemPS>& plan) {
  if (!LoadOrLog(position_, containers) || !Run(visitedSet)) return false;
  // Deepest move first, as a recursive search hands them back.
  plan.insert(plan.end(), path_.rbegin(), path_.rend());
  return true;
}

// Each turn takes the next move of the deepest frame, tries it, then finishes, skips it or plays
// it. With a budget of 200 and the timer at 0, at most 200 positions are entered after the start;
// after that at most one more move is tried, and it counts only if it solves the board.
bool PuzzuleSolver::Run(VisitedSet& visitedSet) {
  solver_detail::Position& p = position_;
  const int n = p.size();
  const int itemCount = ItemCount();
  const int32_t budget = stopSearchingTime;
  int32_t expansions = timer;
  // The start counts as entered, so that a move leading back to it is recognised.
  visitedSet.Add(p.tubes(), n, p.hash());

  // frames_[0, depth) is the path: one frame per position from the start, each with its
  // cursor over the moves left to try there.
  if (frames_.empty()) frames_.resize(64);
  size_t depth = 1;
  p.Start(frames_[0].moves);

  for (;;) {
    Frame& f = frames_[depth - 1];
    solver_detail::Move m;
    if (!p.Next(f.moves, m)) {
      // No move left here: back to the parent position.
      if (--depth == 0) break;
      Frame& parent = frames_[depth - 1];
      // The parent's current move is the one that led here, and its undo record was filled when it
      // was played.
      p.Revert(parent.current, parent.undo);
      if (expansions >= budget) break;
      continue;
    }

    const solver_detail::Position::Trial trial = p.Try(m);
    // A solving move is taken even when the budget is spent.
    if (trial.sortedCount == itemCount) {
      // The solving move is noted but not played: RecordPath reads its two tubes from the position
      // as it stands before the move.
      f.current = m;
      timer = expansions;
      RecordPath(depth);
      return true;
    }
    if (expansions >= budget) break;
    if (p.LeadsInto(visitedSet, m, trial)) continue;
    // Into the new position: timer, closed set, and a frame of its own.
    f.current = m;
    if (depth == frames_.size()) frames_.resize(frames_.size() * 2);  // moves the frames: `f` is stale
    p.Apply(m, trial, frames_[depth - 1].undo);
    ++expansions;
    // The new frame sits at index depth, which then grows: from depth 1 it fills frames_[1] and
    // leaves depth at 2. The resize above guarantees the slot.
    p.Start(frames_[depth++].moves);  // before the copy into the closed set, while the marks are at hand
    visitedSet.Add(p.tubes(), n, trial.hash);
  }
  timer = expansions;
  return false;
}

void PuzzuleSolver::RecordPath(size_t depth) {
  // Each move with its two tubes as they were where it was generated: the undo record of a
  // played move holds them, and the last (solving) move was tried from the current position.
  path_.resize(depth);
  auto fill = [this](ContainerPS& c, int i, Word w) {
    c.id = position_.id(i);
    c.capacity = position_.capacity(i);
    const int count = tube_pack::Count(w);
    c.items.resize(count);
    // Four balls a step (kMaxItems is a multiple of four); the entries beyond the count are not
    // part of the list, so what they get does not matter.
    static_assert(ItemPSList::kMaxItems % 4 == 0);
    // Whole groups of four are written: 6 balls take the steps s = 0 and s = 4 and fill entries 0
    // to 7.
    for (int s = 0; s < count; s += 4) {
      const Word x = w >> (tube_pack::kBitsPerBall * s);
      c.items[s] = ItemPS{tube_pack::ColorAt(x, 0)};
      c.items[s + 1] = ItemPS{tube_pack::ColorAt(x, 1)};
      c.items[s + 2] = ItemPS{tube_pack::ColorAt(x, 2)};
      c.items[s + 3] = ItemPS{tube_pack::ColorAt(x, 3)};
    }
  };
  for (size_t j = 0; j < depth; ++j) {
    const Frame& f = frames_[j];
    const solver_detail::Move m = f.current;
    const bool last = j + 1 == depth;
    // For a path of three moves, the first two read their undo records and the third reads the
    // current position.
    const Word wo = last ? position_.tubes()[m.origin] : f.undo.origin;
    const Word wd = last ? position_.tubes()[m.destination] : f.undo.destination;
    MoveItemPS& step = path_[j];
    fill(step.origin, m.origin, wo);
    fill(step.destination, m.destination, wd);
    step.item = ItemPS{tube_pack::Top(wo)};
  }
}

bool PuzzuleSolver::Search() {
  if (!answers) answers.emplace();
  // Run continues from whatever these two hold, so both must be reset before it.
  visited.Clear();
  timer = 0;
  // The plan comes out first move first, as the callers want it after reversing the
  // deepest-first list; the path buffer and the plan trade places, so nothing is copied.
  if (LoadLiveBoard() && Run(visited)) {
    // path_ receives the old plan, which the next RecordPath overwrites.
    answers->swap(path_);
  } else {
    answers->clear();
  }
  return !answers->empty();
}

// Searches even when the current plan still fits, and leaves bestMoves alone.
bool PuzzuleSolver::PlayPuzzleSolverOnClick() {
  Search();
  solveAgain = false;
  movesPlayedFromSolver = 0;
  if (answers->empty() && host_ != nullptr) host_->NoMovesLeftHelp();
  return !answers->empty();
}

std::optional<PlayableMove> PuzzuleSolver::PlayPuzzleSolver() {
  if (!solveAgain && answers && movesPlayedFromSolver >= 0 && movesPlayedFromSolver < static_cast<int32_t>(answers->size())) {
    return ConvertMoveToPlayable((*answers)[static_cast<size_t>(movesPlayedFromSolver)]);
  }
  Search();
  platform::Log("Solved in moves " + std::to_string(answers->size()));
  solveAgain = false;
  movesPlayedFromSolver = 0;
  if (!isBestMoveSet) {
    isBestMoveSet = true;
    bestMoves = static_cast<int32_t>(answers->size());
    if (host_ != nullptr) host_->OnBestMovesSet(bestMoves);
  }
  if (answers->empty()) {
    // The budget ran out on a board the exact search has shown solvable: its move.
    if (host_ != nullptr) {
      if (const auto exact = host_->ConfirmedMove()) {
        PlayableMove move;
        move.originId = exact->first;
        move.destinationId = exact->second;
        move.origin = host_->GetContainer(exact->first);
        move.destination = host_->GetContainer(exact->second);
        return move;
      }
    }
    return std::nullopt;
  }
  return ConvertMoveToPlayable(answers->front());
}

void PuzzuleSolver::CheckPlayingMoveFromSolver(int32_t origin, int32_t destination) {
  if (host_ != nullptr && (host_->IsTutorialOn() || host_->IsLevelCompleted())) return;
  if (answers && movesPlayedFromSolver >= 0 && movesPlayedFromSolver < static_cast<int32_t>(answers->size())) {
    const MoveItemPS& expected = (*answers)[static_cast<size_t>(movesPlayedFromSolver)];
    // Matched by tube ids alone; the recorded balls are not compared with the board.
    if (expected.origin.id == origin && expected.destination.id == destination) {
      solveAgain = false;
      ++movesPlayedFromSolver;
      return;
    }
  }
  solveAgain = true;
  movesPlayedFromSolver = 0;
  // Searches the live board, so the player's move must already be on it. The call also sets
  // solveAgain back to false.
  PlayPuzzleSolverOnClick();
}

// Does not search itself, so several resets in a row cost a single search at the next hint.
void PuzzuleSolver::ResetSolver() {
  solveAgain = true;
  movesPlayedFromSolver = 0;
}

PlayableMove PuzzuleSolver::ConvertMoveToPlayable(const MoveItemPS& answer) const {
  PlayableMove move;
  move.originId = answer.origin.id;
  move.destinationId = answer.destination.id;
  // Without a host the ids are still filled in and both pointers stay null.
  if (host_ != nullptr) {
    move.origin = host_->GetContainer(answer.origin.id);
    move.destination = host_->GetContainer(answer.destination.id);
  }
  return move;
}

// ---- Search internals on ContainerPS lists (inspection, tests) ----

Visited PuzzuleSolver::GetContainersState(const std::vector<ContainerPS>& containers) const {
  // Same layout as VisitedSet::Key, so the two keys can be compared directly.
  Visited key;
  for (const ContainerPS& c : containers) {
    for (const ItemPS& item : c.items) key.visited.push_back(item.color);
    key.visited.push_back(ColorCode::NONE);
  }
  return key;
}

std::vector<MoveItemPS> PuzzuleSolver::GetPossibleMoves(const std::vector<ContainerPS>& containers) const {
  solver_detail::Position position;
  std::vector<solver_detail::Move> moves;
  std::vector<MoveItemPS> out;
  if (!LoadOrLog(position, containers)) return out;
  const size_t n = containers.size();
  // Generate gets a bare pointer, so the buffer is first sized for every ordered pair of tubes, 20
  // for 5 tubes, then cut to the number returned.
  moves.resize(n * (n > 0 ? n - 1 : 0));
  moves.resize(static_cast<size_t>(position.Generate(moves.data())));
  for (const solver_detail::Move& m : moves) {
    const ContainerPS& o = containers[m.origin];
    out.push_back(MoveItemPS{o, containers[m.destination], o.items.back()});
  }
  return out;
}

std::vector<ContainerPS> PuzzuleSolver::GetNewContainers(const std::vector<ContainerPS>& containers) const { return containers; }

void PuzzuleSolver::PlayMove(std::vector<ContainerPS>& containers, const MoveItemPS& move) const {
  auto byId = [&containers](int32_t id) -> ContainerPS* {
    for (ContainerPS& c : containers) {
      if (c.id == id) return &c;
    }
    return nullptr;
  };
  ContainerPS* origin = byId(move.origin.id);
  ContainerPS* destination = byId(move.destination.id);
  if (origin == nullptr || destination == nullptr || origin == destination) return;
  // Counted before any ball moves, because ColorsOf reads the tubes as they are at the time of the
  // call.
  const int carried = pour_rule::PourCount(origin->items.size(), ColorsOf(*origin), destination->items.size(),
                                           ColorsOf(*destination), destination->capacity);
  for (int i = 0; i < carried; ++i) destination->AddItem(*origin->RemoveFromLast());
}

bool PuzzuleSolver::IsPuzzleSolved(const std::vector<ContainerPS>& containers) const {
  int sorted = 0;
  for (const ContainerPS& c : containers) sorted += c.IsContainerSorted() ? 1 : 0;
  // The same test as in Run: the number of sorted tubes must equal the level's item count.
  return sorted == ItemCount();
}

bool PuzzuleSolver::IsVisited(const VisitedSet& visitedSet, const std::vector<ContainerPS>& containers) const {
  return visitedSet.Contains(containers);
}
