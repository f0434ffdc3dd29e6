#include "solver/level_generator.h"

namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

bool Fail(std::string* error, std::string why) {
  if (error != nullptr) *error = std::move(why);
  return false;
}

// Ramp weight of the k-th tube count (k from 1).
uint64_t RampWeight(int k) { return static_cast<uint64_t>(k) * static_cast<uint64_t>(k + 4); }

}  // namespace

LevelRandom::LevelRandom(uint64_t seed) {
  for (uint64_t& s : s_) s = SplitMix(seed);
}

uint64_t LevelRandom::Next() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int LevelRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Unbiased: reject the top sliver that does not divide evenly.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t x = Next();
  while (x >= limit) x = Next();
  return minInclusive + static_cast<int>(x % span);
}

void ShuffleList(std::vector<ColorCode>& list, LevelRandom& random) {
  const int n = static_cast<int>(list.size());
  for (int index = 0; index < n; ++index) {
    const int j = random.Range(index, n);
    std::swap(list[static_cast<size_t>(index)], list[static_cast<size_t>(j)]);
  }
}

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
    const int smallest = o.tubes != 0 ? o.tubes : o.minTubes;
    if (o.colours >= smallest) return Fail(error, "--colours must leave at least one empty tube");
  }
  if (o.budget < 0) return Fail(error, "--budget must not be negative");
  if (o.maxDealsPerLevel < 1) return Fail(error, "--max-deals must be at least 1");
  return true;
}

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
      if (cumulative * static_cast<uint64_t>(o.count) > static_cast<uint64_t>(index) * total) {
        tubes = o.minTubes + k - 1;
        break;
      }
    }
  }
  int colours = o.colours != 0 ? o.colours : tubes - o.emptyTubes;
  if (colours > tubes - 1) colours = tubes - 1;
  if (colours < 2) colours = 2;
  if (colours > kColorCount) colours = kColorCount;
  return LevelShape{tubes, colours};
}

int NextLevelNumber(const LevelsData& catalogue) {
  return catalogue.levels.empty() ? 1 : catalogue.levels.back().levelNumber + 1;
}

LevelGenerator::LevelGenerator(const GenerateOptions& options)
    : options_(options), random_(options.seed), solver_(&host_) {
  solver_.stopSearchingTime = options.budget;
}

bool LevelGenerator::AddLevel(LevelShape shape, LevelsData& out, GeneratedLevelInfo* info, std::string* error) {
  const int capacity = options_.capacity;
  for (int64_t deal = 1; deal <= options_.maxDealsPerLevel; ++deal) {
    // The board builder's arrangement: colour i for tube i's worth of balls, shuffled.
    items_.clear();
    for (int i = 0; i < shape.itemCount && i < shape.containerCount; ++i) {
      for (int k = 0; k < capacity; ++k) items_.push_back(static_cast<ColorCode>(i));
    }
    ShuffleList(items_, random_);

    SolverBoard& board = host_.board;
    board.itemCount = shape.itemCount;
    board.tubes.resize(static_cast<size_t>(shape.containerCount));
    size_t s = 0;
    for (int t = 0; t < shape.containerCount; ++t) {
      ContainerPS& tube = board.tubes[static_cast<size_t>(t)];
      tube.id = t;
      tube.capacity = capacity;
      tube.items.clear();
      if (t < shape.itemCount) {
        for (int k = 0; k < capacity; ++k) tube.items.push_back(ItemPS{items_[s++]});
      }
    }
    // Kept exactly when the game's solver finds a plan, as the in-game writer keeps a level.
    if (!solver_.PlayPuzzleSolverOnClick()) continue;

    LevelContainers level;
    level.levelNumber = out.levels.empty() ? options_.firstLevelNumber : NextLevelNumber(out);
    level.starsEarned = 0;
    level.containerCount = shape.containerCount;
    level.itemCount = shape.itemCount;
    level.items = items_;
    out.levels.push_back(std::move(level));
    if (info != nullptr) {
      info->deals = deal;
      info->planMoves = static_cast<int>(solver_.answers->size());
      info->expansions = solver_.GetTimer();
    }
    return true;
  }
  return Fail(error, "no deal of " + std::to_string(shape.containerCount) + " tubes and " +
                         std::to_string(shape.itemCount) + " colours was solved in " +
                         std::to_string(options_.maxDealsPerLevel) + " deals");
}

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
