// Building the board of a level: layouts, the view table, refusals, the filling, the key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "board/board_fixture.h"
#include "board/camera_controller.h"
#include "board/container_pos.h"
#include "board/key_gameplay.h"
#include "platform/device.h"

namespace {

// Checks each portrait layout in world units against the camera view for the same tube count, so a
// change to either the anchors or the view table can break it.
TEST(BoardLayout, EveryTubeCountFitsItsView) {
  for (int n = board_layout::kMinTubes; n <= board_layout::kMaxTubes; ++n) {
    SCOPED_TRACE("tubes " + std::to_string(n));
    const std::vector<platform::Vec3> anchors = board_layout::Anchors(n);
    ASSERT_EQ(static_cast<int>(anchors.size()), n);
    const std::vector<int> rows = board_layout::RowsFor(n);
    ASSERT_TRUE(rows.size() == 1 || rows.size() == 2);
    const float halfH = CameraController::ViewFor(n).size;
    // The view size is half the visible height; the width follows from the shape of the reference
    // canvas.
    const float halfW = halfH * platform::kReferenceCanvasSize.x / platform::kReferenceCanvasSize.y;
    // The full view height, 2 x halfH, covers the canvas height, so this factor turns bar heights
    // given in canvas units into world units. The view is centred on 0, hence the bars are taken
    // off +halfH and -halfH.
    const float unitsPerCanvas = 2 * halfH / platform::kReferenceCanvasSize.y;
    const float top = halfH - board_layout::kHudTop * unitsPerCanvas;
    const float bottom = -halfH + board_layout::kHudBottom * unitsPerCanvas;
    // An anchor is the tube's reference point, not its edge: half the width is added at the sides,
    // the foot offset below and the reach of a lifted ball above.
    for (const platform::Vec3& a : anchors) {
      EXPECT_GE(a.x - board_layout::kTubeWidth / 2, -halfW);
      EXPECT_LE(a.x + board_layout::kTubeWidth / 2, halfW);
      EXPECT_GE(a.y + board_layout::kTubeFootY, bottom) << "clear of the booster bar";
      EXPECT_LE(a.y + board_layout::kTubeReachY, top) << "a lifted ball stays below the top bar";
    }
    // Rows are centred, evenly spaced and tubes never overlap.
    size_t k = 0;
    // Anchors are stored row after row; k is the index of the first anchor in the current row. A
    // row is centred when its x values add up to about 0.
    for (int count : rows) {
      float sum = 0;
      for (int i = 0; i < count; ++i) {
        const platform::Vec3& a = anchors[k + static_cast<size_t>(i)];
        sum += a.x;
        EXPECT_EQ(a.y, anchors[k].y);
        if (i > 0) {
          const float gap = a.x - anchors[k + static_cast<size_t>(i) - 1].x;
          EXPECT_GT(gap, board_layout::kTubeWidth);
          // Each gap is compared with the first gap of the row. The anchor at k + 1 exists here
          // because i > 0 means the row has at least two tubes.
          EXPECT_NEAR(gap, anchors[k + 1].x - anchors[k].x, 1e-4f);
        }
      }
      EXPECT_NEAR(sum, 0.0f, 1e-3f);
      k += static_cast<size_t>(count);
    }
  }
  // 2 and 19 lie just outside the range 3..18 and give no anchors at all.
  EXPECT_TRUE(board_layout::Anchors(2).empty());
  EXPECT_TRUE(board_layout::Anchors(19).empty());
}

// Landscape screens (1920 x 1080, 2560 x 1080 and a nearly square 1280 x 1024 window): every
// tube, with a lifted ball over it, lies inside the board's area, which keeps clear of the top
// bar, the booster column, the banner strip and the screen's edges; tubes never overlap and the
// view never shows more than the table's. Portrait screens keep the portrait layout and table.
TEST(BoardLayout, LandscapeScreensPutTheBoardBesideTheBoosters) {
  struct Screen {
    int w, h;
  };
  for (const Screen frame : {Screen{1920, 1080}, Screen{2560, 1080}, Screen{1280, 1024}}) {
    const platform::Vec2 screen = platform::CanvasSizeFor(frame.w, frame.h);
    ASSERT_TRUE(platform::IsLandscape(screen));
    ASSERT_FLOAT_EQ(screen.y, 1920);
    const platform::Rect area = board_layout::LandscapeBoardArea(screen);
    // The area is in canvas units with the origin at the middle of the screen and y pointing up.
    // The slack of 1 on some edges allows for rounding.
    EXPECT_GE(area.x, -screen.x / 2 + 40);
    EXPECT_LE(area.xMax(), screen.x / 2 - board_layout::kLandscapeBoosterColumn + 1);
    EXPECT_LE(area.yMax(), screen.y / 2 - board_layout::kLandscapeHudTop + 1);
    EXPECT_GE(area.y, -screen.y / 2 + 150) << "clear of the banner";
    for (int n = board_layout::kMinTubes; n <= board_layout::kMaxTubes; ++n) {
      SCOPED_TRACE(std::to_string(frame.w) + "x" + std::to_string(frame.h) + ", tubes " + std::to_string(n));
      const board_layout::BoardFit fit = board_layout::FitBoard(n, screen);
      ASSERT_EQ(static_cast<int>(fit.anchors.size()), n);
      EXPECT_LE(fit.rows.size(), 2u);
      // viewSize is half the visible height, so a smaller value means a nearer board. The portrait
      // table is the upper limit and kLandscapeNearestView the lower one.
      EXPECT_LE(fit.viewSize, CameraController::ViewFor(n).size + 1e-4f);
      EXPECT_GE(fit.viewSize, board_layout::kLandscapeNearestView - 1e-4f);
      // The reverse of the factor in the portrait test: the area is in canvas units, so the
      // anchors are converted. With a viewSize of 10, a canvas height of 1920 gives 1920 / 20 = 96
      // canvas units per world unit.
      const float canvasPerUnit = screen.y / (2 * fit.viewSize);
      for (size_t i = 0; i < fit.anchors.size(); ++i) {
        const platform::Vec3& a = fit.anchors[i];
        EXPECT_GE((a.x - board_layout::kTubeWidth / 2) * canvasPerUnit, area.x) << "tube " << i;
        EXPECT_LE((a.x + board_layout::kTubeWidth / 2) * canvasPerUnit, area.xMax()) << "tube " << i;
        EXPECT_GE((a.y + board_layout::kTubeFootY) * canvasPerUnit, area.y) << "tube " << i;
        EXPECT_LE((a.y + board_layout::kTubeReachY) * canvasPerUnit, area.yMax()) << "tube " << i;
        // With j below i, each pair of tubes is tested once.
        for (size_t j = 0; j < i; ++j) {
          const platform::Vec3& b = fit.anchors[j];
          // Being apart in one direction is enough: sideways by more than 1.15 tube widths, or
          // vertically by more than the span from a tube's foot to a ball lifted over it.
          const bool apart = std::fabs(a.x - b.x) > board_layout::kTubeWidth * 1.15f ||
                             std::fabs(a.y - b.y) > board_layout::kTubeReachY - board_layout::kTubeFootY;
          EXPECT_TRUE(apart) << "tubes " << j << " and " << i << " overlap";
        }
      }
    }
  }
  // The board comes nearer than the portrait view where the wide screen leaves room.
  EXPECT_LT(board_layout::FitBoard(18, platform::CanvasSizeFor(1920, 1080)).viewSize, 7.0f);
  for (int n = board_layout::kMinTubes; n <= board_layout::kMaxTubes; ++n) {
    for (const platform::Vec2 portrait : {platform::kReferenceCanvasSize, platform::CanvasSizeFor(760, 960)}) {
      const board_layout::BoardFit fit = board_layout::FitBoard(n, portrait);
      // Portrait has to reproduce the table itself, so these comparisons have no tolerance.
      EXPECT_EQ(fit.rows, board_layout::RowsFor(n));
      EXPECT_EQ(fit.viewSize, CameraController::ViewFor(n).size);
      ASSERT_EQ(fit.anchors.size(), board_layout::Anchors(n).size());
      for (size_t i = 0; i < fit.anchors.size(); ++i) EXPECT_EQ(fit.anchors[i].x, board_layout::Anchors(n)[i].x);
    }
  }
}

TEST(CameraController, ViewTable) {
  struct Row {
    int tubes;
    float size;
    int marker;
  };
  const std::vector<Row> rows = {{3, 7.1f, 1}, {4, 7.1f, 1}, {5, 8, 2},   {6, 7.1f, 3}, {8, 7.1f, 3},
                                 {9, 9, 4},    {10, 9, 4},   {11, 10, 5}, {18, 10, 5}};
  for (const Row& r : rows) {
    EXPECT_EQ(CameraController::ViewFor(r.tubes).size, r.size) << r.tubes;
    EXPECT_EQ(CameraController::ViewFor(r.tubes).marker, r.marker) << r.tubes;
  }
}

TEST_F(BoardTest, CameraFollowsTheTubeCount) {
  platform::Camera* cam = camera;
  auto* cc = cam->gameObject().AddComponent<CameraController>();
  cc->board = cm;
  cm->containerCount = 11;
  cc->UpdateCameraSize();
  app_->RunFor(0.25);
  EXPECT_GT(cam->orthographicSize, 7.1f);
  EXPECT_LT(cam->orthographicSize, 10.0f);
  Settle();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 10.0f);
}

