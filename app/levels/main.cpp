// tubesort-levels: level catalogues for the people who make the game's content.
//
//   generate  deal random boards and keep those the game's solver solves (a catalogue)
//   solve     the game's solver on one board: its plan, one move a line
//   check     re-solve every level of a catalogue with the game's solver
//   optimal   the least number of moves of a board, or "unsolvable"
//   rate      the difficulty of every level of a catalogue (a table, or JSON)
//
// Exit codes: 0 done, 1 a negative answer (no plan, a level not solved, gave up), 2 bad
// arguments or unreadable input, 3 optimal gave up at its position or memory limit.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/levels_data.h"
#include "cli/cli.h"
#include "platform/data_folder.h"
#include "platform/json.h"
#include "solver/level_generator.h"
#include "solver/level_rating.h"
#include "solver/optimal_solver.h"
#include "solver/puzzle_solver.h"
#include "solver/solver_board.h"

namespace {

constexpr int kOk = 0;
constexpr int kNegative = 1;
constexpr int kUsage = 2;
constexpr int kGaveUp = 3;

// The default memory limit of one exact search: a quarter of the machine's memory, at most 2 GiB.
long long DefaultMaxMemoryMiB() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  const long long machine = pages > 0 && pageSize > 0 ? static_cast<long long>(pages) * pageSize >> 20 : 8192;
  return std::clamp(machine / 4, 64LL, 2048LL);
}

// Prints the message and returns the exit code, so a command can stop with "return Usage(...)".
int Usage(const std::string& message) {
  std::fprintf(stderr, "tubesort-levels: %s\n(see tubesort-levels --help)\n", message.c_str());
  return kUsage;
}

// What a command reads a board from: the text form, or --catalogue FILE --level N.
struct BoardArgs {
  // board and catalogue exclude each other: LoadBoard refuses both together, and also neither. An
  // empty string means not given.
  std::string board;
  std::string catalogue;
  int level = 0;  // counted from 1; 0: not given
  int capacity = 4;
};

bool ReadCatalogue(const std::string& path, LevelsData& out, std::string& error) {
  std::string why;
  const auto text = platform::ReadWholeFile(path, levels_json::kMaxCatalogueBytes, &why);
  if (!text) {
    error = "cannot read " + path + " (" + why + ")";
    return false;
  }
  auto data = levels_json::ReadLevelsData(*text, &why);
  if (!data) {
    error = path + " is not a level catalogue: " + why;
    return false;
  }
  out = std::move(*data);
  return true;
}

