// The scene renderer drawing a small scene into memory: world order and tints, the letterbox,
// interface opacity, masks, fills, nine slices, button looks and text placement.
#include "platform/sdl/scene_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace platform::sdl {
namespace {

// An in-memory frame buffer. frame.pixels points into px, so a copied Shot would still draw into
// the original's memory. The 0xdeadbeef fill is neither black nor any colour these tests look for,
// so a pixel the renderer leaves untouched reads as red 173, green 190, blue 239 and fails the
// checks for black or full channels.
struct Shot {
  std::vector<uint32_t> px;
  Frame frame;
  Shot(int w, int h) : px(static_cast<size_t>(w * h), 0xdeadbeefu) { frame = Frame{px.data(), w, h, w}; }
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * frame.width + x)]; }
  int r(int x, int y) const { return static_cast<int>((at(x, y) >> 16) & 0xff); }
  int g(int x, int y) const { return static_cast<int>((at(x, y) >> 8) & 0xff); }
  int b(int x, int y) const { return static_cast<int>(at(x, y) & 0xff); }
};

// The bytes are in red, green, blue, alpha order, four to a pixel, unlike Shot, whose packed
// pixels hold red at bits 16 to 23 and blue at the bottom.
std::shared_ptr<Picture> Filled(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  auto p = std::make_shared<Picture>();
  p->width = w;
  p->height = h;
  p->rgba.resize(static_cast<size_t>(w * h) * 4);
  for (size_t i = 0; i < p->rgba.size(); i += 4) {
    p->rgba[i] = r;
    p->rgba[i + 1] = g;
    p->rgba[i + 2] = b;
    p->rgba[i + 3] = a;
  }
  return p;
}

// The tests build objects through these helpers, draw them into a Shot and probe single pixels.
// GoogleTest makes a new fixture for each test, so the renderer starts without a previous frame
// and its first Draw has nothing to reuse.
class SceneRendererTest : public testing::Test {
 protected:
  // Pictures and borders are registered globally, outside the fixture, so both are cleared before
  // and after each test. Otherwise the border set by the nine-slice test could outlive it.
  void SetUp() override {
    ClearResources();
    ClearPictureBorders();
    RegisterPicture("Test/White", Filled(8, 8, 255, 255, 255));
  }
  void TearDown() override {
    ClearResources();
    ClearPictureBorders();
  }
  // The size is half the visible height in world units: 5 shows 10 units, which is 48 px a unit on
  // a canvas 480 px tall and 192 px on one 1920 px tall.
  Camera* MakeCamera(float size, Color background) {
    GameObject* o = CreateGameObject("Camera");
    o->transform().localPosition = {0, 0, -10};
    auto* c = o->AddComponent<Camera>();
    c->orthographicSize = size;
    c->backgroundColor = background;
    return c;
  }
  SpriteRenderer* MakeSprite(Vec3 at, Color color, int order) {
    GameObject* o = CreateGameObject("Sprite");
    o->transform().localPosition = at;
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = "Test/White";
    s->color = color;
    s->sortingOrder = order;
    return s;
  }
  // The rectangle has the size of the reference canvas, so on a 1080 x 1920 frame one canvas unit
  // is one pixel. Positions under it count from the centre with y upwards.
  Transform* MakeCanvas() {
    GameObject* o = CreateGameObject("Canvas");
    o->AddComponent<Canvas>();
    o->AddComponent<RectTransform>()->size = {1080, 1920};
    return &o->transform();
  }
  // The position is relative to the parent, so a child at {0, 0} is centred on it.
  Image* MakeImage(Transform* parent, Vec2 pos, Vec2 size, Color color, const std::string& sprite = {}) {
    GameObject* o = CreateGameObject("Image", parent);
    o->transform().localPosition = {pos.x, pos.y, 0};
    o->AddComponent<RectTransform>()->size = size;
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->sprite = sprite;
    return image;
  }
  // The engine is declared before the renderer and so outlives it: members are destroyed in
  // reverse order.
  Engine engine;
  SceneRenderer renderer;
};

