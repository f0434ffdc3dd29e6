/*
 * Searches the live board depth-first, within an expansion budget, for moves that bring the number
 * of sorted tubes up to the host's item count. Search copies the board into board_ and Run
 * explores it on position_, with the move lists of the current path back to back in moves_ and
 * their ranges in frames_. When a move solves the board, RecordPath replays the path from start_
 * to note the tubes of each move, and Search swaps the result into answers. Hints read answers at
 * movesPlayedFromSolver, and a player's move that differs from the plan starts a new search.
 */
#include "solver/puzzule_solver.h"

#include <algorithm>
#include <string>

#include "board/pour_rule.h"
#include "platform/log.h"

using tube_pack::Word;

namespace {

auto ColorsOf(const ContainerPS& c) {
  // The tube is captured by reference and must stay alive while the callable is in use.
  return [&c](int i) { return c.items[i].color; };
}

}  // namespace

// ---- ContainerPS ----

ContainerPS::ContainerPS(int32_t tubeId, int32_t tubeCapacity, std::initializer_list<ColorCode> bottomFirst)
    : id(tubeId), capacity(tubeCapacity) {
  // Balls go in from the bottom up, so the last colour listed ends on top.
  for (ColorCode c : bottomFirst) AddItem(ItemPS{c});
}

bool ContainerPS::IsContainerSorted() const {
  return pour_rule::IsSorted(items.size(), ColorsOf(*this), capacity);
}

bool ContainerPS::IsContainsSameItems() const { return pour_rule::IsSameColor(items.size(), ColorsOf(*this)); }

void ContainerPS::AddItem(ItemPS item) {
  if (!items.push_back(item)) {
    platform::LogWarning("Solver tube " + std::to_string(id) + " cannot hold more than " +
                         std::to_string(ItemPSList::kMaxItems) + " balls");
  }
}

std::optional<ItemPS> ContainerPS::RemoveFromLast() {
  // An empty tube is left as it is and gives nullopt, so callers must test the result or know that
  // a ball is there.
  if (items.empty()) return std::nullopt;
  const ItemPS top = items.back();
  items.pop_back();
  return top;
}

// ---- VisitedSet ----

void VisitedSet::Clear() {
  entries_.clear();
  words_.clear();
  // 0 means a free slot. The table keeps its size, so clearing costs as much as the largest search
  // so far made it.
  std::fill(slots_.begin(), slots_.end(), 0u);
}

uint64_t VisitedSet::Hash(const Word* tubes, int count) {
  uint64_t h = 0;
  // The tube's index goes into its hash, so the same stacks in another order are not treated as
  // the same position by design of the key.
  for (int i = 0; i < count; ++i) h ^= tube_pack::TubeHash(i, tubes[i]);
  return h;
}

// Slots hold an entry's index plus one, leaving 0 for free. The old slots need not be read,
// because each entry keeps its hash and the table is rebuilt from entries_.
void VisitedSet::Grow() {
  const size_t size = std::max<size_t>(256, slots_.size() * 2);
  slots_.assign(size, 0u);
  // The size is a power of two, so the mask acts as a remainder: hash 259 in 256 slots lands on 3.
  const size_t mask = size - 1;
  for (size_t k = 0; k < entries_.size(); ++k) {
    size_t i = entries_[k].hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = static_cast<uint32_t>(k + 1);
  }
}

void VisitedSet::Add(const Word* tubes, int count, uint64_t hash) {
  // Must come before the push: Grow inserts all of entries_, so an entry pushed earlier would land
  // in the table twice. With 256 slots, the 128th entry still fits and the 129th makes the table
  // grow, so a probe is sure to find a free slot.
  if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
  // The offset is the length of words_ before this position's tubes are appended.
  entries_.push_back(Entry{hash, static_cast<uint32_t>(words_.size()), static_cast<uint32_t>(count)});
  words_.insert(words_.end(), tubes, tubes + count);
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  // After the push, the size is the new entry's index plus one, which is just what a slot stores.
  slots_[i] = static_cast<uint32_t>(entries_.size());
}

