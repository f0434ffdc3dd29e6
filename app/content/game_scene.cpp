#include "content/game_scene.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "ads/ads_manager_sort.h"
#include "ads/ads_placement.h"
#include "board/ball.h"
#include "board/camera_controller.h"
#include "board/container_manager.h"
#include "board/container_pos.h"
#include "board/input_lock.h"
#include "board/key_gameplay.h"
#include "board/levels_data.h"
#include "board/tube.h"
#include "economy/app_constant.h"
#include "content/audio_content.h"
#include "content/panels.h"
#include "content/panels_ads.h"
#include "content/panels_splash.h"
#include "content/scene_art.h"
#include "content/scene_components.h"
#include "content/scene_resources.h"
#include "content/screen_shape.h"
#include "content/art_palette.h"
#include "content/title_screen.h"
#include "content/ui_kit.h"
#include "levels/board_flow.h"
#include "levels/buy_powerup_gameplay_panel.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/level_writer_link.h"
#include "levels/levels_panel.h"
#include "levels/power_up_manager.h"
#include "flow/scene_context.h"
#include "levels/set_background.h"
#include "levels/solver_link.h"
#include "levels/ui_manager.h"
#include "platform/audio.h"
#include "platform/data_folder.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "presentation/audio_manager.h"
#include "presentation/setting_panel.h"
#include "presentation/tutorial_manager.h"
#include "purchases/in_app_manager.h"
#include "rewards/chest_for_animation.h"
#include "rewards/level_complete_panel.h"
#include "purchases/my_iap_manager.h"
#include "rewards/chest_panel.h"
#include "rewards/claim_rewardpanel.h"
#include "rewards/reward_button.h"
#include "rewards/watch_video_button.h"
#include "rewards/spin_panel.h"
#include "rewards/game_store_panel.h"
#include "rewards/gift_box_panel.h"
#include "services/analytic_events_sort.h"
#include "services/in_app_review.h"
#include "services/notifications.h"
#include "services/remote_config_sort.h"