TEST_F(SceneRendererTest, WorldSpritesInSortingOrderWithTintsAndLetterbox) {
  // 300 x 480: the canvas is 270 x 480 in the middle, bars of 15 px on each side.
  MakeCamera(5, Color{0, 0, 0, 1});                 // 48 px per world unit
  MakeSprite({0.25f, 0, 0}, Color{0, 0, 1, 1}, 1);  // blue on top, though made first
  MakeSprite({0, 0, 0}, Color{1, 0, 0, 1}, 0);
  renderer.letterboxColor = Color{0, 1, 0, 1};
  Shot shot(300, 480);
  renderer.Draw(shot.frame);
  EXPECT_EQ(shot.g(5, 240), 255) << "bar";
  EXPECT_EQ(shot.g(295, 240), 255) << "bar";
  EXPECT_EQ(shot.at(20, 20) & 0xffffff, 0u) << "camera background";
  const int cx = 150, cy = 240;
  EXPECT_EQ(shot.r(cx - 20, cy), 255) << "red alone";
  EXPECT_EQ(shot.b(cx + 5, cy), 255) << "blue over red";
  EXPECT_EQ(shot.r(cx + 5, cy), 0);
  EXPECT_EQ(shot.b(cx + 30, cy), 255) << "blue alone";
  EXPECT_EQ(shot.at(cx + 40, cy) & 0xffffff, 0u) << "beyond both";
}

TEST_F(SceneRendererTest, InterfaceOverTheWorldWithGroupAlphaMaskAndFills) {
  MakeCamera(5, Color{0, 0, 0, 1});
  MakeSprite({0, 0, 0}, Color{1, 0, 0, 1}, 0);
  Transform* canvas = MakeCanvas();
  // Half-transparent white over the red sprite through a group at alpha 0.5: 25 % white.
  GameObject* group = CreateGameObject("Group", canvas);
  group->AddComponent<RectTransform>()->size = {1080, 1920};
  // The group's alpha multiplies the image's own: 0.5 * 0.5 = 0.25. Over pure red, green rises to
  // 255 * 0.25, about 64, while red stays at 255 because both layers have it in full.
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  MakeImage(&group->transform(), {0, 0}, {100, 100}, Color{1, 1, 1, 0.5f});
  // A mask of 200 x 200 at (-300, 600) clipping a child twice as wide.
  Image* mask = MakeImage(canvas, {-300, 600}, {200, 200}, Color{0, 0, 0, 0});
  mask->gameObject().AddComponent<RectMask2D>();
  // The child spans x from -500 to -100 and the mask from -400 to -200. The probe at -150
  // therefore lies on the child but outside the mask, and shows black only if clipping works.
  MakeImage(&mask->transform(), {0, 0}, {400, 100}, Color{0, 1, 0, 1});
  // Fills: horizontal half, radial quarter (from the top, clockwise: the top-right quadrant).
  Image* bar = MakeImage(canvas, {300, 600}, {200, 40}, Color{0, 0, 1, 1}, "Test/White");
  bar->type = ImageType::Filled;
  bar->fillAmount = 0.5f;
  Image* dial = MakeImage(canvas, {300, -600}, {200, 200}, Color{1, 1, 0, 1}, "Test/White");
  dial->type = ImageType::Filled;
  dial->fillMethod = FillMethod::Radial360;
  dial->fillAmount = 0.25f;

  Shot shot(1080, 1920);
  renderer.Draw(shot.frame);
  // Turns canvas coordinates, centred with y up, into pixels counted from the top left with y
  // down. The dial's centre (300, -600) becomes (840, 1560). This holds only at scale 1, on a 1080
  // x 1920 frame.
  auto px = [](float cx, float cy) { return std::pair<int, int>{static_cast<int>(cx + 540), static_cast<int>(960 - cy)}; };
  auto [wx, wy] = px(0, 0);
  EXPECT_NEAR(shot.r(wx, wy), 255, 2);
  EXPECT_NEAR(shot.g(wx, wy), 64, 3) << "white at 25 % over red";
  auto [in1x, in1y] = px(-300 + 90, 600);
  auto [out1x, out1y] = px(-300 + 150, 600);
  EXPECT_EQ(shot.g(in1x, in1y), 255) << "inside the mask";
  EXPECT_EQ(shot.g(out1x, out1y), 0) << "clipped by the mask";
  auto [b1x, b1y] = px(300 - 50, 600);
  auto [b2x, b2y] = px(300 + 50, 600);
  EXPECT_EQ(shot.b(b1x, b1y), 255) << "filled half";
  EXPECT_EQ(shot.b(b2x, b2y), 0) << "empty half";
  auto [d1x, d1y] = px(300 + 50, -600 + 50);
  auto [d2x, d2y] = px(300 - 50, -600 + 50);
  auto [d3x, d3y] = px(300 + 50, -600 - 50);
  EXPECT_EQ(shot.g(d1x, d1y), 255) << "top-right quarter";
  EXPECT_EQ(shot.g(d2x, d2y), 0);
  EXPECT_EQ(shot.g(d3x, d3y), 0);
}

