#pragma once
// The scriptable headless runner: the whole game on the headless platform with a fixed time
// step, driven by commands (tap a tube or an interface element, wait, dump the state). The
// command-line tool and the scenario tests use the same class.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/headless/headless_app.h"
#include "platform/json.h"

namespace content {

struct RunnerOptions {
  std::string dataDir;                                     // the persistent data folder (created when missing)
  std::vector<std::pair<std::string, std::string>> prefs;  // stored before start, typed by key
  // The shipped catalogue's file (the apps pass DefaultCataloguePath()); empty: none is shipped,
  // as GameContentOptions::catalogueText says.
  std::string catalogueFile;
  uint64_t seed = 1;
  float step = platform::HeadlessApp::kDefaultStep;
  bool randomizeItemSpawning = false;
  // The clock's start, ISO-8601 ("2024-03-01T09:00:00Z"); empty: the system clock. A set clock
  // moves with the fixed step and with the command advance-clock.
  std::string clock;
  std::string remoteConfigUrl;             // empty: the simulated remote configuration
  std::vector<std::string> analyticsUrls;  // [SERVICE=]URL each; none: analytics only recorded
  std::vector<std::string> simAds;         // the ad simulator's KEY=VALUE settings
  std::string adsPlacementUrl;             // empty: the simulated ad placement data
  std::vector<std::string> simStore;       // settings of the simulated store, KEY=VALUE
  std::vector<std::string> simReview;      // settings of the simulated review service, KEY=VALUE
};

// One script line, parsed: what Runner::Execute carries out.
struct RunnerCommand {
  enum class Kind {
    None,
    TapTube,
    Tap,
    Wait,
    Frames,
    UntilIdle,
    Pref,
    SetPref,
    Reload,
    Dump,
    PlayPlan,
    Key,
    List,
    Help,
    AdvanceClock,
    Drag,
    UntilGame,
    AppPause,
    StartLevelWriter
  };
  Kind kind = Kind::None;  // None: an empty line or a comment
  std::string name;        // Tap: the object; Pref, SetPref: the key; Key: the key name
  std::string value;       // SetPref: the value as written
  int number = 0;          // TapTube: the tube; Frames: the count; StartLevelWriter: the target
  double seconds = 0;      // Wait: the time; UntilIdle, UntilGame: the limit
  double dx = 0, dy = 0;   // Drag: the pointer's travel in canvas units
};

// Waits are bounded so that no line can stall a script for good.
inline constexpr double kMaxScriptWaitSeconds = 3600;
// A clock jump: up to a year, enough for any cooldown.
inline constexpr double kMaxScriptAdvanceSeconds = 366.0 * 24 * 3600;
inline constexpr int kMaxScriptFrames = 1'000'000;

// The command of one line; nullopt with the message in `error` for a line that is none.
std::optional<RunnerCommand> ParseRunnerCommand(std::string_view line, std::string* error);

// Every command, as `help` prints it (and the runner's --help).
const char* RunnerCommandList();

class Runner {
 public:
  explicit Runner(RunnerOptions options);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Starts the game (splash, then the game scene) and runs until the game scene's first frames
  // have run, or until the splash waits for the player (the user agreement or the consent panel
  // shown). False when neither came.
  bool Start();
  // Runs until the game scene is up (its first frame run), at most `maxSeconds`; with
  // `stopWhenSplashWaits` also until the splash waits for the player.
  bool UntilGame(double maxSeconds, bool stopWhenSplashWaits = false);
  bool SplashWaitsForPlayer() const;
  // Presses on an element, moves the pointer by (dx, dy) canvas units over a few frames and
  // releases: a slider or a scroll view follows.
  bool Drag(std::string_view nameOrPath, float dx, float dy, std::string* error = nullptr);

  // Script commands. Each returns false with a message in `error` when it could not be done.
  // A tap presses in one frame and releases in the next, as a finger's does.
  bool TapTube(int id, std::string* error = nullptr);
  bool Tap(std::string_view nameOrPath, std::string* error = nullptr);
  // A key as the window would have it (names: KeyNames() of key_targets.h).
  bool Key(std::string_view name, std::string* error = nullptr);
  // What a script can do now: the screen, the shown panels, every tappable button with its
  // path (the focused one marked), the tubes, and the key names.
  void List(std::ostream& out);
  void Wait(double seconds);
  void Frames(int frames);
  bool UntilIdle(double maxSeconds = 120.0);
  void Reload();  // loads the game scene again and runs until it is up
  // Runs the level writer from a freshly dealt board until it has kept level `target` and
  // written the catalogue (false with `error` when it did not within its bound).
  bool StartLevelWriter(int target, std::string* error = nullptr);
  // Plays the solver's current plan move by move (each to its end) until the level is won, or
  // `maxMoves` moves when given.
  bool PlayPlan(std::string* error = nullptr, int maxMoves = -1);
  // The state as one JSON object (scene, level, tubes, selection, moves, currencies, boosters,
  // shown panels, log lines since the last dump).
  nlohmann::ordered_json Dump();

  // One script line; output (dumps, pref values, errors) goes to `out`. Empty lines and lines
  // starting with '#' do nothing. False on an error.
  bool Execute(std::string_view line, std::ostream& out);
  // Every line of `in`; returns the number of failed lines.
  int RunScript(std::istream& in, std::ostream& out);

  platform::HeadlessApp& app() { return *app_; }
  // The log lines captured since the last dump (or the last call of this).
  std::vector<std::string> TakeLog();

  // Stores a preference typed as the preference table says (float, text, else int).
  static bool SetTypedPref(const std::string& key, const std::string& value, std::string* error);
  // Whether `value` is of the key's type (the check SetTypedPref makes), without storing it.
  static bool CheckTypedPref(const std::string& key, const std::string& value, std::string* error);
  // The stored value of a key as text ("(absent)" when absent).
  static std::string PrefText(const std::string& key);

  // Presses and releases where a finger on `target` would; fails (with `error`) when the point is
  // off screen or the press lands on something else or nothing.
  bool TapOver(platform::GameObject& target, const std::string& label, std::string* error);

 private:
  void CollectLog();
  RunnerOptions options_;
  std::unique_ptr<platform::HeadlessApp> app_;
  std::vector<std::string> log_;
};

}  // namespace content