namespace content {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// One object for the whole program, made on first use. RegisterGameContent overwrites it, and the
// builders read it later.
GameContentOptions& Options() {
  static GameContentOptions options;
  return options;
}

// The palette of the generated art: eighteen distinct colours, index = colour value.
ColorManager GamePaletteColors() {
  const std::array<Color, kColorCount> c = GamePalette();
  ColorManager p;
  Color* fields[kColorCount] = {&p.yellow, &p.purple, &p.green, &p.red, &p.lightBlue, &p.orange, &p.pink, &p.blue, &p.cyan,
                                &p.c10,    &p.c11,    &p.c12,   &p.c13, &p.c14,       &p.c15,    &p.c16,  &p.c17,  &p.c18};
  for (int i = 0; i < kColorCount; ++i) *fields[i] = c[static_cast<size_t>(i)];
  return p;
}

// Makes one tube, with its parts layered by sorting order around those of the key and the ball:
// glass 0, key 1, ball 2, ball pattern 3, front 4, tick 6. The balls therefore show between the
// glass and its shine, and a change to one number has to be weighed against the others.
GameObject* MakeTube(platform::Transform* parent) {
  GameObject* o = platform::CreateGameObject("Tube", parent);
  auto* tube = o->AddComponent<Tube>();
  tube->capacity = 4;
  tube->openPositon = {0, board_layout::kTubeOpenY, 0};
  tube->startPositon = {0, board_layout::kTubeBottomSlotY, 0};
  auto* glass = o->AddComponent<platform::SpriteRenderer>();
  glass->sprite = scene_art::kTubeGlass;
  glass->color = Color(1, 1, 1, 1);
  glass->size = {board_layout::kTubeWidth, board_layout::kTubeHeight};
  glass->sortingOrder = 0;
  auto* area = o->AddComponent<platform::BoxCollider2D>();
  // The tap area is 0.2 wider than the glass and runs from the foot to the reach height. Its
  // offset is the midpoint of the two: a foot at -2 and a reach at 3 would give a box 5 high,
  // centred at 0.5.
  area->size = {board_layout::kTubeWidth + 0.2f, board_layout::kTubeReachY - board_layout::kTubeFootY};
  area->offset = {0, (board_layout::kTubeReachY + board_layout::kTubeFootY) * 0.5f};

  GameObject* front = platform::CreateGameObject("Front", &o->transform());
  auto* shine = front->AddComponent<platform::SpriteRenderer>();
  shine->sprite = scene_art::kTubeFront;
  shine->color = Color(1, 1, 1, 1);
  shine->size = {board_layout::kTubeWidth, board_layout::kTubeHeight};
  shine->sortingOrder = 4;

  GameObject* tick = platform::CreateGameObject("SortedTick", &o->transform());
  tick->transform().localPosition = {0, 2.1f, 0};
  auto* tickSprite = tick->AddComponent<platform::SpriteRenderer>();
  tickSprite->sprite = scene_art::kTick;
  tickSprite->color = Color(1, 1, 1, 1);
  tickSprite->size = {0.55f, 0.55f};
  tickSprite->sortingOrder = 6;
  // The tick starts hidden, and the tube keeps a pointer to it for the moment it is wanted.
  tick->SetActive(false);
  tube->sortedTick = tick;
  // Found by name when a tube is made, so the name must stay the one used in RegisterGameContent.
  tube->completeConfetti = platform::LoadTemplate("Board/Confetti");
  return o;
}

GameObject* MakeBall(platform::Transform* parent) {
  GameObject* o = platform::CreateGameObject("Ball", parent);
  auto* ball = o->AddComponent<Ball>();
  ball->size = board_layout::kBallSize;
  auto* body = o->AddComponent<platform::SpriteRenderer>();
  body->size = {board_layout::kBallSpriteSize, board_layout::kBallSpriteSize};
  body->sortingOrder = 2;
  ball->activeSprite = body;
  GameObject* detail = platform::CreateGameObject("Detail", &o->transform());
  auto* pattern = detail->AddComponent<platform::SpriteRenderer>();
  pattern->size = {board_layout::kBallSpriteSize, board_layout::kBallSpriteSize};
  pattern->sortingOrder = 3;
  ball->activeDetail = pattern;
  GameObject* mark = platform::CreateGameObject("Symbol", &o->transform());
  auto* symbol = mark->AddComponent<platform::SpriteRenderer>();
  symbol->size = {board_layout::kBallSpriteSize, board_layout::kBallSpriteSize};
  symbol->sortingOrder = 3;
  ball->activeSymbol = symbol;
  auto* trail = o->AddComponent<platform::TrailRenderer>();
  trail->time = 0.18f;
  trail->width = board_layout::kBallDiameter * 0.6f;
  ball->trail = trail;
  auto* area = o->AddComponent<platform::CircleCollider2D>();
  area->radius = board_layout::kBallDiameter * 0.45f;
  area->tapTarget = false;
  return o;
}

GameObject* MakeKey(platform::Transform* parent) {
  GameObject* o = platform::CreateGameObject("Key", parent);
  o->AddComponent<KeyGameplay>();
  auto* sprite = o->AddComponent<platform::SpriteRenderer>();
  sprite->sprite = scene_art::kKey;
  sprite->color = Color(1, 1, 1, 1);
  sprite->size = {0.5f, 0.5f};
  sprite->sortingOrder = 1;
  auto* area = o->AddComponent<platform::CircleCollider2D>();
  area->radius = 0.22f;
  // A trigger reports overlaps without pushing other bodies away, unlike the ball's collider,
  // which leaves this flag alone.
  area->isTrigger = true;
  area->tapTarget = false;
  return o;
}

// Shared by two templates that differ in the number of particles: 36 for the burst a tube holds,
// 24 for the new-tube effect. The burst component is added last, when the emitter already has its
// count and colours.
GameObject* MakeConfetti(platform::Transform* parent, int count) {
  GameObject* o = platform::CreateGameObject("Confetti", parent);
  auto* emitter = o->AddComponent<platform::ParticleEmitter>();
  emitter->count = count;
  const ColorManager palette = GamePaletteColors();
  emitter->colors = {palette.yellow, palette.pink, palette.lightBlue, palette.green, palette.orange, palette.purple};
  o->AddComponent<ConfettiBurst>();
  return o;
}

// The managers that outlive the scenes as they stand: the live ones (each registers itself when
// it comes to life).
RunManagers LiveRunManagers() {
  RunManagers run;
  run.audio = AudioManager::instance;
  run.ads = AdsManagerSort::instance;
  run.placement = AdsPlacement::Instance;
  run.analytics = AnalyticEventsSort::Instance;
  run.tuning = RemoteConfigSort::Instance;
  run.review = InAppReview::instance;
  run.purchases = MyIAPManager::Instance;
  run.writer = LevelWriter::instance;
  return run;
}

// Hands the managers of the run each other (the ones just made register only when the build is
// done, so they are handed over here, before).
void WireRunManagers(const RunManagers& run) {
  if (run.ads != nullptr) run.ads->run = run;
  if (run.purchases != nullptr) run.purchases->run = run;
  if (run.analytics != nullptr && run.tuning != nullptr) run.analytics->tuning = run.tuning;
}

// The managers of the run, made where they are missing; what is returned is what will be live
// once the build is done.
RunManagers BuildManagers() {
  RunManagers run = LiveRunManagers();
  platform::GameObject* audio = BuildAudioManager();
  if (run.audio == nullptr) run.audio = audio->GetComponent<AudioManager>();
  if (run.analytics == nullptr) {
    platform::GameObject* services = platform::CreateGameObject("AnalyticEventsSort");
    run.tuning = services->AddComponent<RemoteConfigSort>();
    run.analytics = services->AddComponent<AnalyticEventsSort>();
  }
  if (run.ads == nullptr) run.ads = platform::CreateGameObject("AdsManagerSort")->AddComponent<AdsManagerSort>();
  if (run.placement == nullptr) run.placement = platform::CreateGameObject("AdsPlacement")->AddComponent<AdsPlacement>();
  if (run.review == nullptr) run.review = platform::CreateGameObject("InAppReview")->AddComponent<InAppReview>();
  if (Notifications::Instance == nullptr) {
    auto* reminders = platform::CreateGameObject("Notifications")->AddComponent<Notifications>();
    reminders->notficationColor = Color::FromBytes(255, 189, 41);
    reminders->content = {
        {"Your tubes are waiting", "A fresh level is ready to sort."},
        {"Time for a quick sort?", "Pour a few balls and clear a level."},
        {"Gems to collect", "Finish a level today for a gem reward."},
    };
  }
  if (run.purchases == nullptr) run.purchases = platform::CreateGameObject("MyIAPManager")->AddComponent<MyIAPManager>();
  // The catalogue and the star records are kept for the whole run from here on.
  if (run.writer == nullptr) {
    auto* keeper = platform::CreateGameObject("LevelWriter")->AddComponent<LevelWriterKeeper>();
    if (!Options().catalogueText.empty()) keeper->levelsTextAsset = Options().catalogueText;
    run.writer = &keeper->writer();
  }
  WireRunManagers(run);
  return run;
}

// The game scene's pieces handed to the managers of the run while the scene lives.
class SceneAttachment : public platform::Component {
 public:
  void Attach(const SceneContext& scene) {
    run_ = scene.run;
    if (run_.ads != nullptr) run_.ads->loaded.Attach(scene);
    if (run_.purchases != nullptr) run_.purchases->loaded.Attach(scene);
    if (keeper_ = Keeper(run_.writer); keeper_ != nullptr) keeper_->loaded.Attach(scene);
  }
  void OnDestroy() override {
    if (run_.ads != nullptr) run_.ads->loaded.Detach();
    if (run_.purchases != nullptr) run_.purchases->loaded.Detach();
    if (keeper_ != nullptr) keeper_->loaded.Detach();
  }