TEST_F(SceneRendererTest, NineSlicesKeepCornersAndButtonsShowTheirState) {
  // A 9 x 9 picture: a red frame 3 px wide around green.
  auto p = Filled(9, 9, 0, 255, 0);
  // Only red and green are rewritten; blue is already 0 and alpha stays 255.
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      if (x < 3 || y < 3 || x >= 6 || y >= 6) {
        uint8_t* c = &p->rgba[static_cast<size_t>(y * 9 + x) * 4];
        c[0] = 255;
        c[1] = 0;
      }
    }
  }
  RegisterPicture("Test/Frame", p);
  // The border widths match the 3 px red frame. Stretched as a whole to 300 px, that frame would
  // be 100 px wide at each side and the pixel at x = 400 would be red; sliced, red ends at x = 393
  // and green begins.
  SetPictureBorder("Test/Frame", SliceBorder{3, 3, 3, 3});
  MakeCamera(5, Color{0, 0, 0, 1});
  Transform* canvas = MakeCanvas();
  MakeImage(canvas, {0, 0}, {300, 90}, Color{1, 1, 1, 1}, "Test/Frame");  // x from 390 to 690 on a 1080 frame
  // The picture and its colour are both white, so the grey read at y = 960 + 400 = 1360 can come
  // only from the button's disabled colour: 0.5 * 255 is about 128.
  Image* disabled = MakeImage(canvas, {0, -400}, {100, 100}, Color{1, 1, 1, 1}, "Test/White");
  auto* button = disabled->gameObject().AddComponent<Button>();
  button->interactable = false;
  button->disabledColor = Color{0.5f, 0.5f, 0.5f, 1};
  Shot shot(1080, 1920);
  renderer.Draw(shot.frame);
  EXPECT_EQ(shot.r(391, 960), 255) << "the left border at its own width";
  EXPECT_EQ(shot.g(400, 960), 255) << "stretched middle, not a stretched border";
  EXPECT_EQ(shot.r(688, 960), 255);
  EXPECT_NEAR(shot.r(540, 1360), 128, 2) << "disabled tint";
}

TEST_F(SceneRendererTest, TextsSitInTheirRectangleByAlignment) {
  // Glyphs come from a font found on the machine, so without one the test is skipped, not failed.
  if (!renderer.texts().available()) GTEST_SKIP() << "no font on this machine";
  MakeCamera(5, Color{0, 0, 0, 1});
  Transform* canvas = MakeCanvas();
  auto text = [&](float y, TextAlignment align) {
    GameObject* o = CreateGameObject("Text", canvas);
    o->transform().localPosition = {0, y, 0};
    // Centred on a canvas 1080 wide, a rectangle of 800 runs from 540 - 400 = 140 to 940, the
    // edges the checks below use.
    o->AddComponent<RectTransform>()->size = {800, 100};
    auto* t = o->AddComponent<Text>();
    t->text = "Hello";
    t->fontSize = 60;
    t->alignment = align;
    t->color = Color{1, 1, 1, 1};
  };
  // The two texts are 600 units apart, so the bands of rows scanned for them, 610 to 710 and 1210
  // to 1310, can't pick up each other's ink.
  text(300, TextAlignment::Left);
  text(-300, TextAlignment::Right);
  Shot shot(1080, 1920);
  renderer.Draw(shot.frame);
  // Ink columns of each row band.
  auto extent = [&](int y0, int y1, int& first, int& last) {
    // These starting values fail the checks if a band holds no ink: first stays at 1080 and last
    // at -1. The threshold of 128 leaves out faint, smoothed glyph edges.
    first = 1080;
    last = -1;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < 1080; ++x) {
        if (shot.r(x, y) > 128) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    }
  };
  int first = 0, last = 0;
  extent(960 - 350, 960 - 250, first, last);
  EXPECT_GE(first, 140);
  EXPECT_LT(first, 160) << "left aligned at the rectangle's left edge (140)";
  EXPECT_LT(last, 540);
  extent(960 + 250, 960 + 350, first, last);
  EXPECT_GT(last, 920);
  EXPECT_LE(last, 940) << "right aligned at the right edge (940)";
  EXPECT_GT(first, 540);
}

