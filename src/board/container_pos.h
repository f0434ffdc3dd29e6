#pragma once
// Tube layouts: layout k places the tubes of a board of k + 3 tubes, anchor i being the place
// of tube i. The anchors are scene nodes; their local coordinates are used as scene coordinates.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui.h"

class ContainerPos : public platform::Component {
 public:
  std::vector<platform::Transform*> positionList;
};

class ContainerPosList : public platform::Component {
 public:
  std::vector<ContainerPos*> containerPosList;  // index = tube count - 3

  // The layout for `tubeCount` tubes, or nullptr when there is none with enough anchors.
  ContainerPos* ForTubeCount(int tubeCount) const;
};

// The game's layouts, as geometry: one or two rows, evenly spaced, centred, fitting the view
// the camera controller gives each tube count on the portrait reference screen.
namespace board_layout {

inline constexpr int kMinTubes = 3;
inline constexpr int kMaxTubes = 18;

// Tube template geometry (local units, tube origin at its centre). The tube pictures are
// 128 x 456 px with the glass's inner bottom 440 px from the top and room for four 96 px balls:
// one picture pixel is kTubeWidth / 128 units.
inline constexpr float kTubeWidth = 0.95f;
inline constexpr float kPixel = kTubeWidth / 128.0f;
inline constexpr float kTubeHeight = 456.0f * kPixel;
inline constexpr float kBallSize = 96.0f * kPixel;  // `size` of the ball template
inline constexpr float kBallDiameter = 96.0f * kPixel;
inline constexpr float kBallSpriteSize = kBallDiameter * 128.0f / 112.0f;  // the skin spans 112 of 128 px
inline constexpr float kTubeBottomSlotY = (228.0f - 440.0f + 48.0f) * kPixel;
// Hover point of a lifted ball: resting just above the tube's mouth (8 px of air).
inline constexpr float kTubeOpenY = (228.0f + 48.0f + 8.0f) * kPixel;
// Height a tube needs on screen: from the foot of the glass to the top of a hovering ball.
inline constexpr float kTubeFootY = -228.0f * kPixel;
inline constexpr float kTubeReachY = kTubeOpenY + kBallDiameter * 0.5f;

// Screen share (canvas units of the 1920-high reference screen) the HUD keeps free at the top
// (the top bar) and at the bottom (the booster bar, before a banner lifts it).
inline constexpr float kHudTop = 330.0f;
inline constexpr float kHudBottom = 340.0f;

// A landscape screen (wider than tall, 1920 canvas units high): the HUD keeps a bar across the
// top, the booster column along the right edge and a strip at the bottom (the banner); the
// board fills the rest, left of the boosters.
inline constexpr float kLandscapeHudTop = 330.0f;
inline constexpr float kLandscapeBoosterColumn = 380.0f;  // from the right edge
inline constexpr float kLandscapeBottom = 170.0f;         // the banner takes 150
inline constexpr float kLandscapeLeft = 80.0f;
// On a landscape screen the view zooms in on the board, but no further than this half-height
// (a tube then stands about a third of the screen high).
inline constexpr float kLandscapeNearestView = 5.5f;

// The board's free rectangle on a landscape screen (canvas units, origin at the centre).
platform::Rect LandscapeBoardArea(platform::Vec2 screen);

// No edge at the bottom beyond the HUD's own (BoardArea, FitBoard).
inline constexpr float kNoBottomEdge = -1e9f;

// The board's free rectangle (canvas units, origin at the centre): below the top bar, above the
// booster bar (portrait) or beside the booster column (landscape), and above `bottomEdge`, the
// top of what stands at the bottom of the screen now (the bar lifted by a banner, an alert).
platform::Rect BoardArea(platform::Vec2 screen, float bottomEdge = kNoBottomEdge);

// Where the tubes of a board go on a screen of `screen` canvas units, and the view that shows
// them: every tube, with a ball lifted over it, inside BoardArea(screen, bottomEdge), centred
// in it. Portrait screens keep RowsFor's rows and the view table's size where the board fits it,
// else the view widens just enough; landscape screens put the tubes in one or two long rows,
// with the view size that makes them largest (no wider than the table's while the board fits).
struct BoardFit {
  std::vector<int> rows;
  std::vector<platform::Vec3> anchors;
  float viewSize = 7.1f;  // orthographic half-height
};
BoardFit FitBoard(int tubeCount, platform::Vec2 screen, float bottomEdge = kNoBottomEdge);

// Rows of a board: tubes per row (top row first, the top row takes the extra tube).
std::vector<int> RowsFor(int tubeCount);
// Anchor positions (scene units) of every tube of a board on the portrait reference screen with
// nothing at the bottom but the booster bar, in tube order: left to right, top row first. Empty
// for a count outside kMinTubes..kMaxTubes.
std::vector<platform::Vec3> Anchors(int tubeCount);

}  // namespace board_layout
