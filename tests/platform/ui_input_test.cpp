#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/physics2d.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace platform {
namespace {

// Counts taps that reach a world object.
class TapCounter : public Component {
 public:
  int taps = 0;
  void OnMouseDown() override { ++taps; }
};

class UiTest : public ::testing::Test {
 protected:
  // Sixty frames make one second, which the loops below rely on: 30 frames give half a second for
  // a snap, 120 give two seconds for a glide.
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    GameObject* cam = CreateGameObject("Main Camera");
    camera = cam->AddComponent<Camera>();
    // That makes 96 canvas units per world unit, the factor behind each world tap position below.
    camera->orthographicSize = 10;  // 20 world units over 1920 canvas units
  }

  // The canvas object stays at the origin, so the local position of a direct child is also its
  // canvas position. A higher order wins hit tests over a lower one.
  GameObject* MakeCanvas(const char* name, int order) {
    GameObject* o = CreateGameObject(name);
    o->AddComponent<Canvas>()->sortingOrder = order;
    return o;
  }
  // An image element with a rect at a canvas position.
  GameObject* MakeElement(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* o = CreateGameObject(name, &parent->transform());
    // The position is local to the parent. It matches the canvas position while the parent sits at
    // the origin; a row at {0, 0} under a viewport at {0, 500} ends up at (0, 500).
    o->transform().localPosition = {pos.x, pos.y, 0};
    o->AddComponent<RectTransform>()->size = size;
    o->AddComponent<Image>();
    return o;
  }
  Button* MakeButton(const char* name, GameObject* parent, Vec2 pos, Vec2 size, int* clicks) {
    GameObject* o = MakeElement(name, parent, pos, size);
    Button* b = o->AddComponent<Button>();
    // The listener keeps the raw pointer, so the counter must outlive every click the button can
    // still receive.
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Puts the collider and the counter on one object, so a tap that hits the box raises the count.
  // The box is in world units: 2 by 4 covers 192 by 384 on the canvas.
  GameObject* MakeWorldTarget(const char* name, Vec3 pos, TapCounter** counter) {
    GameObject* o = CreateGameObject(name);
    o->transform().localPosition = pos;
    o->AddComponent<BoxCollider2D>()->size = {2, 4};
    *counter = o->AddComponent<TapCounter>();
    return o;
  }
  void Frame() { engine.Frame(kStep); }

  // Constructed with the fixture, so it already exists when SetUp creates the camera object.
  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(UiTest, HitTestingTakesTheTopmostElementThatTakesTaps) {
  GameObject* low = MakeCanvas("Low", 0);
  GameObject* high = MakeCanvas("High", 5);
  GameObject* back = MakeElement("Back", low, {0, 0}, {400, 400});
  GameObject* front = MakeElement("Front", low, {0, 0}, {200, 200});  // later sibling: on top
  GameObject* popup = MakeElement("Popup", high, {300, 0}, {200, 200});
  GameObject* label = CreateGameObject("Label", &front->transform());
  label->AddComponent<RectTransform>()->size = {100, 100};
  label->AddComponent<Text>()->text = "x";  // texts let taps through by default

  // The label lies above Front here, yet the tap falls through its text to the image beneath.
  EXPECT_EQ(RaycastUI({0, 0}), front);
  // Front reaches 100 from the centre and Back 200, so (150, 150) is on Back alone.
  EXPECT_EQ(RaycastUI({150, 150}), back);
  EXPECT_EQ(RaycastUI({300, 0}), popup);  // the higher canvas wins
  EXPECT_EQ(RaycastUI({1000, 1000}), nullptr);

  // At the centre the popup overlaps both Low elements, so sorting order 5 against 0 has to
  // decide.
  popup->transform().localPosition = {0, 0, 0};
  EXPECT_EQ(RaycastUI({0, 0}), popup);
  popup->SetActive(false);  // inactive elements are ignored
  EXPECT_EQ(RaycastUI({0, 0}), front);

  CanvasGroup* group = front->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;  // taps pass through the group to what lies below
  EXPECT_EQ(RaycastUI({0, 0}), back);
  // With the group blocking again, the image's own flag is the one thing that takes Front out of
  // the test.
  group->blocksRaycasts = true;
  front->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(RaycastUI({0, 0}), back);

  // A mask clips what lies outside it.
  GameObject* viewport = MakeElement("Viewport", high, {0, 500}, {100, 100});
  viewport->GetComponent<Image>()->raycastTarget = false;
  viewport->AddComponent<RectMask2D>();
  // The row spans y from 0 to 1000, but the mask shows just 450 to 550. The viewport's own image
  // takes no taps, so a hit at y = 520 has to be the row.
  MakeElement("Row", viewport, {0, 0}, {100, 1000});
  EXPECT_NE(RaycastUI({0, 520}), nullptr);
  // y = 200 is exactly Back's top edge, so this also relies on edges counting as inside.
  EXPECT_EQ(RaycastUI({0, 200}), back);  // the row pokes out below the mask: not hit there
}

TEST_F(UiTest, ButtonClicksOnReleaseInsideWhenInteractable) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  int clicks = 0;
  Button* button = MakeButton("Play", canvas, {0, -600}, {300, 120}, &clicks);

  InputSystem& input = Input();
  // Queues a press and a release together; the click is counted when the next frame processes
  // them.
  EXPECT_TRUE(input.TapObject(button->gameObject()));
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &button->gameObject());