TEST_F(SceneRendererTest, TrailsAndConfettiAreDrawn) {
  MakeCamera(5, Color{0, 0, 0, 1});
  GameObject* ball = CreateGameObject("Ball");
  auto* trail = ball->AddComponent<TrailRenderer>();
  trail->color = Color{0, 1, 0, 1};
  // Start and end colours are equal and the lifetime of 10 s is far longer than the run, so the
  // ribbon hardly fades and a fixed brightness can be expected at the probe.
  trail->endColor = Color{0, 1, 0, 1};
  trail->width = 0.5f;
  trail->time = 10;
  // The ball goes from x = -2 to x = 2, with an engine frame after every step so that the trail
  // can follow the movement. A single jump would give it no path in between.
  for (int i = 0; i <= 10; ++i) {
    ball->transform().localPosition = {-2.0f + 0.4f * static_cast<float>(i), 0, 0};
    engine.Frame(1.0f / 60.0f);
  }
  GameObject* burst = CreateGameObject("Burst");
  burst->transform().localPosition = {0, 3, 0};
  auto* confetti = burst->AddComponent<ParticleEmitter>();
  confetti->colors = {Color{1, 0, 0, 1}};
  confetti->Play();
  engine.Frame(1.0f / 60.0f);
  Shot shot(270, 480);
  renderer.Draw(shot.frame);
  EXPECT_EQ(renderer.stats().trails, 1);
  EXPECT_GT(renderer.stats().particles, 0);
  // This is world x = 1, one unit of 48 px right of the centre and well behind the ball at x = 2.
  EXPECT_GT(shot.g(135 + 48, 240), 200) << "the ribbon behind the ball";
  // Red pixels are counted over the whole frame, so the result doesn't hang on where single pieces
  // fly. The green ribbon has no red and adds nothing to the count.
  int red = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 270; ++x) red += shot.r(x, y) > 200 ? 1 : 0;
  }
  EXPECT_GT(red, 20) << "confetti pieces";
}

