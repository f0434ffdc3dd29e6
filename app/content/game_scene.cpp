#include "content/game_scene.h"

#include <cmath>
#include <string>

#include "ads/ads_manager_sort.h"
#include "board/ball.h"
#include "board/camera_controller.h"
#include "board/container_manager.h"
#include "board/container_pos.h"
#include "board/key_gameplay.h"
#include "board/tube.h"
#include "content/panels.h"
#include "content/scene_art.h"
#include "content/scene_components.h"
#include "content/ui_kit.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/level_writer_link.h"
#include "levels/set_background.h"
#include "levels/solver_link.h"
#include "levels/ui_manager.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "presentation/audio_manager.h"
#include "services/analytic_events_sort.h"
#include "solver/power_up_manager.h"

namespace content {

using platform::Color;
using platform::GameObject;
using platform::Vec3;

namespace {

GameContentOptions& Options() {
  static GameContentOptions options;
  return options;
}

// The palette: the eight named colours plus ten more, all distinct.
ColorManager GamePaletteColors() {
  ColorManager p;
  p.cyan = Color::FromBytes(0, 222, 196);
  p.c10 = Color::FromBytes(245, 245, 245);
  p.c11 = Color::FromBytes(139, 87, 42);
  p.c12 = Color::FromBytes(128, 128, 140);
  p.c13 = Color::FromBytes(0, 120, 64);
  p.c14 = Color::FromBytes(176, 0, 56);
  p.c15 = Color::FromBytes(255, 182, 206);
  p.c16 = Color::FromBytes(26, 32, 130);
  p.c17 = Color::FromBytes(206, 255, 122);
  p.c18 = Color::FromBytes(255, 128, 84);
  return p;
}

GameObject* MakeTube(platform::Transform* parent) {
  GameObject* o = platform::CreateGameObject("Tube", parent);
  auto* tube = o->AddComponent<Tube>();
  tube->capacity = 4;
  tube->openPositon = {0, board_layout::kTubeOpenY, 0};
  tube->startPositon = {0, board_layout::kTubeBottomSlotY, 0};
  auto* glass = o->AddComponent<platform::SpriteRenderer>();
  glass->sprite = scene_art::kTubeGlass;
  glass->color = Color(0.85f, 0.92f, 1.0f, 0.35f);
  glass->size = {board_layout::kTubeWidth, board_layout::kTubeHeight};
  glass->sortingOrder = 0;
  auto* area = o->AddComponent<platform::BoxCollider2D>();
  area->size = {board_layout::kTubeWidth + 0.2f, board_layout::kTubeReachY - board_layout::kTubeFootY};
  area->offset = {0, (board_layout::kTubeReachY + board_layout::kTubeFootY) * 0.5f};

  GameObject* front = platform::CreateGameObject("Front", &o->transform());
  auto* shine = front->AddComponent<platform::SpriteRenderer>();
  shine->sprite = scene_art::kTubeFront;
  shine->color = Color(1, 1, 1, 0.18f);
  shine->size = {board_layout::kTubeWidth, board_layout::kTubeHeight};
  shine->sortingOrder = 4;

  GameObject* tick = platform::CreateGameObject("SortedTick", &o->transform());
  tick->transform().localPosition = {0, 2.1f, 0};
  auto* tickSprite = tick->AddComponent<platform::SpriteRenderer>();
  tickSprite->sprite = scene_art::kTick;
  tickSprite->color = Color::FromBytes(90, 220, 110);
  tickSprite->size = {0.55f, 0.55f};
  tickSprite->sortingOrder = 6;
  tick->SetActive(false);
  tube->sortedTick = tick;
  tube->completeConfetti = platform::LoadTemplate("Board/Confetti");
  return o;
}

GameObject* MakeBall(platform::Transform* parent) {
  GameObject* o = platform::CreateGameObject("Ball", parent);
  auto* ball = o->AddComponent<Ball>();
  ball->size = board_layout::kBallSize;
  auto* body = o->AddComponent<platform::SpriteRenderer>();
  body->size = {board_layout::kBallDiameter, board_layout::kBallDiameter};
  body->sortingOrder = 2;
  ball->activeSprite = body;
  GameObject* detail = platform::CreateGameObject("Detail", &o->transform());
  auto* pattern = detail->AddComponent<platform::SpriteRenderer>();
  pattern->size = {board_layout::kBallDiameter, board_layout::kBallDiameter};
  pattern->sortingOrder = 3;
  ball->activeDetail = pattern;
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
  sprite->color = Color::FromBytes(255, 206, 64);
  sprite->size = {0.5f, 0.5f};
  sprite->sortingOrder = 1;
  auto* area = o->AddComponent<platform::CircleCollider2D>();
  area->radius = 0.22f;
  area->isTrigger = true;
  area->tapTarget = false;
  return o;
}

GameObject* MakeConfetti(platform::Transform* parent, int count) {
  GameObject* o = platform::CreateGameObject("Confetti", parent);
  auto* emitter = o->AddComponent<platform::ParticleEmitter>();
  emitter->count = count;
  const ColorManager palette = GamePaletteColors();
  emitter->colors = {palette.yellow, palette.pink, palette.lightBlue, palette.green, palette.orange, palette.purple};
  o->AddComponent<ConfettiBurst>();
  return o;
}

std::shared_ptr<platform::AudioClip> Tone(const std::string& name, float hz, float seconds, float gain) {
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = name;
  clip->sampleRate = 22050;
  const int n = static_cast<int>(seconds * static_cast<float>(clip->sampleRate));
  clip->samples.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(clip->sampleRate);
    const float env = std::exp(-t * 6.0f / seconds);
    clip->samples[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::sin(6.2831853f * hz * t) * env * gain * 32767.0f);
  }
  return clip;
}

// Short synthesized cues, one per sound name, registered as "Sounds/<name>" unless the app has
// registered its own.
void RegisterSounds() {
  for (int i = 0; i < kSoundNameCount; ++i) {
    const std::string name(SoundNameName(static_cast<SoundName>(i)));
    const std::string path = "Sounds/" + name;
    const bool music = i == static_cast<int>(SoundName::BG);
    platform::RegisterClip(path, Tone(name, music ? 110.0f : 330.0f + 35.0f * static_cast<float>(i),
                                      music ? 2.0f : 0.09f, music ? 0.2f : 0.5f));
  }
}

void BuildManagers() {
  if (AudioManager::instance == nullptr) {
    GameObject* o = platform::CreateGameObject("AudioManager");
    auto* audio = o->AddComponent<AudioManager>();
    audio->sfxAudio = platform::CreateGameObject("SFX", &o->transform())->AddComponent<platform::AudioSource>();
    audio->musicAudio = platform::CreateGameObject("Music", &o->transform())->AddComponent<platform::AudioSource>();
    for (int i = 0; i < kSoundNameCount; ++i) {
      const SoundName name = static_cast<SoundName>(i);
      if (name == SoundName::RandomUnlock) continue;  // not played by the game
      audio->sounds.push_back(Sound{name, platform::LoadClip("Sounds/" + std::string(SoundNameName(name)))});
    }
  }
  if (AnalyticEventsSort::Instance == nullptr) {
    platform::CreateGameObject("AnalyticEventsSort")->AddComponent<AnalyticEventsSort>();
  }
  if (AdsManagerSort::instance == nullptr) platform::CreateGameObject("AdsManagerSort")->AddComponent<AdsManagerSort>();
}

}  // namespace

