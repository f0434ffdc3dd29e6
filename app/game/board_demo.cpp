// A busy board for developing and measuring the renderer: 18 tubes, balls flying between them
// with trails, confetti bursts and a HUD with texts, fills and buttons.
#include "board_demo.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace game {
namespace {

using namespace platform;

constexpr int kCapacity = 4;
constexpr float kBall = 0.86f;
constexpr float kSlot = 0.9f;

const std::array<Color, 18> kColors = {
    Color::FromBytes(255, 214, 10),  Color::FromBytes(140, 82, 255),  Color::FromBytes(46, 204, 64),
    Color::FromBytes(235, 50, 50),   Color::FromBytes(110, 200, 255), Color::FromBytes(255, 140, 0),
    Color::FromBytes(255, 110, 190), Color::FromBytes(30, 80, 230),   Color::FromBytes(0, 210, 200),
    Color::FromBytes(150, 90, 40),   Color::FromBytes(200, 255, 120), Color::FromBytes(120, 120, 140),
    Color::FromBytes(255, 255, 255), Color::FromBytes(90, 0, 120),    Color::FromBytes(0, 110, 70),
    Color::FromBytes(255, 190, 150), Color::FromBytes(20, 20, 30),    Color::FromBytes(180, 0, 70),
};

struct DemoTube {
  Vec3 position;
  std::vector<GameObject*> balls;  // bottom first; a ball in flight is already in its target
};

// Moves balls between tubes without pause so that several are always in the air.
class Juggler : public Component {
 public:
  std::vector<DemoTube> tubes;
  float interval = 0.08f;

  void Update() override {
    timer_ -= Time().deltaTime;
    while (timer_ <= 0) {
      timer_ += interval;
      Launch();
    }
  }

 private:
  Vec3 SlotPosition(const DemoTube& t, size_t slot) const {
    return t.position + Vec3{0, -1.6f + kSlot * static_cast<float>(slot), 0};
  }
  void Launch() {
    const int n = static_cast<int>(tubes.size());
    if (n < 2) return;
    const int from = RandomRange(0, n);
    const int to = RandomRange(0, n);
    DemoTube& a = tubes[static_cast<size_t>(from)];
    DemoTube& b = tubes[static_cast<size_t>(to)];
    if (from == to || a.balls.empty() || b.balls.size() >= kCapacity) return;
    GameObject* ball = a.balls.back();
    if (TweenCount(*ball) > 0) return;  // still landing
    a.balls.pop_back();
    b.balls.push_back(ball);
    const Vec3 above = a.position + Vec3{0, 2.7f, 0};
    const Vec3 over = b.position + Vec3{0, 2.7f, 0};
    Sequence s = DOSequence(ball);
    s.Append(DOMove(ball->transform(), above, 0.12f).SetEase(Ease::OutQuad));
    s.Append(DOMove(ball->transform(), over, 0.25f).SetEase(Ease::OutQuad));
    s.Append(DOMove(ball->transform(), SlotPosition(b, b.balls.size() - 1), 0.2f).SetEase(Ease::InQuad));
  }
  float timer_ = 0.5f;
};

class ConfettiTimer : public Component {
 public:
  std::vector<ParticleEmitter*> emitters;
  void Update() override {
    timer_ -= Time().deltaTime;
    if (timer_ > 0 || emitters.empty()) return;
    timer_ = 0.9f;
    emitters[static_cast<size_t>(RandomRange(0, static_cast<int>(emitters.size())))]->Play();
  }