// A ribbon fades out along its length and with time: bright behind the ball, faint at its tail,
// fainter at its edges than down its middle, and fainter still a moment after the ball stopped.
TEST_F(SceneRendererTest, TrailsFadeAlongTheirLengthAndInTime) {
  MakeCamera(5, Color{0, 0, 0, 1});
  GameObject* ball = CreateGameObject("Ball");
  auto* trail = ball->AddComponent<TrailRenderer>();
  trail->color = Color{0, 1, 0, 1};
  trail->width = 0.6f;
  // With the same width at both ends, a dark tail must come from fading and not from the ribbon
  // narrowing away from the probe.
  trail->endWidth = 0.6f;
  trail->time = 0.5f;
  // The 25 frames last about 0.42 s, less than the lifetime of 0.5 s, so the oldest part of the
  // ribbon is still present, though faint, when it is drawn.
  for (int i = 0; i <= 24; ++i) {
    ball->transform().localPosition = {-3.0f + 0.2f * static_cast<float>(i), 0, 0};
    engine.Frame(1.0f / 60.0f);
  }
  Shot shot(270, 480);
  renderer.Draw(shot.frame);
  // The ball is at x = 1.8 world units; 48 px a unit here.
  auto at = [](float worldX) { return static_cast<int>(135 + worldX * 48); };
  const int head = shot.g(at(1.5f), 240);
  const int middle = shot.g(at(-0.6f), 240);
  const int tail = shot.g(at(-2.7f), 240);
  EXPECT_GT(head, 180) << "bright behind the ball";
  EXPECT_LT(middle, head);
  EXPECT_LT(tail, head / 4) << "the tail ends faint, not as a band";
  // The ribbon is 0.6 * 48, about 29 px wide, so 13 px above the middle is still inside its half
  // width of 14 px, close to the edge.
  EXPECT_LT(shot.g(at(1.5f), 240 - 13), head * 3 / 4) << "the edges are softer than the middle";
  // The part near x = 1.5 was laid about 0.03 s before the first shot. Another 0.25 s brings it to
  // roughly half of its lifetime: clearly dimmer, but not yet gone.
  engine.Frame(0.25f);
  Shot later(270, 480);
  renderer.Draw(later.frame);
  EXPECT_LT(later.g(at(1.5f), 240), head * 2 / 3) << "the ribbon fades once the ball stops";
}

TEST_F(SceneRendererTest, RedrawsOnlyWhatChangedAndMatchesAWholeFrame) {
  MakeCamera(5, Color{0.1f, 0.1f, 0.2f, 1});
  SpriteRenderer* left = MakeSprite({-1.5f, 1, 0}, Color{1, 0, 0, 1}, 0);
  MakeSprite({1.5f, -1, 0}, Color{0, 0, 1, 1}, 0);
  Transform* canvas = MakeCanvas();
  Image* label = MakeImage(canvas, {0, 700}, {300, 80}, Color{0, 1, 0, 1});
  // The same Shot is kept across the next draws. A partial redraw relies on the memory still
  // holding the previous frame.
  Shot shot(270, 480);
  renderer.Draw(shot.frame);
  ASSERT_EQ(renderer.dirty().size(), 1u);
  EXPECT_EQ(renderer.dirty()[0].w, 270) << "the first frame is drawn whole";

  renderer.Draw(shot.frame);
  EXPECT_TRUE(renderer.dirty().empty()) << "nothing moved: nothing composed";

  // One sprite moves, one image turns colour: both places are redrawn, nothing else.
  left->transform().localPosition = {-1.0f, 0.5f, 0};
  label->color = Color{1, 1, 0, 1};
  renderer.Draw(shot.frame);
  // Overlapping rectangles count twice, so the sum can overstate the redrawn area but not
  // understate it. The limit is a third of the frame, 43200 px; the label takes just 75 x 20 px at
  // scale 0.25.
  int64_t area = 0;
  for (const IRect& r : renderer.dirty()) area += static_cast<int64_t>(r.w) * r.h;
  EXPECT_GT(area, 0);
  EXPECT_LT(area, 270 * 480 / 3) << "only the changed places";

  // A frame drawn whole from scratch shows exactly the same pixels.
  SceneRenderer fresh;
  Shot whole(270, 480);
  fresh.Draw(whole.frame);
  int differing = 0;
  for (size_t i = 0; i < shot.px.size(); ++i) differing += shot.px[i] != whole.px[i] ? 1 : 0;
  EXPECT_EQ(differing, 0);

  // Invalidated (the window lost its pixels), or a new memory: drawn whole again.
  renderer.Invalidate();
  renderer.Draw(shot.frame);
  ASSERT_EQ(renderer.dirty().size(), 1u);
  EXPECT_EQ(renderer.dirty()[0].h, 480);
  // The new buffer still holds its fill pattern, so redrawing only changed places would leave it
  // visible and break the comparison with the whole frame.
  Shot other(270, 480);
  renderer.Draw(other.frame);
  ASSERT_EQ(renderer.dirty().size(), 1u);
  EXPECT_EQ(other.px, whole.px);
}