struct LevelCase {
  const char* name;
  int containerCount;
  int itemCount;
  size_t items;        // colours in the catalogue entry
  const char* expect;  // fragment of the refusal, empty when the level is built
};

TEST_F(BoardTest, LevelsOutsideTheLimitsAreRefused) {
  const std::vector<LevelCase> cases = {
      {"two tubes", 2, 1, 4, "containerCount 2 is outside 3..18"},
      {"nineteen tubes", 19, 3, 12, "containerCount 19 is outside 3..18"},
      {"more colours than tubes", 4, 5, 20, "itemCount 5 is not within 0..4"},
      {"too few items", 5, 3, 11, "items holds 11 colours, 3 full tubes need 12"},
      {"a fitting level", 5, 3, 12, ""},
      {"largest board", 18, 16, 64, ""},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBoard();
    // The log is emptied for each case, so a refusal logged for an earlier one cannot satisfy the
    // check below.
    platform::ClearLogLines();
    cm->containerCount = c.containerCount;
    cm->itemCount = c.itemCount;
    cm->items.clear();
    // Gives four balls of each colour in turn: k from 0 to 3 is colour 0, 4 to 7 is colour 1. The
    // modulo keeps the value under 18, which is NONE; the largest case, 64 items, reaches colour
    // 15.
    for (size_t k = 0; k < c.items; ++k) cm->items.push_back(static_cast<ColorCode>((k / 4) % 18));
    cm->levelLabel = "Level 9";
    const bool built = cm->InitLevel();
    app_->Step(1);
    // Tests the first character: an empty string marks a level that must be built.
    if (*c.expect == 0) {
      EXPECT_TRUE(built);
      EXPECT_EQ(static_cast<int>(cm->containers.size()), c.containerCount);
    } else {
      EXPECT_FALSE(built);
      EXPECT_TRUE(cm->containers.empty());
      EXPECT_EQ(cm->containerParent->childCount(), 0) << "no tube is left";
      EXPECT_TRUE(platform::LogContains(std::string("Level 9 refused: ") + c.expect));
    }
  }
  // A colour value that is not a ball colour.
  cm->containerCount = 3;
  cm->itemCount = 1;
  // Four colours are exactly enough for one full tube, so only the value NONE at index 1 can cause
  // the refusal.
  cm->items = {C::RED, C::NONE, C::RED, C::RED};
  EXPECT_FALSE(cm->InitLevel());
  EXPECT_TRUE(platform::LogContains("items[1] = 18 is not a ball colour"));
}