  // Down on the button, up outside it: no click.
  input.QueuePointerDown({0, -600});
  Frame();
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(button->CurrentTint(), button->pressedColor);
  // The button spans y from -660 to -540, so a release at y = 0 is well outside.
  input.QueuePointerUp({0, 0});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());

  // A non-interactable group catches the tap but does not click.
  CanvasGroup* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  input.TapObject(button->gameObject());
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->CurrentTint(), button->disabledColor);
  // Restoring the group first means the button's own flag alone must stop the next click.
  group->interactable = true;
  button->interactable = false;
  input.TapObject(button->gameObject());
  Frame();
  EXPECT_EQ(clicks, 1);

  // The selection is cleared when its object goes.
  button->interactable = true;
  input.TapObject(button->gameObject());
  Frame();
  EXPECT_EQ(clicks, 2);
  Destroy(&button->gameObject());
  // The frame carries out the destruction, and the selection is read after it.
  Frame();
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

TEST_F(UiTest, WorldTapsReachCollidersOnlyWhenNoElementCoversThem) {
  TapCounter* tube = nullptr;
  GameObject* tubeObject = MakeWorldTarget("Tube", {5, 0, 0}, &tube);
  GameObject* canvas = MakeCanvas("Canvas", 0);

  Input().TapObject(*tubeObject);  // at (5, 0) world = (480, 0) canvas
  Frame();
  EXPECT_EQ(tube->taps, 1);
  EXPECT_EQ(Input().lastHit(), tubeObject);
  EXPECT_FALSE(Input().lastHitWasInterface());

  // Centred on the tap point and 300 wide, the panel covers x from 330 to 630.
  GameObject* panel = MakeElement("Panel", canvas, {480, 0}, {300, 300});
  Input().TapObject(*tubeObject);
  Frame();
  EXPECT_EQ(tube->taps, 1);  // the panel caught it
  EXPECT_EQ(Input().lastHit(), panel);

  panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Input().TapObject(*tubeObject);
  Frame();
  EXPECT_EQ(tube->taps, 2);

  // A switched-off tap area gets nothing; nor a collider that opted out of taps.
  tubeObject->GetComponent<BoxCollider2D>()->SetEnabled(false);
  Input().TapAt({480, 0});
  Frame();
  EXPECT_EQ(tube->taps, 2);
  // Enabled again so that tapTarget is the sole reason for the next miss.
  tubeObject->GetComponent<BoxCollider2D>()->SetEnabled(true);
  tubeObject->GetComponent<BoxCollider2D>()->tapTarget = false;
  Input().TapAt({480, 0});
  Frame();
  EXPECT_EQ(tube->taps, 2);
  // A miss resets the last hit instead of leaving the object from an earlier tap.
  EXPECT_EQ(Input().lastHit(), nullptr);
}