// A diagonal ribbon moving over still sprites: only the tiles along it are composed again, not
// its bounding box, and the frame equals one drawn whole.
TEST_F(SceneRendererTest, AMovingRibbonRedrawsTheTilesAlongItOnly) {
  MakeCamera(5, Color{0.1f, 0.1f, 0.2f, 1});
  for (int i = 0; i < 6; ++i) MakeSprite({-2.0f + 0.8f * static_cast<float>(i), 0.5f, 0}, Color{1, 0.5f, 0, 1}, 1);
  GameObject* ball = CreateGameObject("Ball");
  auto* trail = ball->AddComponent<TrailRenderer>();
  trail->color = Color{0, 1, 0, 1};
  trail->width = 0.2f;
  trail->endWidth = 0.2f;
  trail->time = 10;
  auto step = [&](int i) {
    ball->transform().localPosition = {-2.5f + 0.25f * static_cast<float>(i), -4.0f + 0.4f * static_cast<float>(i), 0};
    engine.Frame(1.0f / 60.0f);
  };
  for (int i = 0; i <= 16; ++i) step(i);
  Shot shot(270, 480);
  renderer.Draw(shot.frame);
  renderer.Draw(shot.frame);
  EXPECT_TRUE(renderer.dirty().empty()) << "the tinted sprites switch to their tinted copies unseen";
  step(17);
  renderer.Draw(shot.frame);
  int64_t area = 0;
  for (const IRect& r : renderer.dirty()) area += static_cast<int64_t>(r.w) * r.h;
  EXPECT_GT(area, 0);
  // The ribbon spans about 200 x 330 px; a band of tiles along its diagonal is far less.
  EXPECT_LT(area, 200 * 330 / 2);

  SceneRenderer fresh;
  Shot whole(270, 480);
  fresh.Draw(whole.frame);
  int differing = 0;
  for (size_t i = 0; i < shot.px.size(); ++i) differing += shot.px[i] != whole.px[i] ? 1 : 0;
  EXPECT_EQ(differing, 0);
}

// What changes under an opaque picture that stays as it was (a pulse behind a panel) is not
// composed; under a translucent one, or with the cover gone, it is, and the frame stays equal
// to one drawn whole.
TEST_F(SceneRendererTest, ChangesHiddenUnderAnUnchangedOpaqueCoverAreNotComposed) {
  MakeCamera(5, Color{0.1f, 0.1f, 0.2f, 1});
  Transform* canvas = MakeCanvas();
  Image* pulse = MakeImage(canvas, {0, 0}, {300, 300}, Color{1, 0.5f, 0, 1}, "Test/White");
  Image* badge = MakeImage(&pulse->transform(), {0, 0}, {100, 100}, Color{0, 0, 1, 1});
  badge->gameObject().SetActive(false);
  Image* cover = MakeImage(canvas, {0, 0}, {800, 800}, Color{1, 1, 1, 1}, "Test/White");
  Shot shot(270, 480);
  auto composed = [&] {
    renderer.Draw(shot.frame);
    int64_t area = 0;
    for (const IRect& r : renderer.dirty()) area += static_cast<int64_t>(r.w) * r.h;
    return area;
  };
  for (int i = 0; i < 3; ++i) composed();
  ASSERT_EQ(composed(), 0);

  pulse->transform().localScale = {1.08f, 1.08f, 1};
  EXPECT_EQ(composed(), 0) << "a changed operation under the cover";
  badge->gameObject().SetActive(true);
  EXPECT_EQ(composed(), 0) << "an operation more under the cover";

  cover->color = Color{1, 1, 1, 0.5f};
  composed();
  pulse->transform().localScale = {1, 1, 1};
  EXPECT_GT(composed(), 0) << "seen through a translucent cover";

  cover->gameObject().SetActive(false);
  composed();
  pulse->transform().localScale = {1.08f, 1.08f, 1};
  EXPECT_GT(composed(), 0) << "no cover";
  SceneRenderer fresh;
  Shot whole(270, 480);
  fresh.Draw(whole.frame);
  EXPECT_EQ(shot.px, whole.px);
}

