#include "content/runner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

#include "board/container_manager.h"
#include "board/levels_data.h"
#include "board/tube.h"
#include "content/game_scene.h"
#include "content/reset_world.h"
#include "content/key_targets.h"
#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/levels_panel.h"
#include "levels/ui_manager.h"
#include "presentation/setting_panel.h"
#include "platform/ads.h"
#include "platform/browser.h"
#include "platform/sim/sim_ads.h"
#include "platform/sim/sim_browser.h"
#include "platform/sim/sim_notifications.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/data_folder.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "platform/worker.h"
#include "content/services.h"
#include "presentation/toast.h"
#include "rewards/claim_rewardpanel.h"
#include "rewards/gift_box_panel.h"
#include "rewards/level_complete_panel.h"
#include "rewards/spin_panel.h"
#include "rewards/chest_for_animation.h"
#include "rewards/chest_panel.h"
#include "levels/buy_powerup_gameplay_panel.h"
#include "levels/power_up_manager.h"
#include "solver/level_writer.h"
#include "solver/puzzle_solver.h"

namespace content {

using platform::Json;

namespace {

// The splash stays its display time and waits for the remote configuration within its bound.
constexpr double kMaxStartSeconds = 10.0;

const char* const kCommandHelp =
    "tap tube N | tap NAME | key K | list | wait SECONDS | frames N | until-idle [MAX] | pref KEY |\n"
    "set-pref KEY VALUE | reload | dump | play-plan | advance-clock SECONDS | drag NAME DX DY |\n"
    "until-game [MAX] | pause | resume | start-level-writer TARGET | help\n";

// The form of each command, for a known command given the wrong words.
std::string_view CommandUsage(std::string_view command) {
  static const std::pair<std::string_view, std::string_view> kForms[] = {{"tap", "tap NAME | tap tube N"},
                                                                         {"key", "key K"},
                                                                         {"list", "list"},
                                                                         {"wait", "wait SECONDS"},
                                                                         {"frames", "frames N"},
                                                                         {"until-idle", "until-idle [MAX]"},
                                                                         {"pref", "pref KEY"},
                                                                         {"set-pref", "set-pref KEY VALUE"},
                                                                         {"reload", "reload"},
                                                                         {"dump", "dump"},
                                                                         {"play-plan", "play-plan"},
                                                                         {"advance-clock", "advance-clock SECONDS"},
                                                                         {"drag", "drag NAME DX DY"},
                                                                         {"until-game", "until-game [MAX]"},
                                                                         {"pause", "pause"},
                                                                         {"resume", "resume"},
                                                                         {"help", "help"}};
  for (const auto& [name, form] : kForms) {
    if (name == command) return form;
  }
  return {};
}

// The store is typed, so the key decides which getter and setter are used. A key named neither
// here nor in IsTextKey is treated as an integer, and a value such as 1.5 is then refused.
bool IsFloatKey(std::string_view key) { return key == AppConstant::AdTimer; }
bool IsTextKey(std::string_view key) { return key == prefs_table::LastCollectedTime.key; }

// Cuts at white space, so runs of blanks count as one and a blank line gives an empty list. There
// is no quoting: a name or value with a space in it arrives as several words.
std::vector<std::string> Split(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

// Accepts the text only if all of it is a number that fits an int, and leaves value untouched
// otherwise. Empty text, letters and numbers beyond long make stol throw, which ends as false.
bool ParseInt(const std::string& text, int& value) {
  try {
    size_t used = 0;
    const long v = std::stol(text, &used);
    // For "12x" stol stops after 2 of 3 characters, so the text is refused. The range test matters
    // where long has 64 bits: 3000000000 parses there but would not fit an int.
    if (used != text.size() || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int>(v);
    return true;
  } catch (...) {
    return false;
  }
}

// Unlike ParseInt, this can change value and still return false: "1.5s" stores 1.5 first. It also
// accepts "nan" and "inf", so callers that need a range must test for it.
bool ParseDouble(const std::string& text, double& value) {
  try {
    size_t used = 0;
    value = std::stod(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// Callers may pass null when they do not want the message; the text is then dropped.
void Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
}

// Asks for the state in the hierarchy, so an object under a hidden parent counts as not shown.
bool Shown(const platform::GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

std::string TextOf(const platform::Text* t) { return t != nullptr ? t->text : std::string(); }

// The first branch that matches wins. The object stays empty when no flag is set, or when the
// flagged currency or booster has no record behind it and no later branch fits.
Json PrizeJson(const RewardData& r) {
  Json j = Json::object();
  if (r.isCurrency && r.currency != nullptr) {
    j["currency"] = std::string(CurrencyTypeName(r.currency->type));
    j["count"] = r.currency->Count();
  } else if (r.isSkin) {
    j["skin"] = true;
  } else if (r.isBackground) {
    j["background"] = true;
  } else if (r.isBooster && r.booster != nullptr) {
    j["booster"] = std::string(BoostersTypeName(r.booster->type));
    j["count"] = r.booster->Count();
  }
  return j;
}

// The chest, the spin wheel and the HUD chest.
Json RewardsDump(UiManager* ui) {
  Json j = Json::object();
  if (ui == nullptr) return j;
  if (SpinPanel* s = ui->spinPanel()) {
    j["spinCountText"] = TextOf(s->spinCountText);
    j["spinTimerText"] = TextOf(s->spinTimerText);
    j["spinTimeLeft"] = s->GetSpinTimeLeft();
    j["wheel"] = s->wheel != nullptr ? s->wheel->name : std::string();
    j["wheelAngle"] = s->wheel != nullptr ? s->wheel->transform().localEulerZ : 0.0f;
    const SpinReward* under = s->SegmentAtPointer();
    j["segmentAtPointer"] = under != nullptr ? under->gameObject().name : std::string();
    j["wheelSpinning"] = s->wheelSpinning;
    j["restAngle"] = s->restAngle();
    j["restSegment"] = s->restSegment();
    j["spinPrize"] = s->lastPrize() ? PrizeJson(*s->lastPrize()) : Json(nullptr);
    j["spinBtnShown"] = Shown(s->spinNowBtn);
    if (auto* pin = platform::FindObject("SpinPointer")) {
      if (auto* p = pin->GetComponent<SpinPointer>()) j["pointerHits"] = p->hits;
    }
  }
  j["spinClaimText"] = TextOf(ui->mainMenu()->spinClaimText);
  if (ChestPanel* c = ui->chestBonusPanel()) {
    Json won = Json::array();
    for (const RewardData& r : c->won()) won.push_back(PrizeJson(r));
    j["chestWon"] = std::move(won);
    j["chestRevealed"] = c->revealed();
    j["chestOpening"] = c->isChestOpening;
  }
  if (ChestForAnimation* a = ui->chestForAnimation()) {
    int lit = 0;
    for (const platform::GameObject* k : a->keys) lit += k != nullptr && k->activeSelf() ? 1 : 0;
    j["hudChestKeys"] = lit;
    j["hudChestFlying"] = a->flying();
  }
  j["lastCollectedTime"] =
      platform::prefs::HasKey("LastCollectedTime") ? Json(platform::prefs::GetString("LastCollectedTime")) : Json(nullptr);
  return j;
}

}  // namespace

const char* RunnerCommandList() { return kCommandHelp; }

Runner::Runner(RunnerOptions options) : options_(std::move(options)) {}

Runner::~Runner() {
  app_.reset();  // the scene ends: the profile is saved
  platform::prefs::Save();
  platform::AwaitWorkerResults(false);
}

bool Runner::CheckTypedPref(const std::string& key, const std::string& value, std::string* error) {
  if (IsTextKey(key)) return true;
  if (IsFloatKey(key)) {
    double v = 0;
    if (ParseDouble(value, v)) return true;
    Fail(error, "preference " + key + " takes a number, not '" + value + "'");
    return false;
  }
  int v = 0;
  if (ParseInt(value, v)) return true;
  Fail(error, "preference " + key + " takes an integer, not '" + value + "'");
  return false;
}

bool Runner::SetTypedPref(const std::string& key, const std::string& value, std::string* error) {
  if (!CheckTypedPref(key, value, error)) return false;
  if (IsTextKey(key)) {
    platform::prefs::SetString(key, value);
  } else if (IsFloatKey(key)) {
    double v = 0;
    ParseDouble(value, v);
    platform::prefs::SetFloat(key, static_cast<float>(v));
  } else {
    int v = 0;
    ParseInt(value, v);
    platform::prefs::SetInt(key, v);
  }
  return true;
}

// The reading side of SetTypedPref: it picks the getter by the same key tests, so both must change
// together. Floats go through a stream with its default six digits, so 1234567 comes out as
// 1.23457e+06.
std::string Runner::PrefText(const std::string& key) {
  if (!platform::prefs::HasKey(key)) return "(absent)";
  if (IsTextKey(key)) return platform::prefs::GetString(key);
  if (IsFloatKey(key)) {
    std::ostringstream out;
    out << platform::prefs::GetFloat(key);
    return out.str();
  }
  return std::to_string(platform::prefs::GetInt(key));
}

bool Runner::Start() {
  std::error_code ec;
  if (!options_.dataDir.empty()) {
    std::filesystem::create_directories(options_.dataDir, ec);
    platform::SetPersistentDataPath(options_.dataDir);
  }
  ResetWorld(options_.seed);
  // The solver's searches on worker threads answer in the frame they are first looked at, so a
  // script runs the same on every machine.
  platform::AwaitWorkerResults(true);
  // Before anything reads the folder (the store reads it on first use).
  platform::OpenDataFolder(platform::PersistentDataPath());
  content::InstallServices({options_.remoteConfigUrl, options_.analyticsUrls, options_.simAds, options_.adsPlacementUrl,
                            options_.simStore, false, options_.simReview});
  platform::UseSystemClock();
  if (!options_.clock.empty()) {
    if (auto at = platform::ParseIsoTime(options_.clock)) {
      platform::SetClock(*at);
    } else {
      platform::LogWarning("--clock: not an ISO-8601 time: " + options_.clock);
    }
  }
  for (const auto& [key, value] : options_.prefs) {
    std::string error;
    if (!SetTypedPref(key, value, &error)) platform::LogWarning("--pref: " + error);
  }

  GameContentOptions content;
  content.randomizeItemSpawning = options_.randomizeItemSpawning;
  if (!options_.catalogueFile.empty()) {
    std::string why;
    if (std::optional<std::string> text =
            platform::ReadWholeFile(options_.catalogueFile, levels_json::kMaxCatalogueBytes, &why)) {
      content.catalogueText = std::move(*text);
    } else {
      platform::LogWarning("Cannot read the level catalogue " + options_.catalogueFile + " (" + why + ")");
    }
  }

  app_ = std::make_unique<platform::HeadlessApp>(options_.step);
  RegisterGameContent(app_->engine(), content);
  app_->engine().LoadScene(kSplashScene);
  platform::WaitForServiceAnswers(15);  // readiness and fetch: the same run whatever their speed
  const bool up = UntilGame(kMaxStartSeconds, true);
  CollectLog();
  return up;
}

// Recognises a question by the presence of either panel while the splash is the active scene. It
// tests app_ itself, so it also answers before Start has created the app.
bool Runner::SplashWaitsForPlayer() const {
  const platform::Scene* scene = app_ ? app_->engine().activeScene() : nullptr;
  if (scene == nullptr || scene->buildIndex() != kSplashScene) return false;
  return platform::FindObject("eula") != nullptr || platform::FindObject("GDPRCanvas") != nullptr;
}

// Steps frame by frame until the game scene is up, and gives false when the limit runs out first.
// Start and the until-game command share it and differ in whether a waiting splash counts as
// success.
bool Runner::UntilGame(double maxSeconds, bool stopWhenSplashWaits) {
  // The limit is turned into a number of frames. With a step of 0.25 s, 10 s gives 40 + 1 = 41
  // frames; the extra one means a limit of 0 still runs a frame.
  const int frames = static_cast<int>(maxSeconds / static_cast<double>(app_->fixedStep())) + 1;
  for (int i = 0; i < frames; ++i) {
    app_->Step(1);
    const platform::Scene* scene = app_->engine().activeScene();
    // The scene index alone is not enough: GM must be set too, because the commands that follow
    // read the board through it.
    if (scene != nullptr && scene->buildIndex() == kGameScene && GameManager::GM != nullptr) {
      app_->Step(1);  // the game scene's first frame
      return true;
    }
    if (stopWhenSplashWaits && SplashWaitsForPlayer()) {
      // The player is asked; what the services answer to the start still arrives first.
      platform::WaitForServiceAnswers(15);
      app_->Step(2);
      return true;
    }
  }
  return false;
}

// The distances are in the units of ScreenPointOf, which the command calls canvas units. Unlike
// TapOver, it does not check what the press landed on, so true means the gesture was played, not
// that the target took it.
bool Runner::Drag(std::string_view nameOrPath, float dx, float dy, std::string* error) {
  platform::GameObject* target = platform::FindObject(nameOrPath);
  if (target == nullptr) {
    Fail(error, "no shown object named " + std::string(nameOrPath));
    return false;
  }
  platform::InputSystem& input = platform::Input();
  platform::Vec2 at;
  if (!input.ScreenPointOf(*target, at)) {
    Fail(error, std::string(nameOrPath) + " has no place on screen");
    return false;
  }
  // As a finger does: down, a few moves over as many frames, up.
  constexpr int kMoves = 8;
  input.QueuePointerDown(at);
  app_->Step(1);
  for (int i = 1; i <= kMoves; ++i) {
    // With dx = 80 the moves land at 10, 20 and so on up to 80, so the last move already sits
    // where the finger is lifted.
    const float t = static_cast<float>(i) / kMoves;
    input.QueuePointerMove({at.x + dx * t, at.y + dy * t});
    app_->Step(1);
  }
  input.QueuePointerUp({at.x + dx, at.y + dy});
  app_->Step(1);
  return true;
}

// Looks the tube up by the manager's id and not by object name. The board may be absent, as on the
// splash, and that gives the same error as an unknown id.
bool Runner::TapTube(int id, std::string* error) {
  ContainerManager* cm = ContainerManager::CM;
  Container* tube = cm != nullptr ? cm->GetContainer(id) : nullptr;
  if (tube == nullptr) {
    Fail(error, "no tube " + std::to_string(id) + " on the board");
    return false;
  }
  return TapOver(tube->gameObject(), "tube " + std::to_string(id), error);
}

bool Runner::Tap(std::string_view nameOrPath, std::string* error) {
  platform::GameObject* target = platform::FindObject(nameOrPath);
  if (target == nullptr) {
    // The second search includes hidden objects and serves only the message: it tells a hidden
    // target from a misspelt name.
    const bool hidden = platform::FindObject(nameOrPath, true) != nullptr;
    Fail(error, hidden ? std::string(nameOrPath) + " is hidden" : "no shown object named " + std::string(nameOrPath));
    return false;
  }
  return TapOver(*target, std::string(nameOrPath), error);
}

// The common end of every tap: tubes, named objects and keys come here. It fails without running a
// frame when the target has no point on screen; otherwise it runs exactly two frames, one for the
// press and one for the release.
bool Runner::TapOver(platform::GameObject& target, const std::string& label, std::string* error) {
  platform::InputSystem& input = platform::Input();
  platform::Vec2 at;
  if (!input.ScreenPointOf(target, at)) {
    Fail(error, label + " has no place on screen");
    return false;
  }
  const platform::Vec2 screen = platform::ScreenSize();
  // Points are measured from the middle of the screen, hence the half sizes: at a width of 1080, x
  // may run from -540 to 540.
  if (std::abs(at.x) > screen.x * 0.5f || std::abs(at.y) > screen.y * 0.5f) {
    Fail(error, label + " is off screen");
    return false;
  }
  // The target and its ancestors by id: a frame may remove the target, so it is not looked at
  // again once the frames run.
  std::vector<uint64_t> targetLine;
  // The target itself goes in first, and the test below relies on that when it compares with
  // front().
  for (const platform::Transform* t = &target.transform(); t != nullptr; t = t->parent()) {
    targetLine.push_back(t->gameObject().id());
  }
  // As a finger does: down in one frame, up in the next, through the same hit test as a real
  // tap. What the press landed on (the input system forgets it if it goes) is looked at before
  // the release, whose click may remove it; a press that lands elsewhere is not released on it.
  input.QueuePointerDown(at);
  app_->Step(1);
  std::string landedOn;
  if (const platform::GameObject* hit = input.lastHit(); hit == nullptr) {
    landedOn = "nothing";
  } else {
    // The hit counts in both directions: it may be the target or one of its ancestors, as when a
    // parent button takes a tap on its label, or it may lie below the target, as when a label
    // covers its button.
    bool related = std::find(targetLine.begin(), targetLine.end(), hit->id()) != targetLine.end();
    for (const platform::Transform* t = &hit->transform(); t != nullptr && !related; t = t->parent()) {
      related = t->gameObject().id() == targetLine.front();
    }
    // The path is copied into a string now, because the object may be gone once the release has
    // run.
    if (!related) landedOn = hit->Path();
  }
  // The release is sent whatever the press landed on, so the pointer is not left held down for the
  // next command.
  input.QueuePointerUp(at);
  app_->Step(1);
  if (!landedOn.empty()) {
    Fail(error, "the tap on " + label + " landed on " + landedOn);
    return false;
  }
  return true;
}

void Runner::Wait(double seconds) { app_->RunFor(seconds); }
void Runner::Frames(int frames) { app_->Step(frames); }
// False means the game was still busy when the limit ran out.
bool Runner::UntilIdle(double maxSeconds) { return app_->RunUntilIdle(maxSeconds); }

// Opens the game scene directly, without the splash. ResetWorld is not called, so services and the
// chosen clock stay as they are; the single step lets the new scene run before the next command.
void Runner::Reload() {
  app_->engine().LoadScene(kGameScene);
  app_->Step(1);
}

bool Runner::StartLevelWriter(int target, std::string* error) {
  StartLevelWriterAt(target);
  if (LevelWriter::instance == nullptr) {
    Fail(error, "no level writer in this run");
    return false;
  }
  Reload();  // dealt at random; the writer's first step runs on it
  const auto reached = [target] {
    const LevelsData& data = LevelWriter::instance->levelsData;
    return !data.levels.empty() && data.levels.back().levelNumber >= target;
  };
  const int frames = static_cast<int>(kMaxScriptWaitSeconds / static_cast<double>(app_->fixedStep()));
  for (int i = 0; i < frames && !reached(); ++i) app_->Step(1);
  if (!reached()) {
    Fail(error, "the level writer did not reach level " + std::to_string(target));
    return false;
  }
  return true;
}

// Takes the lines out of the platform's list, so each is collected once. Info lines stay bare,
// while warnings and errors get a prefix because the level itself is not kept.
void Runner::CollectLog() {
  for (platform::LogLine& line : platform::TakeLogLines()) {
    switch (line.level) {
      case platform::LogLevel::Info: log_.push_back(std::move(line.text)); break;
      case platform::LogLevel::Warning: log_.push_back("[warning] " + line.text); break;
      case platform::LogLevel::Error: log_.push_back("[error] " + line.text); break;
    }
  }
}

// The swap hands over everything gathered and leaves log_ empty, so a line is returned once.
std::vector<std::string> Runner::TakeLog() {
  CollectLog();
  std::vector<std::string> out;
  out.swap(log_);
  return out;
}

Json Runner::Dump() {
  Json j = Json::object();
  const platform::Scene* scene = app_ ? app_->engine().activeScene() : nullptr;
  j["scene"] = scene != nullptr ? scene->name() : std::string();
  j["sceneIndex"] = scene != nullptr ? scene->buildIndex() : -1;
  UiManager* ui = UiManager::instance;
  const bool gameShown = ui != nullptr && Shown(&ui->gameScreen()->gameObject());
  j["screen"] = gameShown ? "game" : (ui != nullptr && Shown(ui->mainMenu()->menuPanelScroll) ? "main_menu" : "other");
  const LevelManager* lm = LevelManager::LM;
  j["level"] = lm != nullptr ? lm->currentLevel : -1;
  j["storedLevel"] = platform::prefs::GetInt(AppConstant::currentLevel, 0);
  j["maxLevelsPlayed"] = platform::prefs::GetInt(AppConstant::maxLevelsPlayed, 0);

  Json tubes = Json::array();
  Json capacities = Json::array();
  int lifted = 0;
  const ContainerManager* cm = ContainerManager::CM;
  Json selected = nullptr;
  if (cm != nullptr) {
    // The board state: during a move it already shows the move's result, every ball in a tube.
    for (const BoardTube& t : cm->state.tubes) {
      Json balls = Json::array();
      for (ColorCode c : t.balls) balls.push_back(std::string(ColorCodeName(c)));
      tubes.push_back(std::move(balls));
      capacities.push_back(t.capacity);
    }
    for (const Container* c : cm->containers) lifted += c->isSelected ? 1 : 0;
    if (cm->selectedContainer != nullptr) selected = cm->selectedContainer->id;
  }
  j["tubes"] = std::move(tubes);
  j["capacities"] = std::move(capacities);
  j["selected"] = selected;
  j["lifted"] = lifted;

  const GameManager* gm = GameManager::GM;
  j["moves"] = gm != nullptr && gm->powerUpManager != nullptr ? static_cast<int>(gm->powerUpManager->moves.size()) : 0;
  j["bestMoves"] = gm != nullptr && gm->puzzleSolver != nullptr ? gm->puzzleSolver->bestMoves : 0;
  j["movesText"] = gm != nullptr && gm->movesText != nullptr ? gm->movesText->text : std::string();
  Json plan = Json::array();
  // A won board has nothing left to play: the solver's last answer is not shown past the win.
  if (gm != nullptr && !gm->isLevelCompleted && gm->puzzleSolver != nullptr && gm->puzzleSolver->answers &&
      !gm->puzzleSolver->solveAgain) {
    const std::vector<MoveItemPS>& answers = *gm->puzzleSolver->answers;
    for (size_t i = static_cast<size_t>(std::max(0, gm->puzzleSolver->movesPlayedFromSolver)); i < answers.size(); ++i) {
      plan.push_back(Json::array({answers[i].origin.id, answers[i].destination.id}));
    }
  }
  j["plan"] = std::move(plan);
  j["levelCompleted"] = gm != nullptr && gm->isLevelCompleted;
  if (gm != nullptr) {
    const PlayerInfo& p = gm->playerInfo;
    j["gems"] = p.GetGems() != nullptr ? p.GetGems()->Count() : 0;
    j["keys"] = p.GetKeys() != nullptr ? p.GetKeys()->Count() : 0;
    j["spins"] = p.GetSpins() != nullptr ? p.GetSpins()->Count() : 0;
    Json boosters = Json::object();
    for (int t = 0; t < kBoostersTypeCount; ++t) {
      const Booster* b = p.economy.GetBooster(static_cast<BoostersType>(t));
      boosters[std::string(BoostersTypeName(static_cast<BoostersType>(t)))] = b != nullptr ? b->Count() : 0;
    }
    j["boosters"] = std::move(boosters);
    j["activeSkin"] = p.activeItemSkin != nullptr ? std::string(ShapeTypeName(p.activeItemSkin->type)) : "";
    j["activeBackground"] = p.activeBackGround != nullptr ? std::string(BackgroundTypeName(p.activeBackGround->type)) : "";
    j["lockedSkins"] = p.GetLockedSkins(true).size();
    j["lockedBackgrounds"] = p.GetLockedBackground(true).size();
  }
  j["isMainMenu"] = AppConstant::isMainMenu(InputLock::Current());
  j["isEnableSelection"] = AppConstant::isEnableSelection(InputLock::Current());

  Json panels = Json::array();
  if (ui != nullptr) {
    std::vector<platform::GameObject*> objects = {
        &ui->pausePanel()->gameObject(),  &ui->settingsPanel()->gameObject(),     ui->notices()->eulaPanel,
        ui->notices()->removeAdPanel,     ui->gameScreen()->gameplayPowerupPanel, ui->gameScreen()->addTubeAlert,
        ui->gameScreen()->noAddTubeAlert, ui->mainMenu()->backToGameplay};
    auto add = [&objects](platform::Component* c) {
      if (c != nullptr) objects.push_back(&c->gameObject());
    };
    add(ui->levelsPanel());
    add(ui->giftBoxPanel());
    if (ui->giftBoxPanel() != nullptr) add(ui->giftBoxPanel()->claimRewardPanel);
    add(ui->spinPanel());
    add(ui->chestBonusPanel());
    add(ui->levelCompletePanel());
    add(ui->buyPowerupGameplayPanel());
    add(ui->notices()->toast);
    for (platform::GameObject* o : ui->notices()->popUpInAppPanels) objects.push_back(o);
    if (lm != nullptr) objects.push_back(lm->allLevelsDonePanel);
    if (lm != nullptr) objects.push_back(lm->levelRefusedPanel);
    if (gm != nullptr) objects.push_back(gm->tutorialManager);
    for (platform::GameObject* o : objects) {
      if (Shown(o)) panels.push_back(o->name);
    }
  }
  for (const char* splashPanel : {"eula", "GDPRCanvas"}) {
    if (platform::FindObject(splashPanel) != nullptr) panels.push_back(splashPanel);
  }
  j["panels"] = std::move(panels);
  j["timeScale"] = platform::Time().timeScale;
  Json opened = Json::array();
  for (const std::string& url : platform::OpenedURLs()) opened.push_back(url);
  j["openedURLs"] = std::move(opened);
  Json reminders = Json::array();
  if (const platform::SimNotificationService* sim = platform::SimNotifications()) {
    for (const auto& n : sim->pending) {
      reminders.push_back({{"title", n.notification.title},
                           {"message", n.notification.message},
                           {"scheduledAt", n.scheduledAt},
                           {"dueAt", n.dueAt}});
    }
  }
  j["notifications"] = std::move(reminders);
  if (const platform::SimAdService* ads = platform::SimAds()) {
    // The consent flags handed to the ad service (null until it was told).
    auto flag = [](const std::optional<bool>& f) { return f ? Json(*f) : Json(nullptr); };
    const auto& record = ads->record();
    j["consent"] = {{"hasUserConsent", flag(record.hasUserConsent)},
                    {"isAgeRestrictedUser", flag(record.ageRestricted)},
                    {"doNotSell", flag(record.doNotSell)}};
  }
  // The buttons a player could tap now, by path (what `tap NAME` takes).
  Json buttons = Json::array();
  if (app_) {
    app_->engine().ForEachObject(
        [&buttons](platform::GameObject& o) {
          if (const auto* b = o.GetComponent<platform::Button>(); b != nullptr && b->IsInteractable())
            buttons.push_back(o.Path());
        },
        /*includeInactive=*/false);
  }
  j["buttons"] = std::move(buttons);
  j["rewards"] = RewardsDump(ui);
  Json log = Json::array();
  for (std::string& line : TakeLog()) log.push_back(std::move(line));
  j["log"] = std::move(log);
  return j;
}

std::optional<RunnerCommand> ParseRunnerCommand(std::string_view rawLine, std::string* error) {
  using Kind = RunnerCommand::Kind;
  const std::vector<std::string> words = Split(rawLine);
  RunnerCommand c;
  if (words.empty() || words[0][0] == '#') return c;
  auto fail = [&](std::string message) -> std::optional<RunnerCommand> {
    Fail(error, std::move(message));
    return std::nullopt;
  };
  const std::string& cmd = words[0];
  if (cmd == "tap" && words.size() == 3 && words[1] == "tube") {
    c.kind = Kind::TapTube;
    if (!ParseInt(words[2], c.number)) return fail("tap tube takes a tube number");
  } else if (cmd == "tap" && words.size() == 2) {
    c.kind = Kind::Tap;
    c.name = words[1];
  } else if (cmd == "wait" && words.size() == 2) {
    c.kind = Kind::Wait;
    if (!ParseDouble(words[1], c.seconds) || !(c.seconds >= 0 && c.seconds <= kMaxScriptWaitSeconds)) {
      return fail("wait takes seconds");
    }
  } else if (cmd == "frames" && words.size() == 2) {
    c.kind = Kind::Frames;
    if (!ParseInt(words[1], c.number) || c.number < 0 || c.number > kMaxScriptFrames) return fail("frames takes a count");
  } else if (cmd == "until-idle" && words.size() <= 2) {
    c.kind = Kind::UntilIdle;
    c.seconds = 120;
    if (words.size() == 2 && (!ParseDouble(words[1], c.seconds) || !(c.seconds >= 0 && c.seconds <= kMaxScriptWaitSeconds))) {
      return fail("until-idle takes an optional limit in seconds");
    }
  } else if (cmd == "pref" && words.size() == 2) {
    c.kind = Kind::Pref;
    c.name = words[1];
  } else if (cmd == "set-pref" && words.size() == 3) {
    c.kind = Kind::SetPref;
    c.name = words[1];
    c.value = words[2];
  } else if (cmd == "reload" && words.size() == 1) {
    c.kind = Kind::Reload;
  } else if (cmd == "dump" && words.size() == 1) {
    c.kind = Kind::Dump;
  } else if (cmd == "play-plan" && words.size() == 1) {
    c.kind = Kind::PlayPlan;
  } else if (cmd == "advance-clock" && words.size() == 2) {
    c.kind = Kind::AdvanceClock;
    if (!ParseDouble(words[1], c.seconds) || !(c.seconds >= 0 && c.seconds <= kMaxScriptAdvanceSeconds)) {
      return fail("advance-clock takes a number of seconds >= 0, not '" + words[1] + "'");
    }
  } else if (cmd == "drag" && words.size() == 4) {
    c.kind = Kind::Drag;
    c.name = words[1];
    if (!ParseDouble(words[2], c.dx) || !ParseDouble(words[3], c.dy)) {
      return fail("drag takes a name and two distances in canvas units");
    }
  } else if (cmd == "until-game" && words.size() <= 2) {
    c.kind = Kind::UntilGame;
    c.seconds = kMaxStartSeconds;
    if (words.size() == 2 && (!ParseDouble(words[1], c.seconds) || !(c.seconds >= 0 && c.seconds <= kMaxScriptWaitSeconds))) {
      return fail("until-game takes an optional limit in seconds");
    }
  } else if ((cmd == "pause" || cmd == "resume") && words.size() == 1) {
    c.kind = Kind::AppPause;
    c.number = cmd == "pause" ? 1 : 0;
  } else if (cmd == "start-level-writer" && words.size() == 2) {
    c.kind = Kind::StartLevelWriter;
    if (!ParseInt(words[1], c.number) || c.number < 1) return fail("start-level-writer takes the level number to stop at");
  } else if (cmd == "key" && words.size() == 2) {
    c.kind = Kind::Key;
    c.name = words[1];
  } else if (cmd == "list" && words.size() == 1) {
    c.kind = Kind::List;
  } else if (cmd == "help" && words.size() == 1) {
    c.kind = Kind::Help;
  } else if (const std::string_view usage = CommandUsage(cmd); !usage.empty()) {
    return fail("usage: " + std::string(usage));
  } else {
    return fail("unknown command: " + std::string(rawLine));
  }
  return c;
}

bool Runner::Execute(std::string_view rawLine, std::ostream& out) {
  using Kind = RunnerCommand::Kind;
  std::string error;
  bool ok = true;
  const std::optional<RunnerCommand> c = ParseRunnerCommand(rawLine, &error);
  if (!c) {
    ok = false;
  } else {
    switch (c->kind) {
      case Kind::None: break;
      case Kind::TapTube: ok = TapTube(c->number, &error); break;
      case Kind::Tap: ok = Tap(c->name, &error); break;
      case Kind::Wait: Wait(c->seconds); break;
      case Kind::Frames: Frames(c->number); break;
      case Kind::UntilIdle:
        if (!UntilIdle(c->seconds)) {
          ok = false;
          std::ostringstream limit;
          limit << c->seconds;
          error = "still busy after " + limit.str() + " s";
        }
        break;
      case Kind::Pref: out << c->name << "=" << PrefText(c->name) << "\n"; break;
      case Kind::SetPref: ok = SetTypedPref(c->name, c->value, &error); break;
      case Kind::Reload: Reload(); break;
      case Kind::Dump: out << platform::DumpJson(Dump()) << "\n"; break;
      case Kind::PlayPlan: ok = PlayPlan(&error); break;
      case Kind::Key: ok = Key(c->name, &error); break;
      case Kind::List: List(out); break;
      case Kind::Help: out << kCommandHelp; break;
      case Kind::AdvanceClock:
        platform::AdvanceClock(c->seconds);
        app_->Step(1);
        break;
      case Kind::Drag: ok = Drag(c->name, static_cast<float>(c->dx), static_cast<float>(c->dy), &error); break;
      case Kind::UntilGame:
        if (!UntilGame(c->seconds, false)) {
          ok = false;
          std::ostringstream limit;
          limit << c->seconds;
          error = "the game scene did not open within " + limit.str() + " s";
        }
        break;
      case Kind::AppPause:
        app_->engine().SendApplicationPause(c->number == 1);
        app_->Step(1);
        break;
      case Kind::StartLevelWriter: ok = StartLevelWriter(c->number, &error); break;
    }
  }
  if (!ok) out << "error: " << error << "\n";
  return ok;
}

// Plays a key by tapping the object it stands for. An unknown name fails with the list of known
// keys before anything is queued.
bool Runner::Key(std::string_view name, std::string* error) {
  const std::optional<platform::KeyCode> key = KeyFromName(name);
  if (!key) {
    std::string names;
    for (const std::string& n : KeyNames()) names += " " + n;
    Fail(error, "no key named " + std::string(name) + "; keys:" + names);
    return false;
  }
  // As the window does: the key reaches the input system (the focus keys), and what it taps is tapped.
  platform::Input().QueueKeyDown(*key);
  // The target is chosen before a frame has handled the queued key. With a target, TapOver runs
  // the frames, so the key and the press arrive in the same one; without a target a frame has to
  // be stepped here.
  if (platform::GameObject* target = KeyTarget(*key)) {
    return TapOver(*target, target->Path(), error);
  } else {
    app_->Step(1);
  }
  return true;
}

void Runner::List(std::ostream& out) {
  const Json dump = Dump();
  out << "screen " << dump["screen"].get<std::string>() << ", level " << dump["level"].get<int>() + 1;
  out << ", panels:";
  for (const Json& p : dump["panels"]) out << " " << p.get<std::string>();
  out << "\n";
  const platform::Button* focused = platform::KeyboardFocus::Current();
  out << "tap NAME (or the path):\n";
  for (const platform::Button* b : platform::KeyboardFocus::Focusable()) {
    out << "  " << b->gameObject().name << "  " << b->gameObject().Path() << (b == focused ? "  (focused)" : "") << "\n";
  }
  const ContainerManager* cm = ContainerManager::CM;
  if (cm != nullptr && !cm->containers.empty() && AppConstant::isEnableSelection(InputLock::Current()) &&
      !AppConstant::isMainMenu(InputLock::Current())) {
    out << "tap tube N: 0 to " << cm->containers.size() - 1 << " (keys 1-9 and 0 tap tubes 1-10)\n";
  }
  out << "key K:";
  for (const std::string& n : KeyNames()) out << " " << n;
  out << "\n";
}

// Plays the solver's remaining moves through ordinary taps. A negative maxMoves means no limit,
// and the 1000 rounds are a stop for a plan that never finishes.
bool Runner::PlayPlan(std::string* error, int maxMoves) {
  for (int played = 0; played < 1000; ++played) {
    if (maxMoves >= 0 && played >= maxMoves) return true;
    const GameManager* gm = GameManager::GM;
    // Tested on every round, because the previous move may have completed the level. A missing
    // game manager also ends the call as a success.
    if (gm == nullptr || gm->isLevelCompleted) return true;
    PuzzuleSolver* solver = gm->puzzleSolver;
    // The order of the tests matters: answers is read only once the solver is known to exist and
    // to hold a plan.
    if (solver == nullptr || !solver->answers || solver->solveAgain ||
        solver->movesPlayedFromSolver >= static_cast<int>(solver->answers->size())) {
      Fail(error, "the solver has no current plan");
      return false;
    }
    // Copied: a tap may reload the scene, and the solver and its plan with it.
    const MoveItemPS& next = (*solver->answers)[static_cast<size_t>(solver->movesPlayedFromSolver)];
    const int origin = next.origin.id;
    const int destination = next.destination.id;
    // Origin first, then destination, as a player would pour. The loop does not advance
    // movesPlayedFromSolver itself; it relies on the game to do so when the move is made.
    if (!TapTube(origin, error) || !TapTube(destination, error)) return false;
    // The next round reads the solver's counter, so the board must have settled first.
    if (!UntilIdle(30)) {
      Fail(error, "the move did not end");
      return false;
    }
  }
  Fail(error, "the plan did not end");
  return false;
}

// A failed line does not stop the script; the rest still runs. The return value is the number of
// failures, so 0 means that every line worked.
int Runner::RunScript(std::istream& in, std::ostream& out) {
  int failed = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!Execute(line, out)) ++failed;
  }
  return failed;
}

}  // namespace content