TEST_F(UiTest, MouseButtonDownIsTrueInOneFrameOnly) {
  InputSystem& input = Input();
  input.QueuePointerDown({10, 20});
  input.QueueKeyDown(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(GetMouseButtonDown(0));
  EXPECT_TRUE(GetMouseButton(0));
  // The pointer stands for button 0 and must not show up as another button.
  EXPECT_FALSE(GetMouseButtonDown(1));
  EXPECT_TRUE(GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(MousePosition(), (Vec2{10, 20}));
  // No new events: the down edge ends after its single frame, while the held state lasts until the
  // release.
  Frame();
  EXPECT_FALSE(GetMouseButtonDown(0));
  EXPECT_TRUE(GetMouseButton(0));
  EXPECT_FALSE(GetKeyDown(KeyCode::Escape));
  input.QueuePointerUp({10, 20});
  Frame();
  EXPECT_TRUE(GetMouseButtonUp(0));
  EXPECT_FALSE(GetMouseButton(0));
  // Both edges must be visible in the same frame, or a quick tap would be lost to code that polls.
  input.TapAt({0, 0});  // down and up in one frame
  Frame();
  EXPECT_TRUE(GetMouseButtonDown(0));
  EXPECT_TRUE(GetMouseButtonUp(0));
  Frame();
  EXPECT_FALSE(GetMouseButtonDown(0));
}

TEST_F(UiTest, DragScrollsAndCancelsTheClick) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* view = MakeElement("Scroll", canvas, {0, 0}, {400, 400});
  ScrollRect* scroll = view->AddComponent<ScrollRect>();
  view->AddComponent<RectMask2D>();
  GameObject* content = CreateGameObject("Content", &view->transform());
  RectTransform* rect = content->AddComponent<RectTransform>();
  rect->size = {400, 1200};
  rect->pivot = {0.5f, 1.0f};
  content->transform().localPosition = {0, 200, 0};  // top edges aligned
  scroll->content = rect;
  int clicks = 0;
  MakeButton("Row", content, {0, -100}, {400, 100}, &clicks);

  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content->transform().localPosition.y, 1000.0f, 1e-3f);
  scroll->SetVerticalNormalizedPosition(1.0f);

  InputSystem& input = Input();
  input.QueuePointerDown({0, 100});
  Frame();
  for (int i = 1; i <= 5; ++i) {
    input.QueuePointerMove({0, 100.0f + 40.0f * static_cast<float>(i)});
    Frame();
  }
  EXPECT_TRUE(scroll->dragging());
  EXPECT_NEAR(content->transform().localPosition.y, 400.0f, 1e-3f);
  input.QueuePointerUp({0, 300});
  Frame();
  EXPECT_EQ(clicks, 0);  // the drag took the press
  EXPECT_GT(scroll->velocity.y, 0.0f);
  for (int i = 0; i < 120; ++i) Frame();
  const float y = content->transform().localPosition.y;
  EXPECT_GT(y, 400.0f);           // glided on
  EXPECT_LE(y, 1000.0f + 1e-3f);  // never past the end
  EXPECT_EQ(scroll->velocity.y, 0.0f);
}

