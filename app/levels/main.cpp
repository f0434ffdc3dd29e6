// tubesort-levels: level catalogues for the people who make the game's content.
//
//   generate  deal random boards and keep those the game's solver solves (a catalogue)
//   solve     the game's solver on one board: its plan, one move a line
//   check     re-solve every level of a catalogue with the game's solver
//   optimal   the least number of moves of a board, or "unsolvable"
//
// Exit codes: 0 done, 1 a negative answer (no plan, a level not solved, gave up), 2 bad
// arguments or unreadable input.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "levels/levels_data.h"
#include "platform/data_folder.h"
#include "platform/json.h"
#include "solver/level_generator.h"
#include "solver/optimal_solver.h"
#include "solver/puzzle_solver.h"
#include "solver/solver_board.h"

namespace {

constexpr int kOk = 0;
constexpr int kNegative = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: tubesort-levels <command> [options]\n"
    "\n"
    "  generate [--count N] [--seed S] [--out FILE] [--capacity N] [--tubes N | --min-tubes N --max-tubes N]\n"
    "           [--colours N] [--empty N] [--budget N] [--max-deals N] [--report FILE] [--optimal] [--quiet]\n"
    "      Deals random boards level by level (tube count rising from --min-tubes, default 3, to\n"
    "      --max-tubes, default 16, with --empty empty tubes, default 2) and keeps each board the\n"
    "      game's solver solves within --budget expansions (default 200). Writes the catalogue to\n"
    "      --out (default: standard output). --report writes one line per level (deals, plan length,\n"
    "      expansions, and with --optimal the least number of moves).\n"
    "  solve BOARD [--capacity N] [--budget N] [--json]\n"
    "  solve --catalogue FILE --level I [--capacity N] [--budget N] [--json]\n"
    "      The game's solver from the board: one move a line as FROM>TO (0-based tube ids), or with\n"
    "      --json {\"solved\": bool, \"moves\": [[from, to], ...], \"expansions\": N}.\n"
    "  check FILE [--capacity N] [--budget N] [--quiet]\n"
    "      Re-solves every level of the catalogue; lists those the solver cannot solve.\n"
    "  optimal BOARD | --catalogue FILE --level I [--capacity N] [--max-positions N] [--json]\n"
    "      The least number of moves and one shortest solution, or \"unsolvable\"; with --json\n"
    "      {\"solvable\": bool, \"moves\": N, \"solution\": [[from, to], ...]} (moves -1 when unsolvable).\n"
    "\n"
    "BOARD is the text form: tubes separated by commas, each tube's balls from the top down, one\n"
    "letter a colour (a = colour 0 ... r = colour 17); an empty field is an empty tube, e.g.\n"
    "\"abab,baba,,\". Levels (--level) count from 1 in catalogue order. --capacity defaults to 4,\n"
    "the game's tube.\n";

int Usage(const std::string& message) {
  std::fprintf(stderr, "tubesort-levels: %s\n(see tubesort-levels help)\n", message.c_str());
  return kUsage;
}

// Flags of one command: "--name value", "--name=value" or a bare switch; the rest positional.
class Args {
 public:
  Args(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) items_.emplace_back(argv[i]);
  }

  // Splits off the flags; `switches` take no value. False (with `error`) on an unknown flag.
  bool Parse(const std::vector<std::string>& valued, const std::vector<std::string>& switches, std::string& error) {
    for (size_t i = 0; i < items_.size(); ++i) {
      const std::string& a = items_[i];
      if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
        positional_.push_back(a);
        continue;
      }
      std::string name = a.substr(2);
      std::optional<std::string> value;
      if (const size_t eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
      if (name == "colors") name = "colours";
      if (Contains(switches, name)) {
        if (value) {
          error = "--" + name + " takes no value";
          return false;
        }
        flags_.emplace_back(name, "");
        continue;
      }
      if (!Contains(valued, name)) {
        error = "unknown option --" + name;
        return false;
      }
      if (!value) {
        if (i + 1 >= items_.size()) {
          error = "--" + name + " needs a value";
          return false;
        }
        value = items_[++i];
      }
      flags_.emplace_back(name, *value);
    }
    return true;
  }

  bool Has(const std::string& name) const {
    for (const auto& f : flags_) {
      if (f.first == name) return true;
    }
    return false;
  }
  std::optional<std::string> Get(const std::string& name) const {
    std::optional<std::string> v;
    for (const auto& f : flags_) {
      if (f.first == name) v = f.second;  // the last one wins
    }
    return v;
  }
  // An integer flag within [lo, hi]; `fallback` when absent. False (with `error`) when bad.
  bool Int(const std::string& name, long long lo, long long hi, long long fallback, long long& out,
           std::string& error) const {
    const auto v = Get(name);
    if (!v) {
      out = fallback;
      return true;
    }
    char* end = nullptr;
    errno = 0;
    const long long x = std::strtoll(v->c_str(), &end, 10);
    if (v->empty() || end == nullptr || *end != '\0' || errno != 0 || x < lo || x > hi) {
      error = "--" + name + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
      return false;
    }
    out = x;
    return true;
  }
  const std::vector<std::string>& positional() const { return positional_; }