bool VisitedSet::Pack(const std::vector<ContainerPS>& containers, std::vector<Word>& out) {
  out.clear();
  for (const ContainerPS& c : containers) {
    Word w = tube_pack::Empty();
    for (const ItemPS& item : c.items) {
      const auto v = static_cast<int32_t>(item.color);
      // One colour out of range fails the whole position; what out holds by then is incomplete.
      if (v < 0 || v > tube_pack::kMaxColorValue) return false;
      w = tube_pack::Push(w, item.color, 1);
    }
    out.push_back(w);
  }
  return true;
}

bool VisitedSet::Contains(const std::vector<ContainerPS>& containers) const {
  // A position that cannot be packed is reported as not visited, in line with Add, which does not
  // store it.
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
  // Throws std::out_of_range when there is no i-th position.
  const Entry& e = entries_.at(i);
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
  // A solver that is not the registered one leaves the pointer alone when it goes.
  if (instance == this) instance = nullptr;
}

int PuzzuleSolver::ItemCount() const { return host_ != nullptr ? host_->LevelItemCount() : 0; }

bool PuzzuleSolver::CopyLiveBoard() {
  board_.clear();
  // Without a host the board is empty, and that counts as success.
  if (host_ == nullptr) return true;
  const int n = host_->ContainerCount();
  for (int i = 0; i < n; ++i) {
    ContainerPS& c = board_.emplace_back(host_->ContainerId(i), host_->ContainerCapacity(i));
    const int entries = host_->ContainerItemCount(i);
    for (int s = 0; s < entries; ++s) {
      const ColorCode* color = host_->ContainerItemColor(i, s);
      if (color == nullptr) {
        platform::Log("Item null");
        // Skipping closes the gap, so the solver's tube can hold fewer balls than the live tube
        // has entries.
        continue;
      }
      if (c.items.size() >= ItemPSList::kMaxItems) {
        platform::LogWarning("Board not supported by the solver: tube " + std::to_string(c.id) + " holds more than " +
                             std::to_string(ItemPSList::kMaxItems) + " balls");
        // board_ is incomplete at this point; Search does not go on to Run with it.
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

bool PuzzuleSolver::SolvePuzzle(const std::vector<ContainerPS>& containers, VisitedSet& visitedSet,
                                std::vector<MoveItemPS>& plan) {
  // Neither visitedSet nor timer is reset here, so positions and expansions from earlier calls
  // still count. The plan is appended to, and only on success.
  if (!Run(containers, visitedSet)) return false;
  // Deepest move first, as a recursive search hands them back.
  plan.insert(plan.end(), path_.rbegin(), path_.rend());
  return true;
}

// Walks the tree with an explicit stack instead of recursion. A move is first tried; only one that
// neither solves the board nor leads into a visited position is played. With a budget of 3 and the
// timer at 0, at most three positions are entered after the start, and then one more move may be
// tried in case it solves the board.
bool PuzzuleSolver::Run(const std::vector<ContainerPS>& containers, VisitedSet& visitedSet) {
  solver_detail::Position& p = position_;
  if (!LoadOrLog(p, containers)) return false;
  const int n = p.size();
  const int itemCount = ItemCount();
  visitedSet.Add(p.tubes(), n, p.hash());
  // position_ changes in place during the search, so RecordPath needs this copy of the start.
  start_.assign(p.words().begin(), p.words().end());

  // moves_ holds one move list per position on the path; frames_[0, depth_) is the path.
  const size_t perPosition = static_cast<size_t>(n) * static_cast<size_t>(n > 0 ? n - 1 : 0);
  // Opens a frame for the current position, with its moves written from begin on. Both vectors may
  // move here, so references to frames taken earlier must not be used after the call.
  auto enter = [this, perPosition, &p](uint32_t begin) {
    // Generate writes through a bare pointer, so there must be room for the most moves possible:
    // 20 for 5 tubes.
    if (moves_.size() < begin + perPosition) moves_.resize(std::max(moves_.size() * 2, begin + perPosition));
    if (frames_.size() <= depth_) frames_.resize(std::max<size_t>(64, frames_.size() * 2));
    Frame& f = frames_[depth_++];
    f.begin = begin;
    f.end = begin + static_cast<uint32_t>(p.Generate(moves_.data() + begin));
    f.next = begin;
  };
  depth_ = 0;
  enter(0);

  for (;;) {
    Frame& f = frames_[depth_ - 1];
    if (f.next == f.end) {
      // No move left here: back to the parent position.
      if (--depth_ == 0) return false;
      Frame& parent = frames_[depth_ - 1];
      // next already points past the move that was played, so that move is at next - 1.
      p.Revert(moves_[parent.next - 1], parent.undo);
      // A spent budget ends the search here, before the parent's remaining moves are tried.
      if (timer >= stopSearchingTime) return false;
      continue;
    }

    const solver_detail::Move m = moves_[f.next++];
    const solver_detail::Position::Trial trial = p.Try(m);
    // A solving move is taken even when the budget is spent.
    if (trial.sortedCount == itemCount) {
      RecordPath();
      return true;
    }
    // Comes after the solved test and before the move is played, so timer does not pass the budget
    // within a search.
    if (timer >= stopSearchingTime) return false;
    if (p.LeadsInto(visitedSet, m, trial)) continue;
    // The undo record belongs to the frame the move starts from, where the way back looks for it.
    p.Apply(m, trial, f.undo);
    ++timer;
    visitedSet.Add(p.tubes(), n, p.hash());
    // The new list starts right after this frame's own: if the start has 12 moves at 0 to 11, its
    // child begins at 12. The next sibling reuses that room once the child is given up.
    enter(f.end);
  }
}

void PuzzuleSolver::RecordPath() {
  // Replay the path from the start to record each move's tubes as they were.
  replay_.assign(start_.begin(), start_.end());
  Word* t = replay_.data();
  const size_t depth = depth_;
  path_.resize(depth);
  auto fill = [this](ContainerPS& c, int i, Word w) {
    // position_ supplies only the id and capacity, which a pour does not change; the balls come
    // from the replayed words.
    c.id = position_.id(i);
    c.capacity = position_.capacity(i);
    const int count = tube_pack::Count(w);
    c.items.resize(count);
    for (int s = 0; s < count; ++s) c.items[s] = ItemPS{tube_pack::ColorAt(w, s)};
  };
  for (size_t j = 0; j < depth; ++j) {
    // Each frame's next stands one past the move taken from it, the solving move included.
    const solver_detail::Move m = moves_[frames_[j].next - 1];
    const Word wo = t[m.origin];
    const Word wd = t[m.destination];
    MoveItemPS& step = path_[j];
    fill(step.origin, m.origin, wo);
    fill(step.destination, m.destination, wd);
    step.item = ItemPS{tube_pack::Top(wo)};
    // Worked out from wo and wd, the tubes before the pour, so writing the origin first does not
    // disturb the destination.
    const int carried = tube_pack::PourCount(wo, wd, position_.capacity(m.destination));
    t[m.origin] = tube_pack::Pop(wo, carried);
    t[m.destination] = tube_pack::Push(wd, tube_pack::Top(wo), carried);
  }
}

bool PuzzuleSolver::Search() {
  if (!answers) answers.emplace();
  visited.Clear();
  // Run counts on from the present value, so a search that should have its full budget needs this
  // reset.
  timer = 0;
  // The plan comes out first move first, as the callers want it after reversing the
  // deepest-first list; the path buffer and the plan trade places, so nothing is copied.
  if (CopyLiveBoard() && Run(board_, visited)) {
    answers->swap(path_);
  } else {
    // An empty plan stands for both a board that could not be taken and a search that found
    // nothing.
    answers->clear();
  }
  return !answers->empty();
}

bool PuzzuleSolver::PlayPuzzleSolverOnClick() {
  Search();
  solveAgain = false;
  movesPlayedFromSolver = 0;
  // The stuck help is shown from here and not from PlayPuzzleSolver, which just returns nullopt.
  if (answers->empty() && host_ != nullptr) host_->NoMovesLeftHelp();
  return !answers->empty();
}

std::optional<PlayableMove> PuzzuleSolver::PlayPuzzleSolver() {
  // With a plan of 3 moves, indexes 0 to 2 give a stored move and 3 leads to a new search.
  if (!solveAgain && answers && movesPlayedFromSolver >= 0 &&
      movesPlayedFromSolver < static_cast<int32_t>(answers->size())) {
    return ConvertMoveToPlayable((*answers)[static_cast<size_t>(movesPlayedFromSolver)]);
  }
  Search();
  platform::Log("Solved in moves " + std::to_string(answers->size()));
  solveAgain = false;
  movesPlayedFromSolver = 0;
  // Later searches leave bestMoves as it is, so it keeps the length found by the first one made
  // here.
  if (!isBestMoveSet) {
    isBestMoveSet = true;
    bestMoves = static_cast<int32_t>(answers->size());
    if (host_ != nullptr) host_->OnBestMovesSet(bestMoves);
  }
  if (answers->empty()) return std::nullopt;
  return ConvertMoveToPlayable(answers->front());
}

void PuzzuleSolver::CheckPlayingMoveFromSolver(int32_t origin, int32_t destination) {
  // Moves made in the tutorial or after the level is completed neither advance the plan nor start
  // a search.
  if (host_ != nullptr && (host_->IsTutorialOn() || host_->IsLevelCompleted())) return;
  if (answers && movesPlayedFromSolver >= 0 && movesPlayedFromSolver < static_cast<int32_t>(answers->size())) {
    const MoveItemPS& expected = (*answers)[static_cast<size_t>(movesPlayedFromSolver)];
    if (expected.origin.id == origin && expected.destination.id == destination) {
      solveAgain = false;
      ++movesPlayedFromSolver;
      return;
    }
  }
  solveAgain = true;
  movesPlayedFromSolver = 0;
  // A move off the plan, or one made when the plan is used up, searches at once from the live
  // board, which must already show that move.
  PlayPuzzleSolverOnClick();
}

void PuzzuleSolver::ResetSolver() {
  // The old plan stays in answers, but this flag keeps PlayPuzzleSolver from using it.
  solveAgain = true;
  movesPlayedFromSolver = 0;
}

PlayableMove PuzzuleSolver::ConvertMoveToPlayable(const MoveItemPS& answer) const {
  PlayableMove move;
  move.originId = answer.origin.id;
  move.destinationId = answer.destination.id;
  // The pointers can only come from the host; without one just the ids are set.
  if (host_ != nullptr) {
    move.origin = host_->GetContainer(answer.origin.id);
    move.destination = host_->GetContainer(answer.destination.id);
  }
  return move;
}

// ---- Search internals on ContainerPS lists (inspection, tests) ----

Visited PuzzuleSolver::GetContainersState(const std::vector<ContainerPS>& containers) const {
  Visited key;
  for (const ContainerPS& c : containers) {
    for (const ItemPS& item : c.items) key.visited.push_back(item.color);
    // NONE closes each tube, so 3 | 3 in two tubes differs from 3, 3 in one.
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
  moves.resize(n * (n > 0 ? n - 1 : 0));
  moves.resize(static_cast<size_t>(position.Generate(moves.data())));
  for (const solver_detail::Move& m : moves) {
    // A move names its tubes by their place in the list, not by id. back() needs a ball, so this
    // relies on Generate not offering an empty origin.
    const ContainerPS& o = containers[m.origin];
    out.push_back(MoveItemPS{o, containers[m.destination], o.items.back()});
  }
  return out;
}

std::vector<ContainerPS> PuzzuleSolver::GetNewContainers(const std::vector<ContainerPS>& containers) const {
  return containers;
}

void PuzzuleSolver::PlayMove(std::vector<ContainerPS>& containers, const MoveItemPS& move) const {
  // Returns the first tube with the id, so ids are expected to be unique.
  auto byId = [&containers](int32_t id) -> ContainerPS* {
    for (ContainerPS& c : containers) {
      if (c.id == id) return &c;
    }
    return nullptr;
  };
  ContainerPS* origin = byId(move.origin.id);
  ContainerPS* destination = byId(move.destination.id);
  if (origin == nullptr || destination == nullptr || origin == destination) return;
  // The count is fixed before the first ball moves; the loop then relies on the origin holding at
  // least that many.
  const int carried = pour_rule::PourCount(origin->items.size(), ColorsOf(*origin), destination->items.size(),
                                           ColorsOf(*destination), destination->capacity);
  for (int i = 0; i < carried; ++i) destination->AddItem(*origin->RemoveFromLast());
}

bool PuzzuleSolver::IsPuzzleSolved(const std::vector<ContainerPS>& containers) const {
  int sorted = 0;
  for (const ContainerPS& c : containers) sorted += c.IsContainerSorted() ? 1 : 0;
  // Compares the number of sorted tubes with the host's item count, as Run does for each move it
  // tries.
  return sorted == ItemCount();
}

bool PuzzuleSolver::IsVisited(const VisitedSet& visitedSet, const std::vector<ContainerPS>& containers) const {
  return visitedSet.Contains(containers);
}