TEST_F(UiTest, PageScrollerSnapsToTheNearestPageOrFollowsAFlick) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* strip = MakeElement("Pages", canvas, {0, 0}, {1080, 1920});
  PageScroller* pages = strip->AddComponent<PageScroller>();
  GameObject* content = CreateGameObject("Content", &strip->transform());
  pages->content = &content->transform();
  pages->pageCount = 3;
  std::vector<int> changes;
  pages->onPageChanged = [&](int p) { changes.push_back(p); };

  // Without animation the content jumps at once to -2 * 1080 = -2160.
  pages->SnapTo(2, false);
  EXPECT_EQ(content->transform().localPosition.x, -2160.0f);
  EXPECT_EQ(pages->currentPage(), 2);
  pages->SnapTo(9);  // clamped, animated
  // Replaces the snap still under way. The current page changes immediately, while the content
  // needs the frames below to arrive.
  pages->SnapTo(0);
  EXPECT_EQ(pages->currentPage(), 0);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(content->transform().localPosition.x, 0.0f);

  InputSystem& input = Input();
  // Spreads the movement evenly over the given number of frames, so the step count sets the speed.
  // The 30 frames after the release let the snap settle before the checks.
  auto drag = [&](float dx, int steps) {
    input.QueuePointerDown({0, 0});
    Frame();
    for (int i = 1; i <= steps; ++i) {
      input.QueuePointerMove({dx * static_cast<float>(i) / static_cast<float>(steps), 0});
      Frame();
    }
    input.QueuePointerUp({dx, 0});
    for (int i = 0; i < 30; ++i) Frame();
  };
  // 10 units per frame is 600 per second, and 300 is less than half of 1080.
  drag(-300, 30);  // slow and short: back to page 0
  EXPECT_EQ(pages->currentPage(), 0);
  EXPECT_EQ(content->transform().localPosition.x, 0.0f);
  drag(-700, 30);  // past half a page: page 1
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_EQ(content->transform().localPosition.x, -1080.0f);
  // About 67 units per frame is 4000 per second, so speed turns the page although 200 is far short
  // of 540.
  drag(-200, 3);  // short but fast: a flick to page 2
  EXPECT_EQ(pages->currentPage(), 2);
  // SnapTo(9) was clamped to page 2, already current, and the first drag returned to page 0.
  // Neither adds an entry, since just real changes are reported.
  EXPECT_EQ(changes, (std::vector<int>{2, 0, 1, 2}));
}

TEST_F(UiTest, AnimatorTriggersBoolsAndStates) {
  GameObject* panel = CreateGameObject("Panel");
  Animator* anim = panel->AddComponent<Animator>();
  std::vector<std::string> log;
  anim->OnTrigger("Pop", [&] { log.push_back("pop"); });
  anim->OnBool("Attention", [&](bool on) { log.push_back(on ? "on" : "off"); });
  anim->OnState("Idle", [&] { log.push_back("idle"); });
  anim->OnStop([&] { log.push_back("stop"); });
  anim->defaultState = "Idle";

  anim->SetTrigger("Pop");  // consumed by its listener
  EXPECT_FALSE(anim->IsTriggerSet("Pop"));
  anim->SetTrigger("PlayEnd");  // nobody listens: stays set
  EXPECT_TRUE(anim->IsTriggerSet("PlayEnd"));
  anim->SetBool("Attention", true);
  anim->SetBool("Attention", true);  // no change, no call
  EXPECT_TRUE(anim->GetBool("Attention"));
  EXPECT_EQ(log, (std::vector<std::string>{"pop", "on"}));

  anim->SetEnabled(false);
  anim->SetTrigger("Pop");  // not running: kept
  EXPECT_TRUE(anim->IsTriggerSet("Pop"));
  anim->SetEnabled(true);  // restarts: default state, triggers cleared
  EXPECT_FALSE(anim->IsTriggerSet("Pop"));
  EXPECT_FALSE(anim->IsTriggerSet("PlayEnd"));
  EXPECT_EQ(anim->currentState(), "Idle");
  // There is no second "pop": a trigger kept while disabled is dropped on restart, not delivered
  // late.
  EXPECT_EQ(log, (std::vector<std::string>{"pop", "on", "stop", "idle"}));
  // The stop listener holds a reference to the local log, and the engine in the fixture outlives
  // this test body. Destroying the panel and running a frame here keeps a late stop call from
  // writing to a dead vector.
  Destroy(panel);  // while the log still exists
  Frame();
}

TEST_F(UiTest, GroupAlphaMultipliesUpTheHierarchy) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  GameObject* panel = MakeElement("Panel", canvas, {}, {10, 10});
  GameObject* icon = MakeElement("Icon", panel, {}, {10, 10});
  canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
  CanvasGroup* inner = panel->AddComponent<CanvasGroup>();
  inner->alpha = 0.5f;
  // The icon has no group itself; its ancestors give 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(EffectiveAlpha(*icon), 0.25f);
  DOFade(*inner, 1.0f, 0.1f);
  // Ten frames last about 0.17 s, enough to finish a 0.1 s fade.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(EffectiveAlpha(*icon), 0.5f);
  Image* image = icon->GetComponent<Image>();
  image->type = ImageType::Filled;
  DOFillAmount(*image, 2.0f, 0.1f);  // clamped to a full fill
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(image->fillAmount, 1.0f);
}

