#include "solver/level_generator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Returns false so that callers can set the reason and leave in one statement; a null error drops
// the text.
bool Fail(std::string* error, std::string why) {
  if (error != nullptr) *error = std::move(why);
  return false;
}

// Ramp weight of the k-th tube count (k from 1).
uint64_t RampWeight(int k) { return static_cast<uint64_t>(k) * static_cast<uint64_t>(k + 4); }

}  // namespace

// Fisher-Yates shuffle: each step draws from the positions not yet fixed, index included, so an
// item may stay in place. Starting the range at 0 instead would make some orders likelier than
// others.
void ShuffleList(std::vector<ColorCode>& list, platform::RandomSource& random) {
  const int n = static_cast<int>(list.size());
  for (int index = 0; index < n; ++index) {
    const int j = random.Range(index, n);
    std::swap(list[static_cast<size_t>(index)], list[static_cast<size_t>(j)]);
  }
}

// Reports the first broken rule only. The minimum and maximum tube counts are checked even when a
// fixed tube count makes them unused.
bool ValidateGenerateOptions(const GenerateOptions& o, std::string* error) {
  if (o.count < 1 || o.count > 1'000'000) return Fail(error, "--count must be 1..1000000");
  if (o.capacity < 2 || o.capacity > ItemPSList::kMaxItems) {
    return Fail(error, "--capacity must be 2.." + std::to_string(ItemPSList::kMaxItems));
  }
  auto tubesOk = [](int t) { return t >= 3 && t <= 18; };
  if (o.tubes != 0 && !tubesOk(o.tubes)) return Fail(error, "--tubes must be 3..18");
  if (!tubesOk(o.minTubes) || !tubesOk(o.maxTubes) || o.minTubes > o.maxTubes) {
    return Fail(error, "--min-tubes and --max-tubes must be 3..18, min not above max");
  }
  if (o.emptyTubes < 1) return Fail(error, "--empty must be at least 1");
  if (o.colours != 0) {
    if (o.colours < 2) return Fail(error, "--colours must be at least 2 (one colour starts sorted)");
    if (o.colours > kColorCount) return Fail(error, "--colours must be at most " + std::to_string(kColorCount));
    // A fixed colour count must fit the smallest board of the run: with tubes ramping from 5, 5
    // colours are refused because the first boards would have no empty tube.
    const int smallest = o.tubes != 0 ? o.tubes : o.minTubes;
    if (o.colours >= smallest) return Fail(error, "--colours must leave at least one empty tube");
  }
  if (o.budget < 0) return Fail(error, "--budget must not be negative");
  if (o.maxDealsPerLevel < 1) return Fail(error, "--max-deals must be at least 1");
  return true;
}

// Maps a level's position to its board size, giving larger tube counts a larger share of the
// levels. With 3 to 5 tubes the weights are 5, 12 and 21, total 38; in a run of 38 levels, indexes
// 0 to 4 get 3 tubes, 5 to 16 get 4, and the rest get 5.
LevelShape RampShape(int index, const GenerateOptions& o) {
  int tubes = o.tubes;
  if (tubes == 0) {
    const int sizes = o.maxTubes - o.minTubes + 1;
    uint64_t total = 0;
    for (int k = 1; k <= sizes; ++k) total += RampWeight(k);
    // The first tube count whose share of the catalogue reaches past this level.
    uint64_t cumulative = 0;
    tubes = o.maxTubes;
    for (int k = 1; k <= sizes; ++k) {
      cumulative += RampWeight(k);
      // Cross-multiplied form of cumulative / total > index / count, which avoids rounding; 64-bit
      // values keep the products from overflowing.
      if (cumulative * static_cast<uint64_t>(o.count) > static_cast<uint64_t>(index) * total) {
        tubes = o.minTubes + k - 1;
        break;
      }
    }
  }
  // The limits matter when the colours are derived: 3 tubes with 2 empty ones would leave 1
  // colour, which is raised to 2. At least one tube stays empty, since tubes is 3 or more.
  int colours = o.colours != 0 ? o.colours : tubes - o.emptyTubes;
  if (colours > tubes - 1) colours = tubes - 1;
  if (colours < 2) colours = 2;
  if (colours > kColorCount) colours = kColorCount;
  return LevelShape{tubes, colours};
}

// Continues from the last entry, not from the highest number, so the catalogue is expected to be
// in ascending order.
int NextLevelNumber(const LevelsData& catalogue) {
  return catalogue.levels.empty() ? 1 : catalogue.levels.back().levelNumber + 1;
}

LevelGenerator::LevelGenerator(const GenerateOptions& options) : options_(options), random_(options.seed), solver_(&host_) {
  solver_.stopSearchingTime = options.budget;
}

