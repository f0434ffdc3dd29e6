// The game in its window, played with real clicks: from a fresh install through the first screen
// to the main menu, PLAY, level 1 solved tube by tube, and the level-complete panel. The
// screenshots on the way are checked by what they must show.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/ball.h"
#include "board/container.h"
#include "board/container_manager.h"
#include "board/container_pos.h"
#include "content/ui_kit.h"
#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/power_up_manager.h"
#include "levels/ui_manager.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "rewards/level_complete_panel.h"
#include "solver/puzzle_solver.h"
#include "platform/physics2d.h"
#include "presentation/tutorial_manager.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

using platform::GameObject;

bool Shown(const GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

UiManager* Ui() { return UiManager::instance; }

bool GameScreen() {
  const ContainerManager* cm = ContainerManager::CM;
  return Ui() != nullptr && Shown(&Ui()->gameScreen()->gameObject()) && !AppConstant::isMainMenu(InputLock::Current()) &&
         cm != nullptr && !cm->containers.empty();
}

// The menu flag counts: a load that opens the game screen shows the page strip for the moment
// before it enters the game.
bool MainMenu() {
  return Ui() != nullptr && AppConstant::isMainMenu(InputLock::Current()) && Shown(Ui()->mainMenu()->menuPanelScroll) &&
         !Shown(&Ui()->gameScreen()->gameObject()) && TutorialManager::instance == nullptr &&
         platform::FindObject("PlayBtn") != nullptr;
}

bool LevelCompleteShown() {
  return Ui() != nullptr && Ui()->levelCompletePanel() != nullptr && Shown(&Ui()->levelCompletePanel()->gameObject());
}

// Clicks a shown object by name; false when there is none.
bool ClickNamed(Harness& h, const char* name) {
  GameObject* o = platform::FindObject(name);
  return o != nullptr && h.Click(*o);
}

bool BoardAtRest();

// The tube the tutorial's hand points at, once its step takes taps; nullptr otherwise.
const Step* TutorialStep() {
  const Step* s = TutorialStepShown();
  return s != nullptr && BoardAtRest() ? s : nullptr;
}

// From whatever the first run shows (the agreement, the tutorial, the board) to the main menu.
// When the tutorial ran, *afterTutorial tells whether its end opened level 1's game screen.
bool ReachMainMenu(Harness& h, bool* afterTutorial = nullptr) {
  bool inTutorial = false;
  for (int step = 0; step < 40; ++step) {
    if (h.RunUntil(MainMenu, 0.5)) return true;
    if (inTutorial && TutorialManager::instance == nullptr) {
      inTutorial = false;
      const bool onLevelOne =
          h.RunUntil([] { return GameScreen() && LevelManager::LM != nullptr && LevelManager::LM->currentLevel == 0; }, 3.0);
      if (afterTutorial != nullptr) *afterTutorial = onLevelOne;
    }
    if (platform::FindObject("AcceptBtn") != nullptr && UiManager::instance == nullptr) {
      ClickNamed(h, "AcceptBtn");
    } else if (const Step* s = TutorialStep()) {
      inTutorial = true;
      h.Click(*s->toClickOn);
    } else if (TutorialManager::instance != nullptr) {
      inTutorial = true;  // between steps
    } else if (platform::FindObject("HomeBtn") != nullptr) {
      ClickNamed(h, "HomeBtn");
    } else if (GameScreen()) {
      ClickNamed(h, "PauseBtn");
    }
    h.RunFor(0.6);
  }
  return MainMenu();
}

// Every ball resting in its slot: the drop-in and any move are over.
bool BoardAtRest() { return BallsAtRest(); }

// From a fresh install to the board of the first level, at rest.
bool OpenLevelBoard(Harness& h) {
  return ReachMainMenu(h) && ClickNamed(h, "PlayBtn") && h.RunUntil(GameScreen, 5.0) && h.RunUntil(BoardAtRest, 5.0);
}

struct BallCheck {
  int tube = 0, slot = 0;
  bool matched = false;
  float distance = 0;
};

// Each ball's colour at its place on screen is nearer to its own palette colour than to any
// other colour of the board; each tube's glass shows above the background.
std::vector<BallCheck> CheckBoard(const platform::Picture& shot, Harness& h, std::string& report) {
  std::vector<BallCheck> out;
  const ContainerManager* cm = ContainerManager::CM;
  const GameManager* gm = GameManager::GM;
  if (cm == nullptr || gm == nullptr) return out;
  const float scale = static_cast<float>(shot.height) / 1920.0f;
  std::vector<ColorCode> colours;
  for (const Container* c : cm->containers) {
    for (int i = 0; i < static_cast<int>(c->items.size()); ++i) {
      if (std::find(colours.begin(), colours.end(), c->ColorAt(i)) == colours.end()) colours.push_back(c->ColorAt(i));
    }
  }
  for (const Container* c : cm->containers) {
    for (int i = 0; i < static_cast<int>(c->items.size()); ++i) {
      const Item* item = c->items[static_cast<size_t>(i)];
      platform::Vec2 at;
      BallCheck check{c->id, i, false, 0};
      if (!h.app().WorldToWindow(item->transform().position(), at)) {
        out.push_back(check);
        continue;
      }
      const Rgb seen = Average(shot, static_cast<int>(at.x), static_cast<int>(at.y + 6 * scale), static_cast<int>(10 * scale));
      float own = 1e9f, other = 1e9f;
      for (ColorCode colour : colours) {
        const float d = Distance(seen, ToRgb(gm->colorManager.GetColor(colour)));
        if (colour == c->ColorAt(i)) {
          own = d;
        } else {
          other = std::min(other, d);
        }
      }
      check.matched = own < other;
      check.distance = own;
      if (!check.matched) {
        report += "tube " + std::to_string(c->id) + " slot " + std::to_string(i) + " (" +
                  std::string(ColorCodeName(c->ColorAt(i))) + ") looks like (" + std::to_string(seen.r) + ", " +
                  std::to_string(seen.g) + ", " + std::to_string(seen.b) + ")\n";
      }
      out.push_back(check);
    }
  }
  return out;
}

// Text drawn inside an element's rectangle.
float InkIn(const platform::Picture& shot, Harness& h, const GameObject& o) { return InkOf(shot, h, o, 60.0f); }

// The median colour drawn over an object's rectangle.
Rgb SeenOver(const platform::Picture& shot, Harness& h, const GameObject& o) {
  const platform::Rect r = o.GetComponent<platform::RectTransform>()->WorldRect();
  const platform::Vec2 a = h.app().CanvasToWindow({r.x, r.yMax()});
  const platform::Vec2 b = h.app().CanvasToWindow({r.xMax(), r.y});
  return Median(shot, static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y));
}