void RegisterGameContent(platform::Engine& engine, const GameContentOptions& options) {
  Options() = options;
  platform::RegisterTemplate("Board/Tube", MakeTube);
  platform::RegisterTemplate("Board/Ball", MakeBall);
  platform::RegisterTemplate("Board/Key", MakeKey);
  platform::RegisterTemplate("Board/Confetti", [](platform::Transform* parent) { return MakeConfetti(parent, 36); });
  platform::RegisterTemplate("Board/NewTubeParticle", [](platform::Transform* parent) { return MakeConfetti(parent, 24); });
  RegisterSounds();
  engine.RegisterScene(kSplashScene, "Splash", BuildSplashScene);
  engine.RegisterScene(kGameScene, "Game", BuildGameScene);
}

void BuildSplashScene(platform::Scene& /*scene*/) {
  // The catalogue and the star records are kept for the whole run from here on.
  level_writer_link::LoadCatalogueText(Options().catalogueText);
  BuildManagers();

  GameObject* cam = platform::CreateGameObject("Main Camera");
  cam->transform().localPosition = {0, 0, -10};
  cam->AddComponent<platform::Camera>()->backgroundColor = Color::FromBytes(24, 28, 48);

  GameObject* canvas = ui_kit::MakeCanvas("SplashCanvas", 0);
  ui_kit::MakeImage(&canvas->transform(), "Background", {0, 0}, {1080, 1920}, Color::FromBytes(30, 36, 64));
  ui_kit::MakeText(&canvas->transform(), "Title", {0, 120}, {1000, 200}, "TUBE SORT", 130, ui_kit::colors::kText, true);
  ui_kit::MakeText(&canvas->transform(), "Loading", {0, -80}, {1000, 80}, "Loading...", 44, ui_kit::colors::kTextMuted);
  canvas->AddComponent<SplashLoader>()->nextScene = kGameScene;
}