// The path "-" means standard output. Progress and error messages of the commands go to stderr, so
// a catalogue piped from stdout is not mixed with them. error is set just when the result is
// false.
bool WriteText(const std::string& path, const std::string& text, std::string& error) {
  if (path == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
  }
  if (!platform::WriteFileAtomic(path, text)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// The board of a command: the text form, or --catalogue FILE --level N.
bool LoadBoard(const BoardArgs& args, SolverBoard& board, std::string& error) {
  if (!args.catalogue.empty()) {
    if (!args.board.empty()) {
      error = "give either a board or --catalogue, not both";
      return false;
    }
    LevelsData data;
    if (!ReadCatalogue(args.catalogue, data, error)) return false;
    if (args.level == 0) {
      error = "--catalogue needs --level N (1 = the first level)";
      return false;
    }
    if (data.levels.empty()) {
      error = args.catalogue + " holds no level";
      return false;
    }
    if (static_cast<size_t>(args.level) > data.levels.size()) {
      error = "--level " + std::to_string(args.level) + ": " + args.catalogue + " has " + std::to_string(data.levels.size()) +
              " levels";
      return false;
    }
    std::string why;
    auto b = solver_board::BoardFromLevel(data.levels[static_cast<size_t>(args.level - 1)], args.capacity, &why);
    if (!b) {
      error = "level " + std::to_string(args.level) + ": " + why;
      return false;
    }
    board = std::move(*b);
    return true;
  }
  if (args.level != 0) {
    error = "--level needs --catalogue FILE";
    return false;
  }
  if (args.board.empty()) {
    error = "no board given";
    return false;
  }
  std::string why;
  auto b = solver_board::ParseBoardText(args.board, args.capacity, &why);
  if (!b) {
    error = "bad board: " + why;
    return false;
  }
  board = std::move(*b);
  return true;
}

// Gives a list of [from, to] pairs. It starts as an array, so a board without moves gives an empty
// list.
platform::Json MovesJson(const std::vector<std::pair<int32_t, int32_t>>& moves) {
  platform::Json list = platform::Json::array();
  for (const auto& m : moves) list.push_back(platform::Json::array({m.first, m.second}));
  return list;
}

// ---- solve ----

struct SolveArgs {
  BoardArgs board;
  long long budget = 200;
  bool json = false;
};

// Runs the game's solver once on one board. The solver gets its board through the host, so the
// host must be filled before PlayPuzzleSolverOnClick and must live as long as the solver that
// holds its address.
int Solve(const SolveArgs& args) {
  std::string error;
  SolverBoard board;
  if (!LoadBoard(args.board, board, error)) return Usage(error);
  const long long budget = args.budget;

  SnapshotSolverHost host;
  host.board = board;
  PuzzuleSolver solver(&host);
  // stopSearchingTime takes the budget as a number of expansions. The option's check stops at
  // 100,000,000, which fits in int32_t, so the cast loses nothing.
  solver.stopSearchingTime = static_cast<int32_t>(budget);
  const bool solved = solver.PlayPuzzleSolverOnClick();
  std::vector<std::pair<int32_t, int32_t>> moves;
  // The answers are copied whether or not the solver succeeded, so in JSON the "moves" list must
  // be read together with "solved".
  for (const MoveItemPS& m : *solver.answers) moves.emplace_back(m.origin.id, m.destination.id);

  if (args.json) {
    platform::Json out;
    out["solved"] = solved;
    out["moves"] = MovesJson(moves);
    out["expansions"] = solver.GetTimer();
    std::printf("%s\n", platform::DumpJson(out).c_str());
  } else if (solved) {
    for (const auto& m : moves) std::printf("%d>%d\n", m.first, m.second);
  } else {
    std::fprintf(stderr, "no plan within %lld expansions\n", budget);
  }
  return solved ? kOk : kNegative;
}

// ---- optimal ----

struct OptimalArgs {
  BoardArgs board;
  long long maxPositions = 30'000'000;
  long long maxMemoryMiB = DefaultMaxMemoryMiB();
  bool json = false;
};

int Optimal(const OptimalArgs& args) {
  std::string error;
  SolverBoard board;
  if (!LoadBoard(args.board, board, error)) return Usage(error);
  OptimalOptions options;
  options.maxPositions = static_cast<size_t>(args.maxPositions);
  options.maxBytes = static_cast<size_t>(args.maxMemoryMiB) << 20;
  const OptimalResult r = SolveOptimal(board, options);
  if (r.outcome == OptimalResult::Outcome::kInvalid) return Usage("bad board: " + r.error);
  if (r.outcome == OptimalResult::Outcome::kGaveUp) {
    const bool memory = r.error.find("memory") != std::string::npos;
    std::fprintf(stderr, "tubesort-levels: optimal: %s (raise %s)\n", r.error.c_str(),
                 memory ? "--max-memory" : "--max-positions");
    return kGaveUp;
  }
  const bool solvable = r.outcome == OptimalResult::Outcome::kSolved;
  std::vector<std::pair<int32_t, int32_t>> moves;
  for (const OptimalMove& m : r.solution) moves.emplace_back(m.from, m.to);
  if (args.json) {
    platform::Json out;
    out["solvable"] = solvable;
    out["moves"] = solvable ? r.moves : -1;
    out["solution"] = MovesJson(moves);
    std::printf("%s\n", platform::DumpJson(out).c_str());
  } else if (solvable) {
    std::printf("moves %d\n", r.moves);
    for (const auto& m : moves) std::printf("%d>%d\n", m.first, m.second);
  } else {
    std::printf("unsolvable\n");
  }
  return kOk;
}

// ---- check ----

struct CheckArgs {
  std::string file;
  int capacity = 4;
  long long budget = 200;
};

int Check(const CheckArgs& args) {
  std::string error;
  const long long capacity = args.capacity;
  const long long budget = args.budget;
  LevelsData data;
  if (!ReadCatalogue(args.file, data, error)) return Usage(error);

  SnapshotSolverHost host;
  PuzzuleSolver solver(&host);
  solver.stopSearchingTime = static_cast<int32_t>(budget);
  size_t failed = 0;
  long long planTotal = 0;
  int planMin = 0;
  int planMax = 0;
  for (size_t i = 0; i < data.levels.size(); ++i) {
    const LevelContainers& level = data.levels[i];
    const std::string name = "level " + std::to_string(i + 1) + " (number " + std::to_string(level.levelNumber) + ")";
    std::string why;
    auto board = solver_board::BoardFromLevel(level, static_cast<int>(capacity), &why);
    if (board && !solver_board::IsWellFormed(*board, &why)) board.reset();
    if (!board) {
      std::printf("%s: invalid: %s\n", name.c_str(), why.c_str());
      ++failed;
      continue;
    }
    host.board = std::move(*board);
    if (!solver.PlayPuzzleSolverOnClick()) {
      std::printf("%s: no plan within %lld expansions (%d tubes, %d colours)\n", name.c_str(), budget, level.containerCount,
                  level.itemCount);
      ++failed;
      continue;
    }
    const int plan = static_cast<int>(solver.answers->size());
    planTotal += plan;
    planMin = planTotal == plan ? plan : std::min(planMin, plan);
    planMax = std::max(planMax, plan);
  }
  const size_t solved = data.levels.size() - failed;
  if (failed == 0) {
    std::printf("check: %zu levels, every one solved by the game's solver within %lld expansions", data.levels.size(), budget);
    if (solved > 0) {
      std::printf(" (plans of %d to %d moves, %.1f on average)", planMin, planMax,
                  static_cast<double>(planTotal) / static_cast<double>(solved));
    }
    std::printf("\n");
    return kOk;
  }
  std::printf("check: %zu of %zu levels not solved by the game's solver\n", failed, data.levels.size());
  return kNegative;
}

// ---- rate ----

platform::Json RatingJson(int level, const LevelRating& r) {
  platform::Json j;
  j["level"] = level;
  j["tubes"] = r.tubes;
  j["colours"] = r.colours;
  j["optimalMoves"] = r.optimalMoves;
  j["exact"] = r.exact;
  j["positions"] = r.positions;
  j["firstMoves"] = r.firstMoves;
  j["deadEnds"] = r.deadEnds;
  j["optimalFirstMoves"] = r.optimalFirstMoves;
  j["gamePlans"] = r.gamePlans;
  j["gamePlanMoves"] = r.gamePlanMoves;
  j["gameExpansions"] = r.gameExpansions;
  // Rounds to two decimals: a score of 3.14159 becomes 314.159, then 314, then 3.14.
  j["rating"] = std::round(r.score * 100) / 100;
  return j;
}

// The column titles are spaced by hand to sit over the widths in RatingRow's format, so change the
// two together. Both the rate table and the curve report begin with this line.
constexpr const char* kRatingHeader = "level tubes colours optimal positions first dead optimal1 plans  plan  rating\n";

std::string RatingRow(int level, const LevelRating& r) {
  char line[200];
  std::snprintf(line, sizeof line, "%5d %5d %7d %7s %9zu %5d %5d %7d %5s %5d %7.2f\n", level, r.tubes, r.colours,
                r.optimalMoves >= 0 ? std::to_string(r.optimalMoves).c_str() : (r.unsolvable ? "none" : "?"), r.positions,
                r.firstMoves, r.deadEnds, r.optimalFirstMoves, r.gamePlans ? "yes" : "no", r.gamePlanMoves, r.score);
  return line;
}

// Runs fn(0) .. fn(count - 1) on `jobs` threads (0: one a core this process may use), each
// index once, the last first (a catalogue's hardest levels are at its end) as threads come free.
void ForEachOnCores(size_t count, int jobs, const std::function<void(size_t)>& fn) {
  size_t threads = jobs > 0 ? static_cast<size_t>(jobs) : 0;
  if (threads == 0) {
    cpu_set_t set;
    threads = sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<size_t>(CPU_COUNT(&set))
                                                          : std::max(1u, std::thread::hardware_concurrency());
  }
  threads = std::clamp<size_t>(threads, 1, std::max<size_t>(1, count));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k = next++; k < count; k = next++) fn(count - 1 - k);
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

struct RateArgs {
  std::string file;
  int capacity = 4;
  int32_t budget = 200;
  long long maxPositions = 4'000'000;
  bool json = false;
  std::string out = "-";
  int jobs = 0;  // threads; 0: one a core
};

int Rate(const RateArgs& args) {
  std::string error;
  const long long capacity = args.capacity;
  LevelsData data;
  if (!ReadCatalogue(args.file, data, error)) return Usage(error);
  RatingOptions options;
  options.budget = args.budget;
  options.maxPositions = static_cast<size_t>(args.maxPositions);

  const bool json = args.json;
  platform::Json list = platform::Json::array();
  std::string table = std::string(kRatingHeader);
  size_t bad = 0;
  // The levels are rated side by side, each on its own, and reported in order.
  std::vector<LevelRating> ratings(data.levels.size());
  std::vector<std::string> whys(data.levels.size());
  ForEachOnCores(data.levels.size(), args.jobs, [&](size_t i) {
    auto board = solver_board::BoardFromLevel(data.levels[i], static_cast<int>(capacity), &whys[i]);
    if (board) ratings[i] = RateBoard(*board, options);
    if (board && !ratings[i].valid) whys[i] = ratings[i].error;
  });
  for (size_t i = 0; i < data.levels.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const LevelRating& r = ratings[i];
    if (!r.valid) {
      std::fprintf(stderr, "tubesort-levels: level %d: invalid: %s\n", number, whys[i].c_str());
      ++bad;
      continue;
    }
    if (r.optimalMoves < 0 || !r.gamePlans || !r.exact) ++bad;
    if (json) {
      list.push_back(RatingJson(number, r));
    } else {
      table += RatingRow(number, r);
    }
  }
  const std::string text = json ? platform::DumpJson(list) + "\n" : table;
  if (!WriteText(args.out, text, error)) {
    std::fprintf(stderr, "tubesort-levels: %s\n", error.c_str());
    return kUsage;
  }
  if (bad > 0) {
    std::fprintf(stderr, "rate: %zu of %zu levels unsolvable, unknown or not planned by the game's solver\n", bad,
                 data.levels.size());
  }
  return bad == 0 ? kOk : kNegative;
}

// ---- generate ----

struct GenerateArgs {
  // options is filled by the command line for both kinds of generation. The curve reads its
  // settings from the other struct, into which GenerateCurveCatalogue copies the shared ones.
  GenerateOptions options;
  CurveOptions curve;
  std::string out = "-";
  std::string report;
  bool optimal = false;
  bool quiet = false;
  bool ramp = false;  // the plain rising deal (also any shape option), not the curve
};

// The catalogue with a difficulty curve (generate without --ramp or a shape option).
int GenerateCurveCatalogue(GenerateArgs& args) {
  std::string error;
  // Refused rather than ignored: the curve's report is made of RatingRow lines, which already have
  // an optimal column.
  if (args.optimal) return Usage("--optimal belongs to --ramp; the curve's report always rates");
  CurveOptions& o = args.curve;
  // Copies the settings that both modes share; a new shared option must be added here or the curve
  // will not see it. The shape options are left out because main switches to the ramp when one is
  // given. o refers to args.curve, so the caller's struct is changed.
  o.count = args.options.count;
  o.seed = args.options.seed;
  o.capacity = args.options.capacity;
  o.budget = args.options.budget;
  o.maxDealsPerLevel = args.options.maxDealsPerLevel;
  const bool quiet = args.quiet;

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto lastProgress = start;
  LevelsData catalogue;
  std::vector<LevelRating> ratings;
  const bool ok = GenerateCurve(
      o, catalogue, &ratings,
      [&](int kept) {
        const auto now = Clock::now();
        // Progress is printed at most once in two seconds, however fast levels are kept.
        // steady_clock does not jump when the system time is changed, so the interval holds.
        if (!quiet && now - lastProgress >= std::chrono::seconds(2)) {
          lastProgress = now;
          std::fprintf(stderr, "generate: %d/%d levels kept\n", kept, o.count);
        }
      },
      &error);
  if (!ok) {
    std::fprintf(stderr, "tubesort-levels: %s\n", error.c_str());
    return kNegative;
  }
  // The catalogue is written before the report, so if the report cannot be written the command
  // returns 2 but the catalogue is already in place.
  if (!WriteText(args.out, levels_json::WriteLevelsData(catalogue) + "\n", error)) {
    std::fprintf(stderr, "tubesort-levels: %s\n", error.c_str());
    return kUsage;
  }
  if (!args.report.empty()) {
    std::string text = std::string(kRatingHeader);
    // ratings[0] becomes the row of level 1; the rows count from 1 like --level.
    for (size_t i = 0; i < ratings.size(); ++i) text += RatingRow(static_cast<int>(i) + 1, ratings[i]);
    if (!WriteText(args.report, text, error)) {
      std::fprintf(stderr, "tubesort-levels: %s\n", error.c_str());
      return kUsage;
    }
  }
  if (!quiet) {
    std::fprintf(stderr, "generate: %d levels on the curve in %.1f s, seed %llu\n", o.count,
                 std::chrono::duration<double>(Clock::now() - start).count(), static_cast<unsigned long long>(o.seed));
  }
  return kOk;
}

int Generate(GenerateArgs& args) {
  if (!args.ramp) return GenerateCurveCatalogue(args);
  std::string error;
  GenerateOptions& o = args.options;
  if (!ValidateGenerateOptions(o, &error)) return Usage(error);
  const std::string& out = args.out;
  const std::string& report = args.report;
  const bool quiet = args.quiet;
  const bool optimal = args.optimal;

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto lastProgress = start;
  int64_t deals = 0;
  std::vector<GeneratedLevelInfo> infos;
  infos.reserve(static_cast<size_t>(o.count));
  LevelGenerator generator(o);
  LevelsData catalogue;
  const bool ok = generator.Generate(
      catalogue,
      [&](int kept, const GeneratedLevelInfo& info) {
        deals += info.deals;
        infos.push_back(info);
        const auto now = Clock::now();
        if (!quiet && now - lastProgress >= std::chrono::seconds(1)) {
          lastProgress = now;
          std::fprintf(stderr, "generate: %d/%d levels kept, %lld boards dealt\n", kept, o.count, static_cast<long long>(deals));
        }
      },
      &error);
  if (!ok) {
    std::fprintf(stderr, "tubesort-levels: %s\n", error.c_str());
    return kNegative;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WriteText(out, levels_json::WriteLevelsData(catalogue) + "\n", error)) {
    std::fprintf(stderr, "tubesort-levels: %s\n", error.c_str());
    return kUsage;
  }

  if (!report.empty()) {
    std::string text = optimal ? "level\ttubes\tcolours\tdeals\tplan_moves\texpansions\toptimal_moves\n"
                               : "level\ttubes\tcolours\tdeals\tplan_moves\texpansions\n";
    for (size_t i = 0; i < catalogue.levels.size(); ++i) {
      const LevelContainers& l = catalogue.levels[i];
      const GeneratedLevelInfo& info = infos[i];
      text += std::to_string(l.levelNumber) + "\t" + std::to_string(l.containerCount) + "\t" + std::to_string(l.itemCount) +
              "\t" + std::to_string(info.deals) + "\t" + std::to_string(info.planMoves) + "\t" + std::to_string(info.expansions);
      if (optimal) {
        auto board = solver_board::BoardFromLevel(l, o.capacity, nullptr);
        const OptimalResult r = board ? SolveOptimal(*board) : OptimalResult{};
        text += "\t" + (r.outcome == OptimalResult::Outcome::kSolved ? std::to_string(r.moves) : std::string("-"));
      }
      text += "\n";
    }
    if (!WriteText(report, text, error)) {
      std::fprintf(stderr, "tubesort-levels: %s\n", error.c_str());
      return kUsage;
    }
  }
  if (!quiet) {
    std::fprintf(stderr, "generate: %d levels kept from %lld boards dealt in %.2f s (%.0f levels/s), seed %llu\n", o.count,
                 static_cast<long long>(deals), seconds, seconds > 0 ? o.count / seconds : 0.0,
                 static_cast<unsigned long long>(o.seed));
  }
  return kOk;
}

// The board options of solve and optimal.
void AddBoardOptions(CLI::App& command, BoardArgs& b) {
  command.add_option("BOARD", b.board, "the board in text form, e.g. 'abab,baba,,'");
  auto* catalogue = command.add_option("--catalogue", b.catalogue, "take the board from this catalogue")->type_name("FILE");
  command.add_option("--level", b.level, "with --catalogue: the level, 1 = the first")
      ->check(cli::WholeNumber(1, 1'000'000))
      ->needs(catalogue);
  command.add_option("--capacity", b.capacity, "balls a tube holds (default 4, the game's tube)")
      ->check(cli::WholeNumber(1, ItemPSList::kMaxItems));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli(
      "tubesort-levels: level catalogues for the people who make the game's content.\n"
      "BOARD is the text form: tubes separated by commas, each tube's balls from the top down, one\n"
      "letter a colour (a = colour 0 ... r = colour 17); an empty field is an empty tube, e.g.\n"
      "\"abab,baba,,\". Levels (--level) count from 1 in catalogue order. Moves are FROM>TO, tubes\n"
      "counted from 0. Exit codes: 0 done, 1 a negative answer, 2 bad arguments or unreadable input.",
      "tubesort-levels");
  cli.require_subcommand(1);

  // generate: one option a line.
  GenerateArgs gen;
  GenerateOptions& g = gen.options;
  CLI::App* generate = cli.add_subcommand(
      "generate", "deal random boards level by level and keep each one the game's solver solves (a catalogue)");
  generate->add_option("--count", g.count, "levels to make (a catalogue the game reads)")
      ->check(cli::WholeNumber(1, static_cast<int64_t>(levels_json::kMaxCatalogueLevels)));
  generate->add_option("--seed", g.seed, "the random seed: the same seed gives the same catalogue")
      ->check(cli::WholeNumber(0, INT64_MAX));
  generate->add_option("--out", gen.out, "the catalogue file (default: standard output)")->type_name("FILE");
  generate->add_option("--capacity", g.capacity, "balls a tube holds")->check(cli::WholeNumber(2, ItemPSList::kMaxItems));
  generate->add_option("--tubes", g.tubes, "every level with N tubes")->check(cli::WholeNumber(3, 18));
  generate->add_option("--min-tubes", g.minTubes, "tubes of the first level (default 3)")->check(cli::WholeNumber(3, 18));
  generate->add_option("--max-tubes", g.maxTubes, "tubes of the last level (default 16)")->check(cli::WholeNumber(3, 18));
  generate->add_option("--colours,--colors", g.colours, "colours a level (default: tubes - empty)")
      ->check(cli::WholeNumber(2, kColorCount));
  generate->add_option("--empty", g.emptyTubes, "empty tubes a level (default 2)")->check(cli::WholeNumber(1, 17));
  generate->add_option("--budget", g.budget, "the solver's expansions (default 200)")->check(cli::WholeNumber(0, 100'000'000));
  generate->add_option("--max-deals", g.maxDealsPerLevel, "boards dealt a level before giving up")
      ->check(cli::WholeNumber(1, 1'000'000'000'000LL));
  generate->add_option("--report", gen.report, "one line a level: deals, plan length, expansions")->type_name("FILE");
  generate->add_flag("--optimal", gen.optimal, "with --report: the least number of moves too");
  generate->add_flag("--quiet", gen.quiet, "no progress lines");
  generate->add_flag("--ramp", gen.ramp, "the plain rising deal instead of the difficulty curve (also any shape option)");
  generate->add_option("--candidates", gen.curve.candidates, "curve: rated deals to pick each level from (default 6)")
      ->check(cli::WholeNumber(1, 1000));

  // rate
  RateArgs rateArgs;
  CLI::App* rate = cli.add_subcommand("rate", "the difficulty of every level of a catalogue, a table or JSON");
  rate->add_option("FILE", rateArgs.file, "the catalogue")->required();
  rate->add_option("--capacity", rateArgs.capacity, "balls a tube holds (default 4)")
      ->check(cli::WholeNumber(1, ItemPSList::kMaxItems));
  rate->add_option("--budget", rateArgs.budget, "the game solver's expansions (default 200)")
      ->check(cli::WholeNumber(0, 100'000'000));
  rate->add_option("--max-positions", rateArgs.maxPositions, "the exact search gives up after this many positions")
      ->check(cli::WholeNumber(1, 2'000'000'000));
  rate->add_flag("--json", rateArgs.json, "one JSON array of the levels' ratings");
  rate->add_option("--jobs", rateArgs.jobs, "levels rated at once (default: one a core this process may use)")
      ->type_name("N")
      ->check(cli::WholeNumber(1, 1024));
  rate->add_option("--out", rateArgs.out, "write there instead of standard output")->type_name("FILE");

  // solve
  SolveArgs solveArgs;
  CLI::App* solve = cli.add_subcommand("solve", "the game's solver on one board: its plan, one move a line");
  AddBoardOptions(*solve, solveArgs.board);
  solve->add_option("--budget", solveArgs.budget, "the solver's expansions (default 200)")
      ->check(cli::WholeNumber(0, 100'000'000));
  solve->add_flag("--json", solveArgs.json, "{\"solved\": bool, \"moves\": [[from, to], ...], \"expansions\": N}");

  // check
  CheckArgs checkArgs;
  CLI::App* check = cli.add_subcommand("check", "re-solve every level of a catalogue; list those not solved");
  check->add_option("FILE", checkArgs.file, "the catalogue")->required();
  check->add_option("--capacity", checkArgs.capacity, "balls a tube holds (default 4)")
      ->check(cli::WholeNumber(1, ItemPSList::kMaxItems));
  check->add_option("--budget", checkArgs.budget, "the solver's expansions (default 200)")
      ->check(cli::WholeNumber(0, 100'000'000));
  bool checkQuiet = false;  // check prints no progress; kept for scripts that pass it
  check->add_flag("--quiet", checkQuiet, "no progress lines");

  // optimal
  OptimalArgs optimalArgs;
  CLI::App* optimal = cli.add_subcommand("optimal", "the least number of moves of a board, or \"unsolvable\"");
  AddBoardOptions(*optimal, optimalArgs.board);
  optimal->add_option("--max-positions", optimalArgs.maxPositions, "give up after this many positions")
      ->check(cli::WholeNumber(1, 2'000'000'000));
  optimal
      ->add_option("--max-memory", optimalArgs.maxMemoryMiB,
                   "give up before the search takes more than this many MiB (default " +
                       std::to_string(optimalArgs.maxMemoryMiB) +
                       ", a quarter of this machine's memory, at most 2048); giving up exits with status 3")
      ->type_name("MIB")
      ->check(cli::WholeNumber(1, 1'048'576));
  optimal->add_flag("--json", optimalArgs.json, "{\"solvable\": bool, \"moves\": N, \"solution\": [[from, to], ...]}");

  cli::AddVersion(cli);
  if (argc < 2) {
    std::fputs(cli.help().c_str(), stderr);
    return kUsage;
  }
  const std::string command = argv[1];
  if (command == "help") {
    std::fputs(cli.help().c_str(), stdout);
    return kOk;
  }
  if (command[0] != '-' && cli.get_subcommands([&command](CLI::App* sub) { return sub->get_name() == command; }).empty()) {
    return Usage("unknown command " + command);
  }
  if (const int code = cli::Parse(cli, argc, argv); code >= 0) return code;
  if (generate->parsed()) {
    for (const char* shape : {"--tubes", "--min-tubes", "--max-tubes", "--colours", "--empty"}) {
      gen.ramp = gen.ramp || generate->count(shape) > 0;
    }
    if (gen.ramp && generate->count("--candidates") > 0) {
      return Usage("--candidates belongs to the curve, not to --ramp or a fixed shape");
    }
    return Generate(gen);
  }
  if (solve->parsed()) return Solve(solveArgs);
  if (rate->parsed()) return Rate(rateArgs);
  if (check->parsed()) return Check(checkArgs);
  try {
    return Optimal(optimalArgs);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "tubesort-levels: optimal: out of memory (lower --max-memory)\n");
    return kGaveUp;
  }
}