// Keyboard play: Tab walks the reachable buttons in reading order, the arrows go to the nearest
// one on that side, Return and Space click the focused one, and a panel on top takes the focus
// away from what it covers.
TEST_F(UiTest, KeyboardFocusMovesOverReachableButtonsAndPresses) {
  GameObject* canvas = MakeCanvas("Menu", 0);
  int top = 0, left = 0, right = 0, panelClicks = 0;
  Button* topBtn = MakeButton("Top", canvas, {0, 400}, {300, 100}, &top);
  Button* leftBtn = MakeButton("Left", canvas, {-300, 0}, {200, 100}, &left);
  Button* rightBtn = MakeButton("Right", canvas, {300, 0}, {200, 100}, &right);
  // Shares the counter with Top, so a stray press of this disabled button would spoil the count
  // checked below.
  Button* off = MakeButton("Off", canvas, {0, -400}, {200, 100}, &top);
  off->interactable = false;
  Frame();

  // Sends one key, runs the frame that handles it and returns the focus that results.
  auto press = [&](KeyCode key) {
    Input().QueueKeyDown(key);
    Frame();
    return KeyboardFocus::Current();
  };
  // Reading order is top to bottom, then left to right; the disabled button is left out.
  EXPECT_EQ(KeyboardFocus::Focusable(), (std::vector<Button*>{topBtn, leftBtn, rightBtn}));
  EXPECT_EQ(press(KeyCode::Tab), topBtn);
  EXPECT_TRUE(KeyboardFocus::RingShown());
  EXPECT_EQ(press(KeyCode::Tab), leftBtn);
  EXPECT_EQ(press(KeyCode::RightArrow), rightBtn);
  EXPECT_EQ(press(KeyCode::RightArrow), rightBtn) << "nothing further right: the focus stays";
  EXPECT_EQ(press(KeyCode::UpArrow), topBtn);
  EXPECT_EQ(press(KeyCode::Tab), leftBtn);
  EXPECT_EQ(press(KeyCode::Tab), rightBtn);
  EXPECT_EQ(press(KeyCode::Tab), topBtn) << "Tab wraps round";
  press(KeyCode::Return);
  press(KeyCode::Space);
  EXPECT_EQ(top, 2);
  // A click from the keyboard selects the button just as a tap does.
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &topBtn->gameObject());

  // A panel over the menu: only its button can take the focus; the old focus is gone.
  GameObject* panelCanvas = MakeCanvas("Panel", 10);
  // The blocker covers the full 1080 by 1920, so the menu buttons cannot be reached, while its own
  // child stays on top of it.
  GameObject* blocker = MakeElement("Blocker", panelCanvas, {0, 0}, {1080, 1920});
  Button* close = MakeButton("CloseBtn", blocker, {0, 0}, {200, 100}, &panelClicks);
  Frame();
  EXPECT_EQ(KeyboardFocus::Focusable(), std::vector<Button*>{close});
  EXPECT_EQ(KeyboardFocus::Current(), nullptr);
  press(KeyCode::Return);
  EXPECT_EQ(top, 2) << "Return without a focus presses nothing";
  // With no focus to measure from, an arrow key picks up a reachable button instead of searching
  // in its direction.
  EXPECT_EQ(press(KeyCode::DownArrow), close);
  press(KeyCode::Return);
  EXPECT_EQ(panelClicks, 1);

  // A pointer down hides the ring; the focus stays for the next key.
  Input().QueuePointerDown({500, 900});
  Frame();
  EXPECT_FALSE(KeyboardFocus::RingShown());
  EXPECT_EQ(KeyboardFocus::Current(), close);
}

}  // namespace
}  // namespace platform