// Redeals until the solver finds a plan or the deal limit is reached. On success, items holds the
// solved deal and the solver still holds its answer, which AddLevel reads. On failure, items holds
// the last rejected deal and deals is left untouched.
bool LevelGenerator::Deal(LevelShape shape, std::vector<ColorCode>& items, int64_t* deals) {
  const int capacity = options_.capacity;
  for (int64_t deal = 1; deal <= options_.maxDealsPerLevel; ++deal) {
    // The board builder's arrangement: colour i for tube i's worth of balls, shuffled.
    items.clear();
    for (int i = 0; i < shape.itemCount && i < shape.containerCount; ++i) {
      for (int k = 0; k < capacity; ++k) items.push_back(static_cast<ColorCode>(i));
    }
    ShuffleList(items, random_);

    SolverBoard& board = host_.board;
    board.itemCount = shape.itemCount;
    board.tubes.resize(static_cast<size_t>(shape.containerCount));
    size_t s = 0;
    for (int t = 0; t < shape.containerCount; ++t) {
      ContainerPS& tube = board.tubes[static_cast<size_t>(t)];
      tube.id = t;
      tube.capacity = capacity;
      tube.items.clear();
      // The first itemCount tubes take the shuffled balls in order and the rest stay empty. For 3
      // tubes, 2 colours and capacity 4, tubes 0 and 1 take items 0 to 3 and 4 to 7.
      if (t < shape.itemCount) {
        for (int k = 0; k < capacity; ++k) tube.items.push_back(ItemPS{items[s++]});
      }
    }
    // Kept exactly when the game's solver finds a plan, as the in-game writer keeps a level.
    if (solver_.PlayPuzzleSolverOnClick()) {
      if (deals != nullptr) *deals = deal;
      return true;
    }
  }
  return false;
}

bool LevelGenerator::AddLevel(LevelShape shape, LevelsData& out, GeneratedLevelInfo* info, std::string* error) {
  int64_t deals = 0;
  if (!Deal(shape, items_, &deals)) {
    return Fail(error, "no deal of " + std::to_string(shape.containerCount) + " tubes and " + std::to_string(shape.itemCount) +
                           " colours was solved in " + std::to_string(options_.maxDealsPerLevel) + " deals");
  }
  LevelContainers level;
  level.levelNumber = out.levels.empty() ? options_.firstLevelNumber : NextLevelNumber(out);
  level.starsEarned = 0;
  level.containerCount = shape.containerCount;
  level.itemCount = shape.itemCount;
  level.items = items_;
  out.levels.push_back(std::move(level));
  if (info != nullptr) {
    info->deals = deals;
    info->planMoves = static_cast<int>(solver_.answers->size());
    info->expansions = solver_.GetTimer();
  }
  return true;
}

// Invalid options leave the catalogue unchanged, but if a later level fails, the levels already
// appended stay in it.
bool LevelGenerator::Generate(LevelsData& out, const std::function<void(int, const GeneratedLevelInfo&)>& progress,
                              std::string* error) {
  if (!ValidateGenerateOptions(options_, error)) return false;
  out.levels.reserve(out.levels.size() + static_cast<size_t>(options_.count));
  for (int i = 0; i < options_.count; ++i) {
    GeneratedLevelInfo info;
    std::string why;
    if (!AddLevel(RampShape(i, options_), out, &info, &why)) {
      return Fail(error, "level " + std::to_string(i + 1) + ": " + why);
    }
    if (progress) progress(i + 1, info);
  }
  return true;
}

// Splits count into four single-level opening stages, weighted middle stages and a final stage of
// 18 tubes and 16 colours. A count of 4 or less just cuts the opening list short.
std::vector<CurveStage> CurveStages(int count) {
  std::vector<CurveStage> stages = {{3, 2, 1}, {4, 2, 1}, {5, 3, 1}, {4, 3, 1}};
  int left = count - 4;
  if (left <= 0) {
    stages.resize(static_cast<size_t>(std::max(count, 0)));
    return stages;
  }
  // Weights of the middle stages: more levels for more colours; the full board takes a quarter.
  std::vector<CurveStage> middle;
  std::vector<int> weights;
  for (int c = 3; c <= 16; ++c) {
    middle.push_back({c + 2, c, 0});
    weights.push_back(2 * c);
    if (c <= 8) {
      middle.push_back({c + 1, c, 0});
      weights.push_back(c);
    }
  }
  // For count 100, left is 96, so shared is 72 and last is 24. Subtracting the rounded-down three
  // quarters keeps the two parts adding up to left.
  const int last = left - left * 3 / 4;
  const int shared = left - last;
  int total = 0;
  for (int w : weights) total += w;
  int given = 0;
  for (size_t i = 0; i < middle.size(); ++i) {
    // Integer division rounds down: of 72 shared levels, weight 6 out of 299 gets 1 and weight 3
    // gets 0, so that stage is dropped below. The final stage receives the remainder, which keeps
    // the total equal to count.
    middle[i].levels = shared * weights[i] / total;
    given += middle[i].levels;
  }
  for (CurveStage& s : middle) {
    if (s.levels > 0) stages.push_back(s);
  }
  stages.push_back({18, 16, last + shared - given});
  return stages;
}

