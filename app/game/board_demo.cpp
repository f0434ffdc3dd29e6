// A busy board for measuring the renderer: the game's tube layout and pictures, balls flying
// between tubes with trails without pause, confetti bursts and a HUD.
#include "board_demo.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "board/camera_controller.h"
#include "board/color_code.h"
#include "board/container_pos.h"
#include "content/art_palette.h"
#include "content/art_paths.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace game {
namespace {

using namespace platform;
namespace paths = content::paths;
namespace layout = board_layout;

constexpr int kCapacity = 4;
constexpr float kSlot = layout::kBallSize;

struct DemoTube {
  Vec3 position;
  std::vector<GameObject*> balls;  // bottom first; a ball in flight is already in its target
};

Vec3 SlotPosition(const DemoTube& t, size_t slot) {
  return t.position + Vec3{0, layout::kTubeBottomSlotY + kSlot * static_cast<float>(slot), 0};
}

// Moves balls between tubes without pause so that several are always in the air.
class Juggler : public Component {
 public:
  std::vector<DemoTube> tubes;
  // Seconds between launches; must be above 0, or the loop in Update never ends.
  float interval = 0.06f;

  void Update() override {
    timer_ -= Time().deltaTime;
    // Carries the overshoot on, so a slow frame catches up: with 0.01 s left, a 0.2 s frame leaves
    // -0.19 and calls Launch four times before the timer is positive again at 0.05.
    while (timer_ <= 0) {
      timer_ += interval;
      Launch();
    }
  }

 private:
  // Tries up to eight random pairs of tubes and sends one ball for the first pair that fits. If
  // none fits, this turn passes without a launch.
  void Launch() {
    const int n = static_cast<int>(tubes.size());
    if (n < 2) return;
    for (int attempt = 0; attempt < 8; ++attempt) {
      DemoTube& a = tubes[static_cast<size_t>(RandomRange(0, n))];
      DemoTube& b = tubes[static_cast<size_t>(RandomRange(0, n))];
      if (&a == &b || a.balls.empty() || b.balls.size() >= kCapacity) continue;
      GameObject* ball = a.balls.back();
      // A tube lists a ball from take-off, so its top one may still be in the air; a second
      // sequence would fight the first over its position.
      if (TweenCount(*ball) > 0) continue;  // still landing
      a.balls.pop_back();
      // Moved between the lists before the flight starts, which reserves the slot: with two balls
      // in b the list grows to three and this one lands in slot 2, while the next ball sent there
      // gets slot 3.
      b.balls.push_back(ball);
      const Vec3 above = a.position + Vec3{0, layout::kTubeOpenY, 0};
      const Vec3 over = b.position + Vec3{0, layout::kTubeOpenY, 0};
      // Up to the mouth of its tube, across, then down: 0.55 s in all. At one launch every 0.06 s
      // that keeps up to about nine balls in the air.
      Sequence s = DOSequence(ball);
      s.Append(DOMove(ball->transform(), above, 0.1f).SetEase(Ease::OutQuad));
      s.Append(DOMove(ball->transform(), over, 0.25f).SetEase(Ease::OutQuad));
      s.Append(DOMove(ball->transform(), SlotPosition(b, b.balls.size() - 1), 0.2f).SetEase(Ease::OutBounce));
      return;
    }
  }
  float timer_ = 0.3f;
};

// Plays one randomly chosen emitter at a time. The emitters sit on the tubes' Burst objects, which
// must outlive this component's use of the pointers.
class ConfettiTimer : public Component {
 public:
  std::vector<ParticleEmitter*> emitters;
  void Update() override {
    timer_ -= Time().deltaTime;
    if (timer_ > 0 || emitters.empty()) return;
    // Set afresh rather than added to, so a long frame gives one burst and no catch-up.
    timer_ = 0.7f;
    emitters[static_cast<size_t>(RandomRange(0, static_cast<int>(emitters.size())))]->Play();
  }