 private:
  static bool Contains(const std::vector<std::string>& v, const std::string& s) {
    for (const auto& x : v) {
      if (x == s) return true;
    }
    return false;
  }
  std::vector<std::string> items_;
  std::vector<std::pair<std::string, std::string>> flags_;
  std::vector<std::string> positional_;
};

bool ReadCatalogue(const std::string& path, LevelsData& out, std::string& error) {
  const auto text = platform::ReadWholeFile(path);
  if (!text) {
    error = "cannot read " + path;
    return false;
  }
  std::string why;
  auto data = levels_json::ReadLevelsData(*text, &why);
  if (!data) {
    error = path + " is not a level catalogue: " + why;
    return false;
  }
  out = std::move(*data);
  return true;
}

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

// The board of a command: the positional text form, or --catalogue FILE --level I.
bool LoadBoard(const Args& args, SolverBoard& board, std::string& error) {
  long long capacity = 0;
  if (!args.Int("capacity", 1, ItemPSList::kMaxItems, 4, capacity, error)) return false;
  const auto catalogue = args.Get("catalogue");
  if (catalogue) {
    if (!args.positional().empty()) {
      error = "give either a board or --catalogue, not both";
      return false;
    }
    LevelsData data;
    if (!ReadCatalogue(*catalogue, data, error)) return false;
    long long level = 0;
    if (!args.Has("level")) {
      error = "--catalogue needs --level I (1 = the first level)";
      return false;
    }
    if (data.levels.empty()) {
      error = *catalogue + " holds no level";
      return false;
    }
    if (!args.Int("level", 1, static_cast<long long>(data.levels.size()), 1, level, error)) return false;
    std::string why;
    auto b = solver_board::BoardFromLevel(data.levels[static_cast<size_t>(level - 1)], static_cast<int>(capacity), &why);
    if (!b) {
      error = "level " + std::to_string(level) + ": " + why;
      return false;
    }
    board = std::move(*b);
    return true;
  }
  if (args.Has("level")) {
    error = "--level needs --catalogue FILE";
    return false;
  }
  if (args.positional().size() != 1) {
    error = args.positional().empty() ? "no board given" : "give one board (quote it)";
    return false;
  }
  std::string why;
  auto b = solver_board::ParseBoardText(args.positional()[0], static_cast<int>(capacity), &why);
  if (!b) {
    error = "bad board: " + why;
    return false;
  }
  board = std::move(*b);
  return true;
}

platform::Json MovesJson(const std::vector<std::pair<int32_t, int32_t>>& moves) {
  platform::Json list = platform::Json::array();
  for (const auto& m : moves) list.push_back(platform::Json::array({m.first, m.second}));
  return list;
}

// ---- solve ----