void BuildGameScene(platform::Scene& /*scene*/) {
  // Camera and background.
  GameObject* camObj = platform::CreateGameObject("Main Camera");
  camObj->transform().localPosition = {0, 0, -10};
  auto* cam = camObj->AddComponent<platform::Camera>();
  cam->orthographicSize = 7.1f;
  cam->backgroundColor = Color::FromBytes(24, 28, 48);
  auto* cameraController = camObj->AddComponent<CameraController>();
  // Chest-animation marker: just beyond the right edge of each view, below the top bar.
  for (int marker = 1; marker <= 5; ++marker) {
    const int tubes = marker == 1 ? 4 : marker == 2 ? 5 : marker == 3 ? 8 : marker == 4 ? 10 : 18;
    const float size = CameraController::ViewFor(tubes).size;
    const float halfWidth = size * platform::kReferenceCanvasSize.x / platform::kReferenceCanvasSize.y;
    const Vec3 at{halfWidth + 1.0f, size - size * 2 * 420.0f / 1920.0f, 10.0f};
    (marker == 1 ? cameraController->f1
     : marker == 2 ? cameraController->f2
     : marker == 3 ? cameraController->f3
     : marker == 4 ? cameraController->f4
                   : cameraController->f5) = at;
  }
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
  gmObj->AddComponent<SolverLink>();
  gm->cameraController = cameraController;
  gm->setBG = setBG;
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
  cm->randomizeItemSpawning = Options().randomizeItemSpawning;
  cm->containerPosList = layouts;

  // Level manager.
  GameObject* lmObj = platform::CreateGameObject("LevelManager");
  auto* lm = lmObj->AddComponent<LevelManager>();
  gm->levelManager = lm;

  // Interface.
  GameObject* uiObj = platform::CreateGameObject("UI");
  auto* ui = uiObj->AddComponent<UiManager>();
  SceneCanvases canvases;
  canvases.camera = &camObj->transform();
  canvases.hud = &ui_kit::MakeCanvas("GameCanvas", 0)->transform();
  canvases.menu = &ui_kit::MakeCanvas("MenuCanvas", 10)->transform();
  canvases.panels = &ui_kit::MakeCanvas("PanelCanvas", 20)->transform();
  canvases.top = &ui_kit::MakeCanvas("TopCanvas", 30)->transform();
  BuildGameplay(canvases, *ui, *gm);
  BuildMainMenu(canvases, *ui);
  BuildStorePanels(canvases, *ui);
  BuildRewardPanels(canvases, *ui);
  BuildLevelsPanel(canvases, *ui);
  BuildLevelCompletePanels(canvases, *ui, *lm);
  BuildMiscPanels(canvases, *ui);
  gm->tutorialManager = canvases.tutorial;
}

}  // namespace content