platform::Color ToColor(Rgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

// Every caption on the buttons under `root` against the face drawn behind it: WCAG AA, 4.5:1.
void ExpectReadableButtons(const platform::Picture& shot, Harness& h, const GameObject& root) {
  int checked = 0;
  std::vector<const GameObject*> stack{&root};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    for (const platform::Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
    if (o->GetComponent<platform::Button>() == nullptr) continue;
    const Rgb face = SeenOver(shot, h, *o);
    for (const platform::Transform* c : o->transform().children()) {
      const auto* text = c->gameObject().GetComponent<platform::Text>();
      if (text == nullptr || text->text.empty() || !c->gameObject().activeInHierarchy()) continue;
      EXPECT_GE(ui_kit::ContrastRatio(text->color, ToColor(face)), 4.5f)
          << "\"" << text->text << "\" on " << o->name << " (face " << face.r << "," << face.g << "," << face.b << ")";
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << "no button captions under " << root.name;
}

TEST(ClickThrough, FreshInstallToLevelOneComplete) {
  Harness h;
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  if (!h.usesXdotool()) std::fprintf(stderr, "xdotool not found: clicking with SDL events instead\n");

  // The first screen of a fresh install.
  ASSERT_TRUE(h.RunUntil([] { return Ui() != nullptr || platform::FindObject("AcceptBtn") != nullptr; }, 10.0))
      << "the game scene did not come up";
  h.RunFor(1.0);
  const platform::Picture first = h.Screenshot();
  h.Keep(first, "first_start");
  if (GameObject* accept = platform::FindObject("AcceptBtn"); accept != nullptr && accept->activeInHierarchy()) {
    ExpectReadableButtons(first, h, accept->transform().parent()->gameObject());  // ACCEPT, DECLINE, PRIVACY
  }

  // The tutorial hands over to level 1's game screen; PAUSE and HOME lead to the main menu, with
  // its PLAY button and title.
  bool afterTutorial = false;
  ASSERT_TRUE(ReachMainMenu(h, &afterTutorial)) << "no main menu";
  EXPECT_TRUE(afterTutorial) << "the tutorial's end did not open level 1";
  h.RunFor(1.0);
  const platform::Picture menu = h.Screenshot();
  h.Keep(menu, "main_menu");
  GameObject* play = platform::FindObject("PlayBtn");
  ASSERT_NE(play, nullptr);
  EXPECT_GT(InkIn(menu, h, *play), 0.03f) << "the PLAY button shows no caption";
  const platform::Transform* playCaption = play->transform().Find("Text");
  ASSERT_NE(playCaption, nullptr);
  EXPECT_EQ(playCaption->gameObject().GetComponent<platform::Text>()->text, "PLAY LEVEL 1") << "PLAY names its level";
  if (const platform::Image* image = play->GetComponent<platform::Image>()) {
    // Most of the button shows its picture (or plain colour) tinted by the image colour.
    Rgb expected = ToRgb(image->color);
    if (!image->sprite.empty()) {
      const std::shared_ptr<const platform::Picture> picture = platform::LoadPicture(image->sprite);
      ASSERT_NE(picture, nullptr) << image->sprite;
      const Rgb body = MedianOpaque(*picture);
      expected = {body.r * image->color.r, body.g * image->color.g, body.b * image->color.b};
    }
    const platform::Rect r = play->GetComponent<platform::RectTransform>()->WorldRect();
    const platform::Vec2 a = h.app().CanvasToWindow({r.x, r.yMax()});
    const platform::Vec2 b = h.app().CanvasToWindow({r.xMax(), r.y});
    const Rgb seen =
        Median(menu, static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y));
    EXPECT_LT(Distance(seen, expected), 40.0f) << "PLAY is not drawn in its colours";
  }

  // PLAY: the board of level 1 comes in.
  ASSERT_TRUE(h.Click(*play));
  ASSERT_TRUE(h.RunUntil(GameScreen, 5.0)) << "PLAY did not open the game screen";
  ASSERT_TRUE(h.RunUntil(BoardAtRest, 5.0)) << "the balls did not land";
  h.RunFor(0.5);
  const platform::Picture level = h.Screenshot();
  h.Keep(level, "level_1");
  ASSERT_EQ(LevelManager::LM != nullptr ? LevelManager::LM->currentLevel : -1, 0);
  std::string report;
  const std::vector<BallCheck> balls = CheckBoard(level, h, report);
  ASSERT_FALSE(balls.empty());
  for (const BallCheck& b : balls) EXPECT_TRUE(b.matched) << report;
  ASSERT_NE(Ui()->gameScreen()->levelText, nullptr);
  EXPECT_EQ(Ui()->gameScreen()->levelText->text, "LEVEL: 1");
  EXPECT_GT(InkIn(level, h, Ui()->gameScreen()->levelText->gameObject()), 0.04f) << "no level caption on the HUD";

  // Level 1 solved by clicking tubes along the solver's plan.
  const GameManager* gm = GameManager::GM;
  ASSERT_NE(gm, nullptr);
  int moves = 0;
  while (!gm->isLevelCompleted && moves < 40) {
    PuzzuleSolver* solver = gm->puzzleSolver;
    ASSERT_TRUE(solver != nullptr && solver->answers && solver->movesPlayedFromSolver < static_cast<int>(solver->answers->size()))
        << "no plan to follow";
    const MoveItemPS move = (*solver->answers)[static_cast<size_t>(solver->movesPlayedFromSolver)];
    Container* from = ContainerManager::CM->GetContainer(move.origin.id);
    Container* to = ContainerManager::CM->GetContainer(move.destination.id);
    ASSERT_TRUE(from != nullptr && to != nullptr);
    ASSERT_TRUE(h.Click(from->gameObject()));
    ASSERT_TRUE(h.RunUntil([from] { return from->isSelected; }, 2.0)) << "the click did not lift a ball";
    if (moves == 0) {
      h.RunFor(0.4);  // the lift's tween ends
      const platform::Picture lifted = h.Screenshot();
      h.Keep(lifted, "level_1_selected");
      // The lifted ball rests just above the mouth: its centre half a ball (and a little air)
      // over the glass's rim, the ball's colour drawn there.
      const Ball* ball = dynamic_cast<const Ball*>(from->GetLastItem());
      ASSERT_NE(ball, nullptr);
      const platform::Vec3 tube = from->transform().position();
      const float rim = tube.y - board_layout::kTubeFootY;
      const float above = ball->transform().position().y - rim;
      EXPECT_GT(above, board_layout::kBallDiameter * 0.5f) << "the ball sinks into the mouth";
      EXPECT_LT(above, board_layout::kBallDiameter * 0.75f) << "the ball floats high over the mouth";
      platform::Vec2 at;
      ASSERT_TRUE(h.app().WorldToWindow(ball->transform().position(), at));
      const auto* body = ball->activeSprite;
      ASSERT_NE(body, nullptr);
      EXPECT_LT(Distance(Average(lifted, static_cast<int>(at.x), static_cast<int>(at.y), 3), ToRgb(body->color)), 90.0f)
          << "no ball drawn where it hovers";
    }
    ASSERT_TRUE(h.Click(to->gameObject()));
    ASSERT_TRUE(h.RunUntil([] { return !AppConstant::isEnableSelection(InputLock::Current()); }, 2.0) || gm->isLevelCompleted);
    ASSERT_TRUE(h.RunUntil([gm] { return BoardAtRest() || gm->isLevelCompleted; }, 5.0));
    ++moves;
  }
  ASSERT_TRUE(gm->isLevelCompleted) << "level 1 not won after " << moves << " moves";
  ASSERT_TRUE(h.RunUntil(LevelCompleteShown, 10.0)) << "no level-complete panel";
  // The stars count up, then the ways on appear.
  ASSERT_TRUE(h.RunUntil([] { return platform::FindObject("CollectBtn") != nullptr; }, 6.0)) << "no COLLECT";
  h.RunFor(0.5);
  const platform::Picture done = h.Screenshot();
  h.Keep(done, "level_complete");
  GameObject* collect = platform::FindObject("CollectBtn");
  ASSERT_NE(collect, nullptr);
  EXPECT_GT(InkIn(done, h, *collect), 0.03f) << "COLLECT shows no caption";
  EXPECT_EQ(platform::FindObject("TapToContinueText"), nullptr) << "the redundant prompt is back";
  ExpectReadableButtons(done, h, Ui()->levelCompletePanel()->gameObject());
  // Solved along the plan: three stars lit. A bar at two stars leaves the third one dark.
  auto starSeen = [&h](const platform::Picture& shot, const char* name) {
    const GameObject* star = platform::FindObject(name);
    return star != nullptr ? SeenOver(shot, h, *star) : Rgb{};
  };
  auto gold = [](Rgb c) { return c.r > 180 && c.g > 120 && c.b < c.g * 0.7f; };
  for (const char* name : {"Star1", "Star2", "Star3"}) EXPECT_TRUE(gold(starSeen(done, name))) << name << " not lit";
  Ui()->levelCompletePanel()->starProgress->fillAmount = 0.5f;
  h.RunFor(0.1);
  const platform::Picture two = h.Screenshot();
  h.Keep(two, "level_complete_two_stars");
  EXPECT_TRUE(gold(starSeen(two, "Star1")));
  EXPECT_TRUE(gold(starSeen(two, "Star2")));
  EXPECT_FALSE(gold(starSeen(two, "Star3"))) << "the third star is lit at a ratio of 0.5";
  Ui()->levelCompletePanel()->starProgress->fillAmount = 1.0f;

  // COLLECT goes on to level 2, straight from the card to the board: no frame of the main menu.
  ASSERT_TRUE(h.Click(*collect));
  // Frames showing the main menu until the board of level index `index` is up; -1 when it never is.
  auto menuFramesUntil = [&h](int index) {
    int menuFrames = 0;
    const bool reached = h.RunUntil(
        [&menuFrames, index] {
          if (Ui() != nullptr && Shown(Ui()->mainMenu()->menuPanelScroll)) ++menuFrames;
          return LevelManager::LM != nullptr && LevelManager::LM->currentLevel == index && GameScreen();
        },
        10.0);
    return reached ? menuFrames : -1;
  };
  EXPECT_EQ(menuFramesUntil(1), 0) << "level 2 did not come up, or the main menu showed on the way";
  // SKIP likewise.
  ASSERT_TRUE(h.RunUntil(BoardAtRest, 5.0));
  ASSERT_TRUE(ClickNamed(h, "SkipBtn"));
  EXPECT_EQ(menuFramesUntil(2), 0) << "SKIP did not bring level 3, or the main menu showed on the way";
}

// Tab until the button named `name` has the focus, then Return: a player without a mouse.
bool FocusAndPress(Harness& h, const char* name) {
  for (int tabs = 0; tabs < 40; ++tabs) {
    const platform::Button* focused = platform::KeyboardFocus::Current();
    if (focused != nullptr && focused->gameObject().name == name) {
      return h.PressKey(platform::KeyCode::Return, "Return");
    }
    if (!h.PressKey(platform::KeyCode::Tab, "Tab")) return false;
    h.RunFor(0.05);
  }
  return false;
}

const char* DigitKey(int tube) {
  static const char* const keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  return keys[tube];
}

TEST(ClickThrough, KeyboardOnlyFromAFreshInstallToLevelTwo) {
  Harness h;
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(h.RunUntil([] { return Ui() != nullptr || platform::FindObject("AcceptBtn") != nullptr; }, 10.0));
  for (int step = 0; step < 40 && !h.RunUntil(MainMenu, 0.5); ++step) {
    // As in the mouse run: the agreement, the tutorial's tubes by their keys, then Escape (pause)
    // and HOME to the menu.
    if (platform::FindObject("AcceptBtn") != nullptr && UiManager::instance == nullptr) {
      FocusAndPress(h, "AcceptBtn");
    } else if (const Step* s = TutorialStep()) {
      h.PressKey(platform::KeyCode(static_cast<int>(platform::KeyCode::Alpha1) + s->tubeIndex), DigitKey(s->tubeIndex));
    } else if (TutorialManager::instance != nullptr) {
      // between steps
    } else if (platform::FindObject("HomeBtn") != nullptr) {
      FocusAndPress(h, "HomeBtn");
    } else if (GameScreen()) {
      h.PressKey(platform::KeyCode::Escape, "Escape");
    }
    h.RunFor(0.6);
  }
  ASSERT_TRUE(MainMenu()) << "no main menu by keys";
  h.RunFor(0.5);

  // The focus ring is drawn around the focused button.
  ASSERT_TRUE(h.PressKey(platform::KeyCode::Tab, "Tab"));
  ASSERT_TRUE(h.RunUntil([] { return platform::KeyboardFocus::RingShown(); }, 1.0));
  {
    const platform::Button* focused = platform::KeyboardFocus::Current();
    ASSERT_NE(focused, nullptr);
    const platform::Rect r = focused->gameObject().GetComponent<platform::RectTransform>()->WorldRect();
    const platform::Picture shot = h.Screenshot();
    // Somewhere just above the button, the ring's gold.
    float nearest = 1e9f;
    for (float up = 4; up <= 30; up += 1) {
      const platform::Vec2 at = h.app().CanvasToWindow({r.center().x, r.yMax() + up});
      nearest = std::min(nearest, Distance(Average(shot, static_cast<int>(at.x), static_cast<int>(at.y), 0), Rgb{255, 212, 46}));
    }
    EXPECT_LT(nearest, 60.0f) << "no gold ring above " << focused->gameObject().name;
    h.Keep(shot, "keyboard_focus");
  }

  ASSERT_TRUE(FocusAndPress(h, "PlayBtn"));
  ASSERT_TRUE(h.RunUntil(GameScreen, 5.0)) << "Return on PLAY did not open the game screen";
  ASSERT_TRUE(h.RunUntil(BoardAtRest, 5.0));

  // The tube keys along the solver's plan.
  const GameManager* gm = GameManager::GM;
  ASSERT_NE(gm, nullptr);
  for (int moves = 0; !gm->isLevelCompleted && moves < 40; ++moves) {
    PuzzuleSolver* solver = gm->puzzleSolver;
    ASSERT_TRUE(solver != nullptr && solver->answers &&
                solver->movesPlayedFromSolver < static_cast<int>(solver->answers->size()));
    const MoveItemPS move = (*solver->answers)[static_cast<size_t>(solver->movesPlayedFromSolver)];
    ASSERT_LT(move.origin.id, 10);
    ASSERT_LT(move.destination.id, 10);
    Container* from = ContainerManager::CM->GetContainer(move.origin.id);
    ASSERT_TRUE(h.PressKey(static_cast<platform::KeyCode>(DigitKey(move.origin.id)[0]), DigitKey(move.origin.id)));
    ASSERT_TRUE(h.RunUntil([from] { return from->isSelected; }, 2.0)) << "the key did not lift a ball";
    ASSERT_TRUE(h.PressKey(static_cast<platform::KeyCode>(DigitKey(move.destination.id)[0]), DigitKey(move.destination.id)));
    ASSERT_TRUE(h.RunUntil([gm] { return !AppConstant::isEnableSelection(InputLock::Current()) || gm->isLevelCompleted; }, 2.0));
    ASSERT_TRUE(h.RunUntil([gm] { return BoardAtRest() || gm->isLevelCompleted; }, 5.0));
  }
  ASSERT_TRUE(gm->isLevelCompleted);
  ASSERT_TRUE(h.RunUntil([] { return platform::FindObject("CollectBtn") != nullptr; }, 10.0)) << "no COLLECT";
  h.RunFor(0.5);
  ASSERT_TRUE(FocusAndPress(h, "CollectBtn")) << "COLLECT never took the focus";
  ASSERT_TRUE(h.RunUntil([] { return LevelManager::LM != nullptr && LevelManager::LM->currentLevel == 1 && GameScreen(); }, 10.0))
      << "level 2 did not come up";
}

// Keys reach the tubes through the same tap path: 1 lifts a ball from tube 1, 1 again puts it
// back.
TEST(ClickThrough, NumberKeysTapTubes) {
  Harness h;
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(OpenLevelBoard(h));
  Container* first = ContainerManager::CM->GetContainer(0);
  ASSERT_NE(first, nullptr);
  h.app().InjectKey(platform::KeyCode::Alpha1);
  EXPECT_TRUE(h.RunUntil([first] { return first->isSelected; }, 1.0));
  h.app().InjectKey(platform::KeyCode::Alpha1);
  EXPECT_TRUE(h.RunUntil([first] { return !first->isSelected; }, 1.0));
  // Escape opens the pause panel and closes it again.
  h.app().InjectKey(platform::KeyCode::Escape);
  EXPECT_TRUE(h.RunUntil([] { return Ui() != nullptr && Shown(&Ui()->pausePanel()->gameObject()); }, 1.0));
  h.app().InjectKey(platform::KeyCode::Escape);
  EXPECT_TRUE(h.RunUntil([] { return Ui() != nullptr && !Shown(&Ui()->pausePanel()->gameObject()); }, 1.0));
}

// Share of the pixels of a window rectangle that differ between two pictures by more than
// `threshold`.
float ChangedShare(const platform::Picture& a, const platform::Picture& b, int x0, int y0, int w, int h, float threshold) {
  int changed = 0, total = 0;
  for (int y = std::max(0, y0); y < std::min(a.height, y0 + h); y += 2) {
    for (int x = std::max(0, x0); x < std::min(a.width, x0 + w); x += 2) {
      ++total;
      if (Distance(Average(a, x, y, 0), Average(b, x, y, 0)) > threshold) ++changed;
    }
  }
  return total > 0 ? static_cast<float>(changed) / static_cast<float>(total) : 0.0f;
}

// A refused pour shakes the source on screen; undo carries the balls back through the air above
// the tubes, one after another, as a move does.
TEST(ClickThrough, RefusedPourShakesAndUndoFliesBack) {
  Harness h;
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(OpenLevelBoard(h));
  ContainerManager* cm = ContainerManager::CM;
  // A full tube, or one whose top colour differs: a pour onto it is refused.
  Container* from = nullptr;
  Container* to = nullptr;
  for (Container* a : cm->containers) {
    for (Container* b : cm->containers) {
      if (from == nullptr && a != b && !a->IsEmpty() && !b->IsEmpty() && !a->isSorted &&
          (b->IsFull() || a->GetLastItem()->color != b->GetLastItem()->color)) {
        from = a;
        to = b;
      }
    }
  }
  ASSERT_TRUE(from != nullptr && to != nullptr) << "the board has no refused pour";
  ASSERT_TRUE(h.Click(from->gameObject()));
  ASSERT_TRUE(h.RunUntil([from] { return from->isSelected; }, 2.0));
  h.RunFor(0.4);
  ASSERT_TRUE(h.Click(to->gameObject()));
  ASSERT_TRUE(h.RunUntil([from] { return !from->isSelected; }, 2.0));
  std::vector<platform::Picture> shots;
  float turned = 0;
  for (int i = 0; i < 10; ++i) {
    shots.push_back(h.Screenshot());
    turned = std::max(turned, std::fabs(from->transform().eulerZ()));
  }
  ASSERT_TRUE(h.RunUntil(BoardAtRest, 3.0));
  h.RunFor(0.5);
  const platform::Picture still = h.Screenshot();
  const platform::Vec3 at = from->transform().position();
  platform::Vec2 a, b;
  ASSERT_TRUE(h.app().WorldToWindow({at.x - board_layout::kTubeWidth * 0.6f, at.y + board_layout::kTubeHeight * 0.5f, 0}, a));
  ASSERT_TRUE(h.app().WorldToWindow({at.x + board_layout::kTubeWidth * 0.6f, at.y - board_layout::kTubeHeight * 0.5f, 0}, b));
  float most = 0;
  size_t mostAt = 0;
  for (size_t i = 0; i < shots.size(); ++i) {
    const float share = ChangedShare(shots[i], still, static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                                     static_cast<int>(b.y - a.y), 40);
    if (share > most) {
      most = share;
      mostAt = i;
    }
  }
  EXPECT_GT(turned, 5.0f) << "the refused source did not turn";
  EXPECT_GT(most, 0.05f) << "the refused source did not shake on screen";
  h.Keep(shots[mostAt], "refused_pour_shake");
  EXPECT_TRUE(GameManager::GM->powerUpManager->moves.empty());

  // A move along the plan, then UNDO: the ball leaves the destination upwards and flies back.
  const GameManager* gm = GameManager::GM;
  ASSERT_TRUE(gm->puzzleSolver != nullptr && gm->puzzleSolver->answers && !gm->puzzleSolver->answers->empty());
  const MoveItemPS move = (*gm->puzzleSolver->answers)[static_cast<size_t>(gm->puzzleSolver->movesPlayedFromSolver)];
  Container* origin = cm->GetContainer(move.origin.id);
  Container* destination = cm->GetContainer(move.destination.id);
  ASSERT_TRUE(h.Click(origin->gameObject()));
  ASSERT_TRUE(h.RunUntil([origin] { return origin->isSelected; }, 2.0));
  ASSERT_TRUE(h.Click(destination->gameObject()));
  ASSERT_TRUE(h.RunUntil([gm] { return !gm->powerUpManager->moves.empty() && BoardAtRest(); }, 5.0));
  h.RunFor(0.3);
  const Item* carried = destination->GetLastItem();
  ASSERT_NE(carried, nullptr);
  ASSERT_TRUE(ClickNamed(h, "UndoBtn"));
  const float mouth =
      std::max(origin->transform().position().y, destination->transform().position().y) - board_layout::kTubeFootY;
  float highest = -1e9f;
  bool seenInFlight = false;
  for (int i = 0; i < 40 && !seenInFlight; ++i) {
    const platform::Picture shot = h.Screenshot();
    const platform::Vec3 p = carried->transform().position();
    highest = std::max(highest, p.y);
    platform::Vec2 w;
    if (p.y > mouth + board_layout::kBallDiameter * 0.3f && h.app().WorldToWindow(p, w)) {
      const auto* body = dynamic_cast<const Ball*>(carried)->activeSprite;
      seenInFlight = Distance(Average(shot, static_cast<int>(w.x), static_cast<int>(w.y), 2), ToRgb(body->color)) < 90;
      if (seenInFlight) h.Keep(shot, "undo_in_flight");
    }
  }
  EXPECT_TRUE(seenInFlight) << "the undone ball never showed above the tubes (highest " << highest << ", mouth " << mouth << ")";
  ASSERT_TRUE(h.RunUntil(BoardAtRest, 3.0));
  EXPECT_NE(std::find(origin->items.begin(), origin->items.end(), carried), origin->items.end())
      << "the ball is not back in its tube";
}

// A finger on a touch screen taps like the mouse: SDL touch events, in window fractions.
TEST(ClickThrough, TouchesTapTubes) {
  Harness h;
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(OpenLevelBoard(h));
  Container* tube = ContainerManager::CM->GetContainer(1);
  ASSERT_NE(tube, nullptr);
  platform::Vec2 at;
  ASSERT_TRUE(h.app().ObjectToWindow(tube->gameObject(), at));
  auto touch = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = at.x / static_cast<float>(h.app().windowWidth());
    e.tfinger.y = at.y / static_cast<float>(h.app().windowHeight());
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
  };
  touch(SDL_FINGERDOWN);
  touch(SDL_FINGERUP);
  EXPECT_TRUE(h.RunUntil([tube] { return tube->isSelected; }, 1.0)) << "the touch did not lift a ball";
}

}  // namespace
}  // namespace ui_test