TEST_F(BoardTest, CatalogueFillingAndKeyPlacement) {
  SetKeyChance(100);
  cm->containerCount = 5;
  cm->itemCount = 3;
  cm->items = {C::RED,   C::GREEN, C::BLUE, C::RED,   C::GREEN, C::BLUE,  C::RED,
               C::GREEN, C::BLUE,  C::RED,  C::GREEN, C::BLUE,  C::YELLOW};  // the extra entry is not used
  ASSERT_TRUE(cm->InitLevel());
  // The model is complete at once; the balls fall afterwards.
  EXPECT_EQ(StackOf(0), (Stack{C::RED, C::GREEN, C::BLUE, C::RED}));
  EXPECT_EQ(StackOf(1), (Stack{C::GREEN, C::BLUE, C::RED, C::GREEN}));
  EXPECT_EQ(StackOf(2), (Stack{C::BLUE, C::RED, C::GREEN, C::BLUE}));
  EXPECT_TRUE(cm->GetContainer(3)->IsEmpty());
  EXPECT_TRUE(cm->GetContainer(4)->IsEmpty());
  ASSERT_NE(cm->spawnedKey, nullptr);
  platform::Transform* keyParent = cm->spawnedKey->transform().parent();
  EXPECT_TRUE(keyParent == &cm->GetContainer(3)->transform() || keyParent == &cm->GetContainer(4)->transform());
  EXPECT_EQ(cm->selectedContainer, nullptr);
  Settle();
  EXPECT_EQ(gm->playerInfo.GetKeys()->Count(), 0) << "the falling balls never touch the key";
}