// A picture marked as looking the same turned by 30 degrees is drawn from copies turned to 24
// fixed angles: at one of them the pixels equal the turned blit's, a turn by a whole period
// takes the same copy, and a full turn in small steps makes no more than 24.
TEST_F(SceneRendererTest, ASymmetricPictureTurnsThroughAFewCopies) {
  auto rays = Filled(64, 64, 255, 200, 40, 0);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
      const float r = std::sqrt(dx * dx + dy * dy) / 32.0f;
      const float ray = 0.5f + 0.5f * std::cos(12.0f * std::atan2(dy, dx));
      rays->rgba[static_cast<size_t>(y * 64 + x) * 4 + 3] =
          static_cast<uint8_t>(r < 1.0f ? std::lround(255.0f * ray * (1.0f - r)) : 0);
    }
  }
  RegisterPicture("Test/Rays", rays);
  MakeCamera(5, Color{0.1f, 0.1f, 0.2f, 1});
  Transform* canvas = MakeCanvas();
  Image* image = MakeImage(canvas, {13, -7}, {520, 520}, Color{1, 0.9f, 0.5f, 0.7f}, "Test/Rays");
  auto draw = [&](float degrees, int symmetry) {
    image->transform().localEulerZ = degrees;
    image->turnSymmetry = symmetry;
    Shot shot(540, 960);
    renderer.Invalidate();  // a new shot may take the last one's memory
    renderer.Draw(shot.frame);
    renderer.Invalidate();
    renderer.Draw(shot.frame);  // the size held: drawn from its resampled copy
    return shot.px;
  };
  EXPECT_EQ(draw(-2.5f, 12), draw(-2.5f, 0)) << "a copy at one of its angles is the turned picture";
  const size_t copies = renderer.sprites().turnedCount();
  EXPECT_EQ(copies, 1u);
  draw(-32.5f, 12);
  EXPECT_EQ(renderer.sprites().turnedCount(), copies) << "a period further on: the same copy";
  for (float degrees = 0; degrees < 360; degrees += 0.7f) draw(degrees, 12);
  EXPECT_EQ(renderer.sprites().turnedCount(), static_cast<size_t>(SpriteCache::kTurnSteps));
}

TEST(SpriteCache, ResamplesSizesHeldForTwoFramesAndDropsUnusedCopies) {
  ClearResources();
  RegisterPicture("Test/Big", Filled(64, 64, 10, 20, 30));
  SpriteCache cache;
  const Sprite* source = cache.Get("Test/Big");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(cache.Get("Test/Missing"), nullptr);
  // ForSize returns either a resampled copy or the source itself, which tells the caller to
  // stretch it. Comparing the pointers shows which one was chosen.
  const Sprite* first = cache.ForSize(source, 16, 16);
  ASSERT_NE(first, source) << "the first size of a picture is made at once";
  EXPECT_EQ(first->width, 16);
  EXPECT_EQ(cache.ForSize(source, 32, 32), source) << "another size seen once is stretched";
  cache.EndFrame();
  const Sprite* sized = cache.ForSize(source, 32, 32);
  ASSERT_NE(sized, source) << "held for a second frame: resampled";
  EXPECT_EQ(sized->width, 32);
  // The copies are those of 16 and 32 pixels.
  EXPECT_EQ(cache.resampledCount(), 2u);
  // A size that changes every frame is never resampled.
  for (int f = 0; f < 5; ++f) {
    EXPECT_EQ(cache.ForSize(source, 40 + f, 40 + f), source);
    cache.EndFrame();
  }
  // No size is requested here, so after kKeepFrames + 1 frame ends both copies are past their
  // keeping time and their bytes are released.
  for (int64_t f = 0; f <= SpriteCache::kKeepFrames; ++f) cache.EndFrame();
  EXPECT_EQ(cache.resampledCount(), 0u);
  EXPECT_EQ(cache.resampledBytes(), 0u);
  ClearResources();
}