int Solve(Args& args) {
  std::string error;
  if (!args.Parse({"capacity", "budget", "catalogue", "level"}, {"json"}, error)) return Usage(error);
  SolverBoard board;
  if (!LoadBoard(args, board, error)) return Usage(error);
  long long budget = 0;
  if (!args.Int("budget", 0, 100'000'000, 200, budget, error)) return Usage(error);

  SnapshotSolverHost host;
  host.board = board;
  PuzzuleSolver solver(&host);
  solver.stopSearchingTime = static_cast<int32_t>(budget);
  const bool solved = solver.PlayPuzzleSolverOnClick();
  std::vector<std::pair<int32_t, int32_t>> moves;
  for (const MoveItemPS& m : *solver.answers) moves.emplace_back(m.origin.id, m.destination.id);

  if (args.Has("json")) {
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

int Optimal(Args& args) {
  std::string error;
  if (!args.Parse({"capacity", "catalogue", "level", "max-positions"}, {"json"}, error)) return Usage(error);
  SolverBoard board;
  if (!LoadBoard(args, board, error)) return Usage(error);
  long long limit = 0;
  if (!args.Int("max-positions", 1, 2'000'000'000, 30'000'000, limit, error)) return Usage(error);
  OptimalOptions options;
  options.maxPositions = static_cast<size_t>(limit);
  const OptimalResult r = SolveOptimal(board, options);
  if (r.outcome == OptimalResult::Outcome::kInvalid) return Usage("bad board: " + r.error);
  if (r.outcome == OptimalResult::Outcome::kGaveUp) {
    std::fprintf(stderr, "tubesort-levels: %s (raise --max-positions)\n", r.error.c_str());
    return kNegative;
  }
  const bool solvable = r.outcome == OptimalResult::Outcome::kSolved;
  std::vector<std::pair<int32_t, int32_t>> moves;
  for (const OptimalMove& m : r.solution) moves.emplace_back(m.from, m.to);
  if (args.Has("json")) {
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

int Check(Args& args) {
  std::string error;
  if (!args.Parse({"capacity", "budget"}, {"quiet"}, error)) return Usage(error);
  if (args.positional().size() != 1) return Usage("check needs one catalogue file");
  long long capacity = 0;
  long long budget = 0;
  if (!args.Int("capacity", 1, ItemPSList::kMaxItems, 4, capacity, error)) return Usage(error);
  if (!args.Int("budget", 0, 100'000'000, 200, budget, error)) return Usage(error);
  LevelsData data;
  if (!ReadCatalogue(args.positional()[0], data, error)) return Usage(error);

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
      std::printf("%s: no plan within %lld expansions (%d tubes, %d colours)\n", name.c_str(), budget,
                  level.containerCount, level.itemCount);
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
    std::printf("check: %zu levels, every one solved by the game's solver within %lld expansions", data.levels.size(),
                budget);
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

// ---- generate ----

int Generate(Args& args) {
  std::string error;
  if (!args.Parse({"count", "seed", "out", "capacity", "tubes", "min-tubes", "max-tubes", "colours", "empty", "budget",
                   "max-deals", "report"},
                  {"optimal", "quiet"}, error)) {
    return Usage(error);
  }
  if (!args.positional().empty()) return Usage("generate takes no positional argument: " + args.positional()[0]);
  GenerateOptions o;
  long long v = 0;
  auto intFlag = [&](const char* name, long long lo, long long hi, long long fallback) {
    if (!args.Int(name, lo, hi, fallback, v, error)) return false;
    return true;
  };
  if (!intFlag("count", 1, 1'000'000, o.count)) return Usage(error);
  o.count = static_cast<int>(v);
  if (const auto seed = args.Get("seed")) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long s = std::strtoull(seed->c_str(), &end, 10);
    if (seed->empty() || (*seed)[0] == '-' || *end != '\0' || errno != 0) return Usage("--seed must be a whole number");
    o.seed = s;
  }
  if (!intFlag("capacity", 2, ItemPSList::kMaxItems, o.capacity)) return Usage(error);
  o.capacity = static_cast<int>(v);
  if (!intFlag("tubes", 3, 18, 0)) return Usage(error);
  o.tubes = static_cast<int>(v);
  if (!intFlag("min-tubes", 3, 18, o.minTubes)) return Usage(error);
  o.minTubes = static_cast<int>(v);
  if (!intFlag("max-tubes", 3, 18, o.maxTubes)) return Usage(error);
  o.maxTubes = static_cast<int>(v);
  if (!intFlag("colours", 2, kColorCount, 0)) return Usage(error);
  o.colours = static_cast<int>(v);
  if (!intFlag("empty", 1, 17, o.emptyTubes)) return Usage(error);
  o.emptyTubes = static_cast<int>(v);
  if (!intFlag("budget", 0, 100'000'000, o.budget)) return Usage(error);
  o.budget = static_cast<int32_t>(v);
  if (!intFlag("max-deals", 1, 1'000'000'000'000LL, o.maxDealsPerLevel)) return Usage(error);
  o.maxDealsPerLevel = v;
  if (!ValidateGenerateOptions(o, &error)) return Usage(error);
  const std::string out = args.Get("out").value_or("-");
  const auto report = args.Get("report");
  const bool quiet = args.Has("quiet");
  const bool optimal = args.Has("optimal");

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
          std::fprintf(stderr, "generate: %d/%d levels kept, %lld boards dealt\n", kept, o.count,
                       static_cast<long long>(deals));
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

  if (report) {
    std::string text = optimal ? "level\ttubes\tcolours\tdeals\tplan_moves\texpansions\toptimal_moves\n"
                               : "level\ttubes\tcolours\tdeals\tplan_moves\texpansions\n";
    for (size_t i = 0; i < catalogue.levels.size(); ++i) {
      const LevelContainers& l = catalogue.levels[i];
      const GeneratedLevelInfo& info = infos[i];
      text += std::to_string(l.levelNumber) + "\t" + std::to_string(l.containerCount) + "\t" +
              std::to_string(l.itemCount) + "\t" + std::to_string(info.deals) + "\t" + std::to_string(info.planMoves) +
              "\t" + std::to_string(info.expansions);
      if (optimal) {
        auto board = solver_board::BoardFromLevel(l, o.capacity, nullptr);
        const OptimalResult r = board ? SolveOptimal(*board) : OptimalResult{};
        text += "\t" + (r.outcome == OptimalResult::Outcome::kSolved ? std::to_string(r.moves) : std::string("-"));
      }
      text += "\n";
    }
    if (!WriteText(*report, text, error)) {
      std::fprintf(stderr, "tubesort-levels: %s\n", error.c_str());
      return kUsage;
    }
  }
  if (!quiet) {
    std::fprintf(stderr, "generate: %d levels kept from %lld boards dealt in %.2f s (%.0f levels/s), seed %llu\n",
                 o.count, static_cast<long long>(deals), seconds, seconds > 0 ? o.count / seconds : 0.0,
                 static_cast<unsigned long long>(o.seed));
  }
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsageText, stderr);
    return kUsage;
  }
  const std::string command = argv[1];
  Args args(argc, argv, 2);
  if (command == "help" || command == "--help" || command == "-h") {
    std::fputs(kUsageText, stdout);
    return kOk;
  }
  if (command == "generate") return Generate(args);
  if (command == "solve") return Solve(args);
  if (command == "check") return Check(args);
  if (command == "optimal") return Optimal(args);
  return Usage("unknown command " + command);
}