 private:
  float timer_ = 0.2f;
};

GameObject* UiElement(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
  GameObject* o = CreateGameObject(name, parent);
  o->transform().localPosition = {pos.x, pos.y, 0};
  o->AddComponent<RectTransform>()->size = size;
  return o;
}

Image* UiImage(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, std::string_view sprite,
               Color color = Color{1, 1, 1, 1}) {
  auto* image = UiElement(name, parent, pos, size)->AddComponent<Image>();
  image->sprite = std::string(sprite);
  image->color = color;
  return image;
}

Text* Label(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, const std::string& text, float fontSize) {
  auto* t = UiElement(name, parent, pos, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->bold = true;
  return t;
}

void BuildHud() {
  GameObject* canvasObject = CreateGameObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<RectTransform>()->size = {1080, 1920};
  Transform* root = &canvasObject->transform();

  Image* top = UiImage("TopBar", root, {0, 850}, {1020, 150}, paths::kPanelDark);
  Label("LevelText", &top->transform(), {-200, 0}, {480, 100}, "LEVEL: 128", 62);
  Image* gems = UiImage("Gems", &top->transform(), {300, 0}, {340, 100}, paths::kPanelDark);
  UiImage("GemIcon", &gems->transform(), {-120, 0}, {80, 80}, paths::kIconGem);
  Label("GemsText", &gems->transform(), {40, 0}, {220, 90}, "1250", 54);
  Image* bar = UiImage("Progress", root, {0, 740}, {640, 44}, paths::kProgressBack);
  Image* fill = UiImage("Fill", &bar->transform(), {0, 0}, {640, 44}, paths::kProgressFill);
  fill->type = ImageType::Filled;
  fill->fillAmount = 0.45f;
  DOFillAmount(*fill, 1.0f, 3.0f).SetLoops(-1, LoopType::Yoyo);

  const char* names[4] = {"UndoBtn", "HintBtn", "AddTubeBtn", "SkipBtn"};
  const std::string_view icons[4] = {paths::kBoosterUndo, paths::kBoosterHint, paths::kBoosterAddTube, paths::kBoosterSkip};
  for (int i = 0; i < 4; ++i) {
    Image* b = UiImage(names[i], root, {-390.0f + 260.0f * static_cast<float>(i), -810}, {190, 190}, paths::kButtonRound);
    b->gameObject().AddComponent<Button>();
    UiImage("Icon", &b->transform(), {0, 0}, {120, 120}, icons[i]);
    Image* badge = UiImage("Count", &b->transform(), {66, 66}, {70, 70}, paths::kCountBadge);
    Label("CountText", &badge->transform(), {0, 0}, {64, 64}, std::to_string(3 + i), 36);
  }
}

}  // namespace

void BuildBoardDemo(Scene& /*scene*/, int tubeCount) {
  tubeCount = std::clamp(tubeCount, layout::kMinTubes, layout::kMaxTubes);
  SetRandomSeed(17);  // the same flights every run, so that frame times compare
  GameObject* cameraObject = CreateGameObject("Main Camera");
  cameraObject->transform().localPosition = {0, 0, -10};
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = CameraController::ViewFor(tubeCount).size;
  camera->backgroundColor = Color::FromBytes(24, 28, 48);

  const float halfHeight = camera->orthographicSize;
  // Half the height times the 9:16 aspect of the canvas: a half height of 16 gives a half width of
  // 9. The background below uses both to fill the view.
  const float halfWidth = halfHeight * 1080.0f / 1920.0f;
  GameObject* bg = CreateGameObject("Background");
  auto* bgSprite = bg->AddComponent<SpriteRenderer>();
  bgSprite->sprite = paths::Background(0);
  bgSprite->size = {halfWidth * 2, halfHeight * 2};
  bgSprite->sortingOrder = -100;

  const auto palette = content::GamePalette();
  auto* juggler = CreateGameObject("Juggler")->AddComponent<Juggler>();
  auto* confetti = CreateGameObject("Confetti")->AddComponent<ConfettiTimer>();
  const std::vector<Vec3> anchors = layout::Anchors(tubeCount);
  int colour = 0;
  // The second test covers a layout that returns fewer anchors than tubes.
  for (int i = 0; i < tubeCount && i < static_cast<int>(anchors.size()); ++i) {
    DemoTube t;
    t.position = anchors[static_cast<size_t>(i)];
    GameObject* tube = CreateGameObject("Tube" + std::to_string(i));
    tube->transform().localPosition = t.position;
    auto* back = tube->AddComponent<SpriteRenderer>();
    back->sprite = std::string(paths::kTube);
    back->size = {layout::kTubeWidth, layout::kTubeHeight};
    GameObject* front = CreateGameObject("Front", &tube->transform());
    auto* frontSprite = front->AddComponent<SpriteRenderer>();
    frontSprite->sprite = std::string(paths::kTubeFront);
    frontSprite->size = {layout::kTubeWidth, layout::kTubeHeight};
    // Drawn over the balls so that they appear inside the tube: background -100, ball 2, its gloss
    // 3, this front picture 4.
    frontSprite->sortingOrder = 4;
    GameObject* burst = CreateGameObject("Burst", &tube->transform());
    burst->transform().localPosition = {0, 1.72f, 0};
    auto* emitter = burst->AddComponent<ParticleEmitter>();
    emitter->colors = {palette[0], palette[1], palette[3], palette[4], palette[6]};
    confetti->emitters.push_back(emitter);
    // The last two tubes stay empty because Launch needs free slots: of 6 tubes, four are full and
    // 8 slots are free. With every tube full, no ball could move.
    const int filled = i < tubeCount - 2 ? kCapacity : 0;
    for (int s = 0; s < filled; ++s) {
      // The counter runs on from tube to tube, while the skin depends on the tube index alone: a
      // tube's balls start with one shape but step through the colours.
      const Color c = palette[static_cast<size_t>((colour++) % kColorCount)];
      const auto skin = static_cast<ShapeType>((i * 5) % kShapeTypeCount);
      // Not a child of its tube, since it will move to others and SlotPosition gives board
      // coordinates, not tube ones.
      GameObject* ball = CreateGameObject("Ball");
      ball->transform().localPosition = SlotPosition(t, static_cast<size_t>(s));
      auto* shape = ball->AddComponent<SpriteRenderer>();
      shape->sprite = paths::SkinShape(skin);
      shape->color = c;
      shape->size = {layout::kBallDiameter, layout::kBallDiameter};
      shape->sortingOrder = 2;
      auto* trail = ball->AddComponent<TrailRenderer>();
      trail->color = Color{c.r, c.g, c.b, 0.6f};
      trail->endColor = Color{c.r, c.g, c.b, 0};
      trail->width = layout::kBallDiameter * 0.6f;
      trail->time = 0.18f;
      // A child of the ball, so it follows the flight without tweens of its own.
      GameObject* detail = CreateGameObject("Detail", &ball->transform());
      auto* gloss = detail->AddComponent<SpriteRenderer>();
      gloss->sprite = paths::SkinDetail(skin);
      gloss->size = {layout::kBallDiameter, layout::kBallDiameter};
      gloss->sortingOrder = 3;
      t.balls.push_back(ball);
    }
    // Handed over last, once its balls are listed. The confetti holds pointers to the emitters,
    // not to `t`, so the move doesn't affect them.
    juggler->tubes.push_back(std::move(t));
  }
  BuildHud();
}

}  // namespace game
