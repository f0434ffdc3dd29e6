#include "board/container_pos.h"

#include <algorithm>

#include "board/camera_controller.h"
#include "platform/device.h"

ContainerPos* ContainerPosList::ForTubeCount(int tubeCount) const {
  const int k = tubeCount - board_layout::kMinTubes;
  if (k < 0 || k >= static_cast<int>(containerPosList.size())) return nullptr;
  ContainerPos* layout = containerPosList[static_cast<size_t>(k)];
  if (layout == nullptr || static_cast<int>(layout->positionList.size()) < tubeCount) return nullptr;
  return layout;
}

namespace board_layout {

namespace {

constexpr float kMaxSpacing = 1.75f;  // centre to centre within a row
constexpr float kSideMargin = 0.55f;  // kept free at each side of the view (the rims reach past the glass)
constexpr float kRowPitch = 4.8f;     // centre to centre between the two rows

}  // namespace

std::vector<int> RowsFor(int tubeCount) {
  if (tubeCount < kMinTubes || tubeCount > kMaxTubes) return {};
  if (tubeCount <= 5) return {tubeCount};
  return {(tubeCount + 1) / 2, tubeCount / 2};
}

std::vector<platform::Vec3> Anchors(int tubeCount) { return FitBoard(tubeCount, platform::kReferenceCanvasSize).anchors; }

namespace {

// Anchors of `rows` spaced `spacing` apart, the board's box centred on `centre` (scene units).
std::vector<platform::Vec3> Place(const std::vector<int>& rows, float spacing, platform::Vec2 centre) {
  const float centreY = centre.y - (kTubeFootY + kTubeReachY) * 0.5f;
  std::vector<platform::Vec3> anchors;
  anchors.reserve(16);
  const int rowCount = static_cast<int>(rows.size());
  for (int r = 0; r < rowCount; ++r) {
    const float y = centreY + (static_cast<float>(rowCount - 1) * 0.5f - static_cast<float>(r)) * kRowPitch;
    const int n = rows[static_cast<size_t>(r)];
    for (int i = 0; i < n; ++i) {
      anchors.emplace_back(centre.x + (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * spacing, y, 0.0f);
    }
  }
  return anchors;
}

// Foot of the glass to the top of a ball hovering over the top row.
float BoardHeight(size_t rowCount) { return static_cast<float>(rowCount - 1) * kRowPitch + (kTubeReachY - kTubeFootY); }

}  // namespace

platform::Rect LandscapeBoardArea(platform::Vec2 screen) {
  const float left = -screen.x * 0.5f + kLandscapeLeft;
  const float right = screen.x * 0.5f - kLandscapeBoosterColumn;
  const float bottom = -screen.y * 0.5f + kLandscapeBottom;
  const float top = screen.y * 0.5f - kLandscapeHudTop;
  return {left, bottom, std::max(1.0f, right - left), std::max(1.0f, top - bottom)};
}

platform::Rect BoardArea(platform::Vec2 screen, float bottomEdge) {
  platform::Rect area = platform::IsLandscape(screen) ? LandscapeBoardArea(screen)
                                                      : platform::Rect{-screen.x * 0.5f, -screen.y * 0.5f + kHudBottom, screen.x,
                                                                       screen.y - kHudTop - kHudBottom};
  const float top = area.yMax();
  // A little air between the feet of the glasses and the bar under them (the landscape area
  // keeps its own above the banner's strip).
  const float gap = platform::IsLandscape(screen) ? 0.0f : 16.0f;
  area.y += gap;
  if (bottomEdge + gap > area.y) area.y = std::min(bottomEdge + gap, top - 1.0f);
  area.height = top - area.y;
  return area;
}

BoardFit FitBoard(int tubeCount, platform::Vec2 screen, float bottomEdge) {
  BoardFit fit;
  fit.rows = RowsFor(tubeCount);
  if (fit.rows.empty()) return fit;
  const float table = CameraController::ViewFor(tubeCount).size;
  const platform::Rect area = BoardArea(screen, bottomEdge);
  if (!platform::IsLandscape(screen)) {
    // The table's view, or a wider one when the board's rows would not fit the free band.
    fit.viewSize = std::max(table, BoardHeight(fit.rows.size()) * screen.y * 0.5f / area.height);
    const float viewHalfWidth = fit.viewSize * screen.x / screen.y;
    const int widest = *std::max_element(fit.rows.begin(), fit.rows.end());
    const float spacing =
        widest > 1 ? std::min(kMaxSpacing, (2 * viewHalfWidth - 2 * kSideMargin - kTubeWidth) / static_cast<float>(widest - 1))
                   : 0.0f;
    const float unitsPerCanvas = 2 * fit.viewSize / screen.y;
    fit.anchors = Place(fit.rows, spacing, {0, area.center().y * unitsPerCanvas});
    return fit;
  }
  // One long row, or two: whichever lets the view come nearest (fewer rows on a tie).
  constexpr float kRim = 0.12f;  // the rims reach a little past the glass
  float best = 0;
  for (int rowCount = 1; rowCount <= 2; ++rowCount) {
    const std::vector<int> rows =
        rowCount == 1 ? std::vector<int>{tubeCount} : std::vector<int>{(tubeCount + 1) / 2, tubeCount / 2};
    const int widest = *std::max_element(rows.begin(), rows.end());
    const float width = static_cast<float>(widest - 1) * kMaxSpacing + kTubeWidth + 2 * kRim;
    const float unitsPerCanvas = std::max(width / area.width, BoardHeight(rows.size()) / area.height);
    // Nearer than the table where the wide screen leaves room; farther only when the band is
    // too low for the board at the table's view.
    const float needed = unitsPerCanvas * screen.y * 0.5f;
    const float size = std::max(needed, std::clamp(needed, kLandscapeNearestView, std::max(table, kLandscapeNearestView)));
    if (best == 0 || size < best - 1e-3f) {
      best = size;
      fit.rows = rows;
    }
  }
  fit.viewSize = best;
  const float unitsPerCanvas = 2 * best / screen.y;
  const platform::Vec2 centre = area.center();
  fit.anchors = Place(fit.rows, kMaxSpacing, {centre.x * unitsPerCanvas, centre.y * unitsPerCanvas});
  return fit;
}

}  // namespace board_layout