 private:
  // The object keeping `writer` (among the survivors of the scene loads).
  static LevelWriterKeeper* Keeper(const LevelWriter* writer) {
    LevelWriterKeeper* found = nullptr;
    if (writer == nullptr) return found;
    platform::Engine::Current().ForEachObject([writer, &found](platform::GameObject& o) {
      auto* keeper = o.GetComponent<LevelWriterKeeper>();
      if (found == nullptr && keeper != nullptr && &keeper->writer() == writer) found = keeper;
    });
    return found;
  }
  RunManagers run_;
  LevelWriterKeeper* keeper_ = nullptr;
};

// Hands the scene to its components that are not screens or panels of their own: the store's
// and the rewarded videos' buttons, the purchase items.
void BindSceneComponents(const SceneContext& scene) {
  const platform::Scene* active = platform::Engine::Current().activeScene();
  if (active == nullptr) return;
  for (platform::GameObject* root : active->rootObjects()) {
    for (auto* c : root->GetComponentsInChildren<WatchVideoButton>(true)) c->scene = scene;
    for (auto* c : root->GetComponentsInChildren<RewardButton>(true)) c->scene = scene;
    for (auto* c : root->GetComponentsInChildren<RvListManager>(true)) c->ads = scene.run.ads;
    for (auto* c : root->GetComponentsInChildren<InAppManager>(true)) c->scene = scene;
    for (auto* c : root->GetComponentsInChildren<VIPMembershipPanel>(true)) c->scene = scene;
    for (auto* c : root->GetComponentsInChildren<IAPButtonDemo>(true)) c->run = scene.run;
    for (auto* c : root->GetComponentsInChildren<SpiralRotation>(true)) c->inputLock = scene.inputLock;
  }
}

}  // namespace

