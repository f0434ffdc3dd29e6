#pragma once
// The level writer: keeper of the level catalogue and of the player's star records for the
// whole run (loaded once at start, the catalogue from the shipped text or the data folder,
// the stars from the data folder), and the in-game tool that grows a catalogue by keeping
// each dealt board the solver solves.
//
// The data side needs no engine. The tool's steps reach the scene through LevelWriterHost; in
// the game, LevelWriterKeeper (levels/level_writer_link.h) holds the run's one writer on an
// object that survives scene loads and is its host.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/color_code.h"
#include "board/levels_data.h"

// What the in-game tool asks of the game scene.
// The game side fills it in when it holds the writer; an empty step does nothing.
struct LevelWriterHost {
  // The board the level manager has just built, before any move (nullptr or no tubes: none).
  std::function<const BoardState*()> board;
  // `PlayPuzzleSolverOnClick` of the scene's solver (it shows the stuck help when it fails).
  std::function<bool()> solve;
  // `LoadNextLevel` of the level manager; `ResetLevel` of the screen manager (deals anew).
  std::function<void()> nextLevel;
  std::function<void()> dealAgain;
  // Calls Run() on the writer after `delaySeconds` of game time.
  std::function<void(float delaySeconds)> runLater;
};

class LevelWriter {
 public:
  static constexpr float kRunDelay = 0.5f;
  static constexpr const char* kLevelsFile = "/LevelsData.json";
  static constexpr const char* kStarsFile = "/StarsData.json";
  static constexpr const char* kPerfectFile = "/PerfectLevels.json";

  static LevelWriter* instance;  // the one live writer

  int32_t levelsToWrite = 5000;
  bool levelWriterStarted = false;
  std::optional<std::string> levelsTextAsset;  // the catalogue shipped with the game
  LevelsData levelsData;
  std::optional<StarsLevels> starsData;
  PerfectLevels perfectLevels;  // the levels won in the least possible moves

  LevelWriter() = default;
  ~LevelWriter();
  LevelWriter(const LevelWriter&) = delete;
  LevelWriter& operator=(const LevelWriter&) = delete;

  // Registers this writer and loads the catalogue, then the stars. False when another live
  // writer exists: this one then does nothing more (its object removes itself).
  bool Start();

  // The shipped catalogue when set, else "/LevelsData.json" of the data folder when it exists,
  // else an empty catalogue. A catalogue that is not valid JSON or has wrong types is refused
  // with a log line and gives the empty catalogue; the file is left as it is.
  LevelsData LoadLevelsData();
  // "/StarsData.json" when it exists and reads as a stars file, else InitStarsList(). A bad
  // file is left in place (logged) until a star value is stored over it.
  StarsLevels LoadStarsData();
  // One record per catalogue level, in catalogue order, with its levelNumber and value 0.
  StarsLevels InitStarsList() const;
  // "/PerfectLevels.json" when it exists and reads strictly, else none. A bad file is moved
  // aside (logged) so that the next mark starts a sound one.
  PerfectLevels LoadPerfectLevels();

  void WriteLevelsData(const LevelsData& data);
  // Stores the value of the level at list position `level` (when there is such a record and
  // the value is a number) and writes the whole stars file.
  void WriteStarsData(int32_t level, float starsValue);
  // Marks the level at list position `level` as won perfectly and writes "/PerfectLevels.json"
  // (only when the mark is new).
  void WritePerfectLevel(int32_t level);
  bool IsPerfect(int32_t level) const;

  // The in-game tool.
  // The game scene's side of the tool; an empty host (the default) stands for no scene.
  void SetHost(LevelWriterHost host) { host_ = std::move(host); }
  void StartLevelWriter(bool start);
  // After every scene load: the next step, 0.5 s later, while the tool runs.
  void OnSceneLoaded();
  // One step on the board just built: keep it when the solver finds a plan, numbered after
  // the catalogue's last level; write the catalogue and stop at levelsToWrite; otherwise on to
  // the next level, or the same level dealt anew when no plan was found.
  void Run();

 private:
  LevelWriterHost host_;
  bool HasHost() const { return static_cast<bool>(host_.board); }
};