// Portrait frames show the reference canvas with bars; a frame wider than tall shows a canvas
// as tall as the reference and as wide as the frame's shape, with no bars.
// A small picture blown up past four times into megabytes is drawn stretched from itself when
// soft (a glow), but gets its copy when the part drawn is opaque (a panel's middle).
// A text asked for again is the one rendered; one not asked for in kKeepFrames frames is
// dropped at the frame after, while one drawn every frame stays.
TEST(TextCache, KeepsTextsInUseAndDropsTheOnesUnusedForKeepFrames) {
  TextCache texts;
  ASSERT_TRUE(texts.available()) << "no font";
  auto level = [&] { return texts.Get("Level 12", 24, false, TextAlign::Center, 0, 0); };
  const TextCache::Rendered* first = level();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(level(), first);
  ASSERT_NE(texts.Get("Moves", 24, true, TextAlign::Left, 200, 40), nullptr);
  EXPECT_EQ(texts.Get("Moves", 24, true, TextAlign::Right, 200, 40), texts.Get("Moves", 24, true, TextAlign::Right, 200, 40));
  EXPECT_EQ(texts.size(), 3u) << "another alignment is another entry";
  for (int64_t f = 0; f < TextCache::kKeepFrames; ++f) {
    level();
    texts.EndFrame();
  }
  EXPECT_EQ(texts.size(), 3u) << "unused for kKeepFrames frames: still kept";
  level();
  texts.EndFrame();
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_EQ(level(), first);
}

TEST(SpriteCache, OnlyAnOpaquePartBlownUpIntoMegabytesGetsACopy) {
  ClearResources();
  auto panel = Filled(48, 48, 240, 230, 220);
  for (size_t i = 3; i < panel->rgba.size(); i += 4) {
    const size_t x = (i / 4) % 48, y = (i / 4) / 48;
    if (x < 8 || y < 8 || x >= 40 || y >= 40) panel->rgba[i] = 100;  // a soft border round an opaque middle
  }
  RegisterPicture("Test/Panel", panel);
  SpriteCache cache;
  const Sprite* source = cache.Get("Test/Panel");
  ASSERT_NE(source, nullptr);
  struct Case {
    IRect part;
    bool copied;
  } cases[] = {{{8, 8, 32, 32}, true}, {{0, 0, 48, 48}, false}};
  for (const Case& c : cases) {
    const Sprite* drawn = cache.ForSize(source, c.part, 900, 900);  // 3.2 MB, 19 to 28 times
    EXPECT_EQ(drawn != source, c.copied) << "part at " << c.part.x;
  }
  ClearResources();
}

TEST(Viewport, FitsTheCanvasWithItsAspectKept) {
  struct Case {
    int w, h;
    float scale, x, y, canvasWidth;
  };
  const Case cases[] = {{540, 960, 0.5f, 0, 0, 1080},           {760, 960, 0.5f, 110, 0, 1080},
                        {540, 1200, 0.5f, 0, 120, 1080},        {1080, 1920, 1.0f, 0, 0, 1080},
                        {960, 960, 0.5f, 210, 0, 1080},         {1000, 960, 0.5f, 0, 0, 2000},
                        {1920, 1080, 0.5625f, 0, 0, 3413.333f}, {2560, 1080, 0.5625f, 0, 0, 4551.111f}};
  for (const Case& c : cases) {
    const Viewport v = Viewport::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.x, c.x);
    EXPECT_FLOAT_EQ(v.y, c.y);
    EXPECT_NEAR(v.canvas.x, c.canvasWidth, 0.01f);
    EXPECT_FLOAT_EQ(v.canvas.y, 1920);
    const PointF corner = v.ToPixels(Vec2{-v.canvas.x * 0.5f, 960});
    EXPECT_FLOAT_EQ(corner.x, c.x);
    EXPECT_FLOAT_EQ(corner.y, c.y);
    const PointF far = v.ToPixels(Vec2{v.canvas.x * 0.5f, -960});
    EXPECT_NEAR(far.x, static_cast<float>(c.w) - c.x, 1.0f) << "the canvas reaches across to the bar or the edge";
    const Vec2 back = v.ToCanvas(v.ToPixels(Vec2{123, -456}).x, v.ToPixels(Vec2{123, -456}).y);
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, -456, 1e-3);
  }
}

}  // namespace
}  // namespace platform::sdl