std::optional<std::string> ReadCatalogueFile(const std::string& path, std::string* error) {
  std::string why;
  std::optional<std::string> text = platform::ReadWholeFile(path, levels_json::kMaxCatalogueBytes, &why);
  if (!text) {
    why = "cannot be read (" + (why == "cannot read the file" ? std::string("no such file, or no access") : why) + ")";
  } else if (const std::optional<LevelsData> data = levels_json::ReadLevelsData(*text, &why); !data) {
    why = "is not a level catalogue: " + why;
  } else if (data->levels.empty()) {
    why = "holds no level";
  } else {
    return text;
  }
  if (error != nullptr) *error = path + " " + why;
  return std::nullopt;
}

// Returns the shared object itself, not a copy, so a change made through it before the splash
// scene is built reaches BuildSplashPanels.
SplashSettings& CurrentSplashSettings() {
  static SplashSettings settings;
  return settings;
}

void StartLevelWriterAt(int target) {
  Options().randomizeItemSpawning = true;
  LevelWriter* writer = LevelWriter::instance;
  if (writer == nullptr) {
    platform::LogWarning("No level writer in this run");
    return;
  }
  writer->levelsToWrite = target;
  // The next scene load runs the first step (LevelWriter::OnSceneLoaded).
  writer->levelWriterStarted = true;
  platform::Log("Level writer started: new levels up to level " + std::to_string(target));
}

void RegisterGameContent(platform::Engine& engine, const GameContentOptions& options) {
  // A copy, so the caller's object need not outlive this call, while the scene builders run later
  // and still find the values.
  Options() = options;
  platform::RegisterTemplate("Board/Tube", MakeTube);
  platform::RegisterTemplate("Board/Ball", MakeBall);
  platform::RegisterTemplate("Board/Key", MakeKey);
  platform::RegisterTemplate("Board/Confetti", [](platform::Transform* parent) { return MakeConfetti(parent, 36); });
  platform::RegisterTemplate("Board/NewTubeParticle", [](platform::Transform* parent) { return MakeConfetti(parent, 24); });
  InstallGeneratedResources();
  InstallAdPresenter();
  RegisterSplashContent(CurrentSplashSettings());
  engine.RegisterScene(kSplashScene, "Splash", BuildSplashScene);
  engine.RegisterScene(kGameScene, "Game", BuildGameScene);
}