double CurveQuantile(int index, int levels, bool lastStage) {
  const double t = levels > 1 ? static_cast<double>(index) / (levels - 1) : 0.5;
  double q = lastStage ? 0.3 + 0.7 * t : 0.15 + 0.6 * t;
  if (index % 5 == 4) q += 0.25;               // a hard one
  if (index % 5 == 0 && index > 0) q -= 0.25;  // a breather after it
  return std::clamp(q, 0.0, 1.0);
}

// True when some colour on the board is at the top of no tube; the last item of a tube is its top.
// Two tubes both holding A under B bury A, while A under B beside B under A buries nothing.
bool HasBuriedColour(const SolverBoard& board) {
  std::vector<bool> onTop(static_cast<size_t>(kColorCount), false);
  std::vector<bool> used(static_cast<size_t>(kColorCount), false);
  for (const ContainerPS& t : board.tubes) {
    for (const ItemPS& item : t.items) used[static_cast<size_t>(item.color)] = true;
    if (!t.IsEmpty()) onTop[static_cast<size_t>(t.items[t.items.size() - 1].color)] = true;
  }
  for (size_t c = 0; c < used.size(); ++c) {
    if (used[c] && !onTop[c]) return true;
  }
  return false;
}

bool GenerateCurve(const CurveOptions& options, LevelsData& out, std::vector<LevelRating>* ratings,
                   const std::function<void(int kept)>& progress, std::string* error) {
  if (options.count < 1 || options.count > 1'000'000) return Fail(error, "--count must be 1..1000000");
  if (options.candidates < 1) return Fail(error, "--candidates must be at least 1");
  GenerateOptions deal;
  deal.seed = options.seed;
  deal.capacity = options.capacity;
  deal.budget = options.budget;
  deal.maxDealsPerLevel = options.maxDealsPerLevel;
  LevelGenerator generator(deal);
  RatingOptions rating;
  rating.budget = options.budget;
  std::unordered_set<std::string> seen;
  const std::vector<CurveStage> stages = CurveStages(options.count);
  struct Candidate {
    std::vector<ColorCode> items;
    std::string canonical;
    LevelRating rating;
  };
  int kept = 0;
  for (size_t si = 0; si < stages.size(); ++si) {
    const CurveStage& stage = stages[si];
    const LevelShape shape{stage.tubes, stage.colours};
    const bool teaching = kept < 4;
    for (int j = 0; j < stage.levels; ++j) {
      std::vector<Candidate> candidates;
      int64_t tries = 0;
      while (static_cast<int>(candidates.size()) < options.candidates) {
        if (++tries > options.maxDealsPerLevel) break;
        Candidate c;
        if (!generator.Deal(shape, c.items, nullptr)) break;
        LevelContainers level;
        level.containerCount = stage.tubes;
        level.itemCount = stage.colours;
        level.items = c.items;
        auto board = solver_board::BoardFromLevel(level, options.capacity, nullptr);
        if (!board) return Fail(error, "internal: a dealt board does not fill");
        c.canonical = CanonicalBoard(*board);
        if (seen.count(c.canonical) != 0) continue;
        if (std::any_of(candidates.begin(), candidates.end(), [&c](const Candidate& o) { return o.canonical == c.canonical; })) {
          continue;
        }
        // The second pair of teaching levels hides a colour under the others.
        if (kept == 2 && !HasBuriedColour(*board)) continue;
        c.rating = RateBoard(*board, rating);
        if (c.rating.optimalMoves <= 0 || !c.rating.exact || !c.rating.gamePlans) continue;
        candidates.push_back(std::move(c));
      }
      if (candidates.empty()) {
        return Fail(error, "level " + std::to_string(kept + 1) + ": no new deal of " + std::to_string(stage.tubes) +
                               " tubes and " + std::to_string(stage.colours) + " colours");
      }
      std::stable_sort(candidates.begin(), candidates.end(),
                       [](const Candidate& a, const Candidate& b) { return a.rating.score < b.rating.score; });
      const double q = teaching ? (kept == 0 ? 0.0 : 0.5) : CurveQuantile(j, stage.levels, si + 1 == stages.size());
      const auto pick = static_cast<size_t>(std::lround(q * static_cast<double>(candidates.size() - 1)));
      Candidate& chosen = candidates[pick];
      seen.insert(chosen.canonical);
      LevelContainers level;
      level.levelNumber = NextLevelNumber(out);
      level.containerCount = stage.tubes;
      level.itemCount = stage.colours;
      level.items = chosen.items;
      out.levels.push_back(std::move(level));
      if (ratings != nullptr) ratings->push_back(chosen.rating);
      ++kept;
      if (progress) progress(kept);
      if (kept == options.stopAfter) return true;
    }
  }
  return true;
}
