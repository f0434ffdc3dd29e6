#include "solver/solver_board.h"

#include <array>

namespace solver_board {
namespace {

// The false result lets a bool function report and leave in one return; the functions returning an
// optional ignore it. A null error just drops the reason.
bool Fail(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return false;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<SolverBoard> ParseBoardText(std::string_view text, int capacity, std::string* error) {
  if (capacity < 1 || capacity > ItemPSList::kMaxItems) {
    Fail(error, "capacity must be 1.." + std::to_string(ItemPSList::kMaxItems));
    return std::nullopt;
  }
  SolverBoard board;
  std::array<bool, kColorCount> used{};
  text = Trim(text);
  // Tested after trimming, so a blank text is refused rather than read as one empty tube, while
  // "," is read as two.
  if (text.empty()) {
    Fail(error, "empty board");
    return std::nullopt;
  }
  size_t pos = 0;
  // Each pass turns one field into a tube, and the field with no comma after it is stored before
  // the break. At capacity 3, "aab,,b" gives tubes of 3, 0 and 1 balls; a trailing comma adds an
  // empty tube.
  for (;;) {
    const size_t comma = text.find(',', pos);
    const std::string_view field = Trim(text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
    const int index = static_cast<int>(board.tubes.size());
    // The index equals the number of tubes already stored, so the 64th field passes and the 65th
    // is refused.
    if (index >= kMaxTextTubes) {
      Fail(error, "more than " + std::to_string(kMaxTextTubes) + " tubes");
      return std::nullopt;
    }
    if (static_cast<int>(field.size()) > capacity) {
      Fail(error, "tube " + std::to_string(index) + " holds " + std::to_string(field.size()) + " balls, capacity is " +
                      std::to_string(capacity));
      return std::nullopt;
    }
    ContainerPS tube(index, capacity);
    for (size_t k = field.size(); k-- > 0;) {  // top first in the text, bottom first in the tube
      const char ch = field[k];
      // This also refuses a space inside a field, as Trim strips only the ends, and it keeps the
      // index into `used` in range.
      if (ch < 'a' || ch >= 'a' + kColorCount) {
        Fail(error, std::string("tube ") + std::to_string(index) + ": '" + ch + "' is not a colour letter (a..r)");
        return std::nullopt;
      }
      used[static_cast<size_t>(ch - 'a')] = true;
      tube.items.push_back(ItemPS{static_cast<ColorCode>(ch - 'a')});
    }
    board.tubes.push_back(tube);
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  for (bool u : used) board.itemCount += u ? 1 : 0;
  return board;
}

// The capacity is not written, so whoever parses the text again must supply it.
std::string BoardText(const SolverBoard& board) {
  std::string out;
  for (size_t i = 0; i < board.tubes.size(); ++i) {
    if (i > 0) out += ',';
    const ItemPSList& items = board.tubes[i].items;
    for (int k = items.size(); k-- > 0;) out += static_cast<char>('a' + static_cast<int>(items[k].color));
  }
  return out;
}

std::optional<SolverBoard> BoardFromDeal(int containerCount, int itemCount, const std::vector<ColorCode>& items, int capacity,
                                         std::string* error) {
  if (capacity < 1 || capacity > ItemPSList::kMaxItems) {
    Fail(error, "capacity must be 1.." + std::to_string(ItemPSList::kMaxItems));
    return std::nullopt;
  }
  if (containerCount < 3 || containerCount > 18) {
    Fail(error, "containerCount " + std::to_string(containerCount) + " is not 3..18");
    return std::nullopt;
  }
  if (itemCount < 0 || itemCount > containerCount) {
    Fail(error, "itemCount " + std::to_string(itemCount) + " is not 0..containerCount");
    return std::nullopt;
  }
  const size_t needed = static_cast<size_t>(itemCount) * static_cast<size_t>(capacity);
  if (items.size() < needed) {
    Fail(error, "items holds " + std::to_string(items.size()) + " colours, the board needs " + std::to_string(needed));
    return std::nullopt;
  }
  SolverBoard board;
  board.itemCount = itemCount;
  size_t s = 0;
  for (int t = 0; t < containerCount; ++t) {
    ContainerPS tube(t, capacity);
    if (t < itemCount) {
      for (int i = 0; i < capacity; ++i, ++s) {
        const ColorCode c = items[s];
        if (!IsBallColor(c)) {
          Fail(error, "items[" + std::to_string(s) + "] is not a ball colour");
          return std::nullopt;
        }
        tube.items.push_back(ItemPS{c});
      }
    }
    board.tubes.push_back(tube);
  }
  return board;
}

SolverBoard FromState(const BoardState& state) {
  SolverBoard board;
  board.itemCount = state.itemCount;
  for (int t = 0; t < state.TubeCount(); ++t) {
    ContainerPS& tube = board.tubes.emplace_back(t, state.tubes[static_cast<size_t>(t)].capacity);
    for (ColorCode c : state.tubes[static_cast<size_t>(t)].balls) tube.AddItem(ItemPS{c});
  }
  return board;
}

// Tube ids are dropped; FromState numbers the tubes by position again.
BoardState ToState(const SolverBoard& board) {
  BoardState state;
  state.itemCount = board.itemCount;
  for (const ContainerPS& t : board.tubes) {
    BoardTube& tube = state.tubes.emplace_back(BoardTube{t.capacity, {}});
    for (const ItemPS& item : t.items) tube.balls.push_back(item.color);
  }
  return state;
}

bool IsWellFormed(const SolverBoard& board, std::string* error) {
  std::array<int, kColorCount> counts{};
  // Negative until the first tube sets the capacity that the others must share.
  int capacity = -1;
  for (const ContainerPS& t : board.tubes) {
    if (capacity < 0) capacity = t.capacity;
    if (t.capacity != capacity) return Fail(error, "tubes of different capacities");
    for (const ItemPS& item : t.items) {
      // Must come before the count, which uses the colour as an array index.
      if (!IsBallColor(item.color)) return Fail(error, "a ball has no colour");
      ++counts[static_cast<size_t>(item.color)];
    }
  }
  int colours = 0;
  for (size_t c = 0; c < counts.size(); ++c) {
    if (counts[c] == 0) continue;
    ++colours;
    if (counts[c] != capacity) {
      return Fail(error, "colour " + std::string(1, static_cast<char>('a' + c)) + " has " + std::to_string(counts[c]) +
                             " balls, not " + std::to_string(capacity));
    }
  }
  // Catches a colour that is missing altogether, since the loop above skips zero counts.
  if (colours != board.itemCount) {
    return Fail(error, std::to_string(colours) + " colours on the board, the level has " + std::to_string(board.itemCount));
  }
  return true;
}

}  // namespace solver_board