void BuildSplashScene(platform::Scene& /*scene*/) {
  SettingPanel::ApplyLanguagePreference();
  const RunManagers run = BuildManagers();

  GameObject* cam = platform::CreateGameObject("Main Camera");
  cam->transform().localPosition = {0, 0, -10};
  cam->AddComponent<platform::Camera>()->backgroundColor = Color::FromBytes(24, 28, 48);

  platform::CreateGameObject("ScreenShape")->AddComponent<ScreenShapeLayout>();
  GameObject* canvas = ui_kit::MakeCanvas("SplashCanvas", 0);
  BuildTitleScreen(&canvas->transform());
  BuildSplashPanels(&canvas->transform(), CurrentSplashSettings(), run.tuning);
}

void BuildGameScene(platform::Scene& /*scene*/) {
  // The scene's tap lock: new with every load, so every attempt starts with taps allowed.
  auto* inputLock = platform::CreateGameObject("InputLock")->AddComponent<InputLock>();

  // Camera and background.
  GameObject* camObj = platform::CreateGameObject("Main Camera");
  camObj->transform().localPosition = {0, 0, -10};
  auto* cam = camObj->AddComponent<platform::Camera>();
  cam->orthographicSize = 7.1f;
  cam->backgroundColor = Color::FromBytes(24, 28, 48);
  auto* cameraController = camObj->AddComponent<CameraController>();
  // The scene's layout for the screen's shape; the builders below add their hooks.
  auto* shape = platform::CreateGameObject("ScreenShape")->AddComponent<ScreenShapeLayout>();
  // Chest-animation marker: just beyond the right edge of each view, below the top bar.
  auto placeMarkers = [cameraController](platform::Vec2 screen, float bottomEdge) {
    for (int marker = 1; marker <= 5; ++marker) {
      const int tubes = marker == 1 ? 4 : marker == 2 ? 5 : marker == 3 ? 8 : marker == 4 ? 10 : 18;
      const float size = board_layout::FitBoard(tubes, screen, bottomEdge).viewSize;
      const float halfWidth = size * screen.x / screen.y;
      const Vec3 at{halfWidth + 1.0f, size - size * 2 * 420.0f / 1920.0f, 10.0f};
      (marker == 1   ? cameraController->f1
       : marker == 2 ? cameraController->f2
       : marker == 3 ? cameraController->f3
       : marker == 4 ? cameraController->f4
                     : cameraController->f5) = at;
    }
  };
  placeMarkers(platform::ScreenSize(), board_layout::kNoBottomEdge);
  GameObject* bgObj = platform::CreateGameObject("Background", &camObj->transform());
  bgObj->transform().localPosition = {0, 0, 20};
  auto* bgSprite = bgObj->AddComponent<platform::SpriteRenderer>();
  bgSprite->sortingOrder = -100;
  bgSprite->size = {8, 14.2f};
  auto* setBG = bgObj->AddComponent<SetBackground>();
  setBG->activeSprite = bgSprite;

  // Gameplay controller, boosters and solver.
  GameObject* gmObj = platform::CreateGameObject("GameManager");
  auto* gm = gmObj->AddComponent<GameManager>();
  gm->powerUpManager = gmObj->AddComponent<PowerUpManager>();
  auto* solverLink = gmObj->AddComponent<SolverLink>();
  gm->cameraController = cameraController;
  gm->setBG = setBG;
  setBG->profile = &gm->playerInfo;
  gm->colorManager = GamePaletteColors();
  gm->newTubeParticle = platform::LoadTemplate("Board/NewTubeParticle");

  // Tube layouts for 3 to 18 tubes.
  GameObject* layoutsObj = platform::CreateGameObject("Layouts");
  auto* layouts = layoutsObj->AddComponent<ContainerPosList>();
  for (int n = board_layout::kMinTubes; n <= board_layout::kMaxTubes; ++n) {
    GameObject* layoutObj = platform::CreateGameObject("Layout" + std::to_string(n), &layoutsObj->transform());
    auto* layout = layoutObj->AddComponent<ContainerPos>();
    int i = 0;
    for (const Vec3& p : board_layout::Anchors(n)) {
      GameObject* anchor = platform::CreateGameObject("Anchor" + std::to_string(i++), &layoutObj->transform());
      anchor->transform().localPosition = p;
      layout->positionList.push_back(&anchor->transform());
    }
    layouts->containerPosList.push_back(layout);
  }
  gm->ListOfContainerPositions = layouts;
  // Board builder and registry.
  GameObject* boardObj = platform::CreateGameObject("Board");
  auto* cm = boardObj->AddComponent<ContainerManager>();
  cm->containerParent = &platform::CreateGameObject("Tubes", &boardObj->transform())->transform();
  cm->container = platform::LoadTemplate("Board/Tube");
  cm->item = platform::LoadTemplate("Board/Ball");
  cm->keyGameplay = platform::LoadTemplate("Board/Key");
  if (Options().levelWriterTarget > 0) {
    const int target = std::exchange(Options().levelWriterTarget, 0);
    StartLevelWriterAt(target);
  }
  cm->randomizeItemSpawning = Options().randomizeItemSpawning;
  cm->containerPosList = layouts;
  cm->inputLock = inputLock;
  cameraController->board = cm;
  auto* boardFlow = gmObj->AddComponent<BoardFlow>();
  cm->listener = boardFlow;
  cm->palette = &gm->colorManager;
  cm->showSymbols = prefs_table::SymbolsOn.Get() == 1;

  // The board's place: a new screen shape, or what stands at the bottom of the screen changing
  // (a banner shown or hidden, a stuck-help alert), moves the anchors of every layout, and a
  // board already built goes to its new places (balls ride in their tubes) under the view for
  // them. The bottom's edge is the game screen's to say (set by BuildGameplay below).
  struct BoardPlace {
    Vec2 screen{0, 0};
    float bottomEdge = board_layout::kNoBottomEdge;
  };
  auto place = std::make_shared<BoardPlace>();
  auto layOutBoard = [layouts, cm, cameraController, placeMarkers, place](Vec2 screen, float bottomEdge) {
    place->screen = screen;
    place->bottomEdge = bottomEdge;
    cameraController->bottomEdge = bottomEdge;
    for (int n = board_layout::kMinTubes; n <= board_layout::kMaxTubes; ++n) {
      ContainerPos* layout = layouts->ForTubeCount(n);
      if (layout == nullptr) continue;
      const std::vector<Vec3> anchors = board_layout::FitBoard(n, screen, bottomEdge).anchors;
      for (size_t i = 0; i < anchors.size() && i < layout->positionList.size(); ++i) {
        layout->positionList[i]->localPosition = anchors[i];
      }
    }
    placeMarkers(screen, bottomEdge);
    if (ContainerManager::CM != cm || cm->containers.empty()) return;
    const ContainerPos* layout = layouts->ForTubeCount(cm->containerCount);
    if (layout == nullptr) return;
    cm->DisableItemsTrailRenderer();
    for (size_t i = 0; i < cm->containers.size() && i < layout->positionList.size(); ++i) {
      cm->containers[i]->transform().SetPosition(layout->positionList[i]->localPosition);
    }
    cm->EnableItemsTrailRenderer();
    cameraController->UpdateCameraSize();
  };
  auto bottomEdge = std::make_shared<std::function<float(Vec2)>>();
  shape->AddHook([layOutBoard, bottomEdge](Vec2 screen) {
    layOutBoard(screen, *bottomEdge ? (*bottomEdge)(screen) : board_layout::kNoBottomEdge);
  });

  // Level manager.
  GameObject* lmObj = platform::CreateGameObject("LevelManager");
  auto* lm = lmObj->AddComponent<LevelManager>();
  gm->levelManager = lm;

  // Interface.
  GameObject* uiObj = platform::CreateGameObject("UI");
  auto* ui = uiObj->AddComponent<UiManager>();
  SceneCanvases canvases;
  canvases.shape = shape;
  canvases.camera = &camObj->transform();
  canvases.hud = &ui_kit::MakeCanvas("GameCanvas", 0)->transform();
  canvases.menu = &ui_kit::MakeCanvas("MenuCanvas", 10)->transform();
  canvases.panels = &ui_kit::MakeCanvas("PanelCanvas", 20)->transform();
  canvases.top = &ui_kit::MakeCanvas("TopCanvas", 30)->transform();
  SceneContext context;
  context.gm = gm;
  context.lm = lm;
  context.cm = cm;
  context.ui = ui;
  context.screens = ui;
  context.powerUps = gm->powerUpManager;
  context.inputLock = inputLock;
  context.profile = &gm->playerInfo;
  context.wallet = &gm->wallet;
  context.play = gm;
  context.camera = cameraController;
  context.moves = &gm->powerUpManager->moves;
  context.newTubeParticle = &gm->newTubeParticle;
  context.run = LiveRunManagers();
  WireRunManagers(context.run);
  BuildGameplay(canvases, context);
  *bottomEdge = canvases.boardBottom;
  // Checked every frame after the screen's shape: the board moves in the frame the bottom did.
  platform::CreateGameObject("BoardPlace")->AddComponent<FrameHook>()->onUpdate = [layOutBoard, bottomEdge, place] {
    const Vec2 screen = platform::ScreenSize();
    const float edge = *bottomEdge ? (*bottomEdge)(screen) : board_layout::kNoBottomEdge;
    if (screen.x == place->screen.x && screen.y == place->screen.y && std::fabs(edge - place->bottomEdge) < 0.5f) return;
    layOutBoard(screen, edge);
  };
  BuildMainMenu(canvases, context);
  BuildStorePanels(canvases, context);
  BuildLevelsPanel(canvases, context);
  BuildLevelCompletePanels(canvases, context);
  // After the level-complete card: the reward panels it opens draw in front of it.
  BuildRewardPanels(canvases, context);
  BuildMiscPanels(canvases, context);
  gm->tutorialManager = canvases.tutorial;
  context.tutorial = canvases.tutorial != nullptr ? canvases.tutorial->GetComponent<TutorialManager>() : nullptr;
  DressRewardButtons(*uiObj, {canvases.hud, canvases.menu, canvases.panels, canvases.top});

  context.claimReward = context.giftBox != nullptr ? context.giftBox->claimRewardPanel : nullptr;
  context.Check();
  gm->Bind(context);
  lm->Bind(context);
  solverLink->Bind(context);
  if (context.tutorial != nullptr) context.tutorial->Bind(context);
  BindSceneComponents(context);
  platform::CreateGameObject("SceneAttachment")->AddComponent<SceneAttachment>()->Attach(context);
  gm->powerUpManager->Bind(context);
  boardFlow->Bind(context);
  cameraController->chestMarker = &context.chestForAnimation->transform();
  ui->Bind(context);
  for (ScenePanel* panel :
       std::initializer_list<ScenePanel*>{context.gameScreen, context.mainMenu, context.pause, context.settings, context.notices,
                                          context.levels, context.levelComplete, context.boosterPrompt, context.store,
                                          context.claimReward, context.giftBox, context.chest, context.spin}) {
    if (panel != nullptr) panel->Bind(context);
  }
}

}  // namespace content