TEST_F(BoardTest, KeyChanceAndMaximum) {
  // Builds the same level `boards` times and counts the keys placed. Four tubes with two colours
  // leave two tubes empty, so there is always room for a key.
  auto keysPlaced = [this](int chance, int keysHeld, int boards) {
    SetKeyChance(chance);
    gm->playerInfo.GetKeys()->SetCount(keysHeld);
    int placed = 0;
    for (int b = 0; b < boards; ++b) {
      // Also clears spawnedKey, so a key from the previous board is not counted again for one that
      // has none.
      ClearBoard();
      cm->containerCount = 4;
      cm->itemCount = 2;
      cm->items = {C::RED, C::RED, C::BLUE, C::BLUE, C::BLUE, C::BLUE, C::RED, C::RED};
      // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns void
      // and this lambda returns the count.
      EXPECT_TRUE(cm->InitLevel());
      placed += cm->spawnedKey != nullptr;
    }
    return placed;
  };
  EXPECT_EQ(keysPlaced(0, 0, 20), 0);
  EXPECT_EQ(keysPlaced(100, 0, 20), 20);
  EXPECT_EQ(keysPlaced(100, 3, 5), 0) << "keys at their maximum";
  // About 20 of 40 are expected at 50 percent. The bounds, 6 to 34, are wide enough that the
  // result hardly depends on the random sequence.
  const int some = keysPlaced(50, 0, 40);
  EXPECT_GT(some, 5);
  EXPECT_LT(some, 35);
}

TEST_F(BoardTest, NoKeyWithoutAnEmptyTube) {
  SetKeyChance(100);
  cm->containerCount = 3;
  // As many colours as tubes: every tube is filled, which leaves the key no place even at a chance
  // of 100.
  cm->itemCount = 3;
  // Twelve balls of one colour are accepted: the level check looks at the number of entries and
  // their values, not at how often each colour occurs.
  cm->items.assign(12, C::RED);
  ASSERT_TRUE(cm->InitLevel());
  EXPECT_EQ(cm->spawnedKey, nullptr);
}

TEST_F(BoardTest, RandomisedFillingHasEachColourOnce) {
  cm->randomizeItemSpawning = true;
  for (int seed = 1; seed <= 5; ++seed) {
    // Each round gets its own known seed, so a failing filling can be built again.
    platform::SetRandomSeed(static_cast<uint64_t>(seed));
    ClearBoard();
    cm->containerCount = 9;
    cm->itemCount = 7;
    // One entry would be far too few for seven full tubes, so a successful InitLevel also shows
    // that the list is not checked when the filling is random.
    cm->items = {C::PINK};  // ignored
    ASSERT_TRUE(cm->InitLevel());
    std::map<ColorCode, int> counts;
    for (ColorCode c : cm->availableItems) ++counts[c];
    ASSERT_EQ(counts.size(), 7u);
    // The colours used are the first seven codes, 0 to 6, with four balls each: 7 x 4 = 28, the
    // number counted in the tubes below.
    for (int c = 0; c < 7; ++c) EXPECT_EQ(counts[static_cast<ColorCode>(c)], 4);
    int balls = 0;
    for (Container* t : cm->containers) balls += static_cast<int>(t->items.size());
    EXPECT_EQ(balls, 28);
  }
}

TEST_F(BoardTest, ABallCollectsTheKeyOnce) {
  SetKeyChance(100);
  cm->containerCount = 3;
  cm->itemCount = 1;
  // Tube 0 becomes RED, RED, RED with BLUE on top. The mixed colours matter, since a tube full of
  // one colour counts as sorted and cannot be selected. Tubes 1 and 2 stay empty, and one of them
  // gets the key.
  cm->items = {C::RED, C::RED, C::RED, C::BLUE};
  ASSERT_TRUE(cm->InitLevel());
  ASSERT_NE(cm->spawnedKey, nullptr);
  const int keyTube = cm->spawnedKey->transform().parent() == &cm->GetContainer(1)->transform() ? 1 : 2;
  // The filling has to end first, so that the key is collected by the ball the player moves and
  // not during the fall.
  Settle();
  Tap(0);
  Tap(keyTube);
  Settle();
  EXPECT_EQ(gm->playerInfo.GetKeys()->Count(), 1);
  EXPECT_TRUE(platform::LogContains("Key Collected"));
  // Another ball into the same tube does not collect again.
  Tap(0);
  Tap(keyTube);
  Settle();
  EXPECT_EQ(gm->playerInfo.GetKeys()->Count(), 1);
}

}  // namespace