 private:
  float timer_ = 0.4f;
};

GameObject* UiElement(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
  GameObject* o = CreateGameObject(name, parent);
  o->transform().localPosition = {pos.x, pos.y, 0};
  auto* rt = o->AddComponent<RectTransform>();
  rt->size = size;
  return o;
}

Text* Label(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, const std::string& text, float fontSize) {
  GameObject* o = UiElement(name, parent, pos, size);
  auto* t = o->AddComponent<Text>();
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

  GameObject* top = UiElement("TopBar", root, {0, 860}, {1000, 130});
  top->AddComponent<Image>()->sprite = "Demo/Pill";
  Label("LevelText", &top->transform(), {-250, 0}, {420, 100}, "LEVEL 128", 56);
  GameObject* gems = UiElement("Gems", &top->transform(), {300, 0}, {330, 100});
  gems->AddComponent<Image>()->sprite = "Demo/Pill";
  GameObject* gemIcon = UiElement("GemIcon", &gems->transform(), {-120, 0}, {80, 80});
  gemIcon->AddComponent<Image>()->sprite = "Demo/Gem";
  Label("GemsText", &gems->transform(), {30, 0}, {220, 90}, "1,250", 52);

  const char* names[4] = {"UndoBtn", "HintBtn", "AddTubeBtn", "SkipBtn"};
  const char* captions[4] = {"UNDO", "HINT", "+TUBE", "SKIP"};
  for (int i = 0; i < 4; ++i) {
    GameObject* b = UiElement(names[i], root, {-390.0f + 260.0f * static_cast<float>(i), -800}, {170, 170});
    b->AddComponent<Image>()->sprite = "Demo/Round";
    b->AddComponent<Button>();
    Label("Caption", &b->transform(), {0, 0}, {160, 60}, captions[i], 34);
    GameObject* badge = UiElement("Count", &b->transform(), {62, 62}, {64, 64});
    auto* img = badge->AddComponent<Image>();
    img->sprite = "Demo/Round";
    img->color = Color::FromBytes(235, 60, 70);
    Label("CountText", &badge->transform(), {0, 0}, {60, 60}, std::to_string(3 + i), 34);
  }
  // A radial timer and a progress bar.
  GameObject* timer = UiElement("Timer", root, {440, 700}, {110, 110});
  auto* timerImage = timer->AddComponent<Image>();
  timerImage->sprite = "Demo/Round";
  timerImage->type = ImageType::Filled;
  timerImage->fillMethod = FillMethod::Radial360;
  timerImage->fillAmount = 0.7f;
  DOFillAmount(*timerImage, 0.05f, 4.0f).SetLoops(-1, LoopType::Yoyo);
  GameObject* bar = UiElement("Progress", root, {-120, 700}, {600, 36});
  bar->AddComponent<Image>()->color = Color{0, 0, 0, 0.35f};
  GameObject* fill = UiElement("Fill", &bar->transform(), {0, 0}, {600, 36});
  auto* fillImage = fill->AddComponent<Image>();
  fillImage->sprite = "Demo/Green";
  fillImage->type = ImageType::Filled;
  fillImage->fillAmount = 0.45f;
  DOFillAmount(*fillImage, 1.0f, 3.0f).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace

void BuildBoardDemo(Scene& /*scene*/, int tubeCount) {
  GameObject* cameraObject = CreateGameObject("Main Camera");
  cameraObject->transform().localPosition = {0, 0, -10};
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = tubeCount > 10 ? 10.0f : 8.0f;
  camera->backgroundColor = Color::FromBytes(30, 28, 60);

  const float halfHeight = camera->orthographicSize;
  const float halfWidth = halfHeight * 1080.0f / 1920.0f;
  GameObject* bg = CreateGameObject("Background");
  auto* bgSprite = bg->AddComponent<SpriteRenderer>();
  bgSprite->sprite = "Demo/Background";
  bgSprite->size = {halfWidth * 2, halfHeight * 2};
  bgSprite->sortingOrder = -100;

  auto* juggler = CreateGameObject("Juggler")->AddComponent<Juggler>();
  auto* confetti = CreateGameObject("Confetti")->AddComponent<ConfettiTimer>();
  const int perRow = tubeCount > 9 ? (tubeCount + 1) / 2 : tubeCount;
  const int rows = (tubeCount + perRow - 1) / perRow;
  const float spacing = std::min(1.22f, (halfWidth * 2 - 0.4f) / static_cast<float>(perRow));
  int colour = 0;
  for (int i = 0; i < tubeCount; ++i) {
    const int row = i / perRow;
    const int col = i % perRow;
    const int inRow = std::min(perRow, tubeCount - row * perRow);
    DemoTube t;
    t.position = {(static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * spacing,
                  rows > 1 ? (row == 0 ? 3.3f : -3.9f) : -0.5f, 0};
    GameObject* tube = CreateGameObject("Tube" + std::to_string(i));
    tube->transform().localPosition = t.position;
    auto* back = tube->AddComponent<SpriteRenderer>();
    back->sprite = "Demo/Tube";
    back->size = {1.0f, 4.3f};
    back->sortingOrder = 0;
    GameObject* front = CreateGameObject("Front", &tube->transform());
    auto* frontSprite = front->AddComponent<SpriteRenderer>();
    frontSprite->sprite = "Demo/TubeFront";
    frontSprite->size = {1.0f, 4.3f};
    frontSprite->sortingOrder = 5;
    GameObject* burst = CreateGameObject("Burst", &tube->transform());
    burst->transform().localPosition = {0, 2.2f, 0};
    auto* emitter = burst->AddComponent<ParticleEmitter>();
    emitter->colors = {kColors[0], kColors[1], kColors[3], kColors[4], kColors[6]};
    emitter->sortingOrder = 20;
    confetti->emitters.push_back(emitter);
    const int filled = i < tubeCount - 2 ? kCapacity : 0;
    for (int s = 0; s < filled; ++s) {
      const Color c = kColors[static_cast<size_t>((colour++) % static_cast<int>(kColors.size()))];
      GameObject* ball = CreateGameObject("Ball");
      ball->transform().localPosition = t.position + Vec3{0, -1.6f + kSlot * static_cast<float>(s), 0};
      auto* shape = ball->AddComponent<SpriteRenderer>();
      shape->sprite = "Demo/BallShape";
      shape->color = c;
      shape->size = {kBall, kBall};
      shape->sortingOrder = 2;
      auto* trail = ball->AddComponent<TrailRenderer>();
      trail->color = Color{c.r, c.g, c.b, 0.55f};
      trail->endColor = Color{c.r, c.g, c.b, 0};
      trail->width = 0.55f;
      trail->time = 0.22f;
      GameObject* detail = CreateGameObject("Detail", &ball->transform());
      auto* gloss = detail->AddComponent<SpriteRenderer>();
      gloss->sprite = "Demo/BallDetail";
      gloss->size = {kBall, kBall};
      gloss->sortingOrder = 3;
      t.balls.push_back(ball);
    }
    juggler->tubes.push_back(std::move(t));
  }
  BuildHud();
}

}  // namespace game
