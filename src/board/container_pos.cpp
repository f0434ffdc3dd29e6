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

std::vector<platform::Vec3> Anchors(int tubeCount) {
  const std::vector<int> rows = RowsFor(tubeCount);
  if (rows.empty()) return {};
  const float viewHalfHeight = CameraController::ViewFor(tubeCount).size;
  const float viewHalfWidth = viewHalfHeight * platform::kReferenceCanvasSize.x / platform::kReferenceCanvasSize.y;
  const int widest = *std::max_element(rows.begin(), rows.end());
  const float spacing =
      widest > 1 ? std::min(kMaxSpacing, (2 * viewHalfWidth - 2 * kSideMargin - kTubeWidth) / static_cast<float>(widest - 1))
                 : 0.0f;
  // The board's box (foot of the glass to a hovering ball) is centred on the view's centre,
  // which lies midway between the HUD bars.
  const float centreY = -(kTubeFootY + kTubeReachY) * 0.5f;
  std::vector<platform::Vec3> anchors;
  anchors.reserve(static_cast<size_t>(tubeCount));
  const int rowCount = static_cast<int>(rows.size());
  for (int r = 0; r < rowCount; ++r) {
    const float y = centreY + (static_cast<float>(rowCount - 1) * 0.5f - static_cast<float>(r)) * kRowPitch;
    const int n = rows[static_cast<size_t>(r)];
    for (int i = 0; i < n; ++i) {
      const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * spacing;
      anchors.emplace_back(x, y, 0.0f);
    }
  }
  return anchors;
}

namespace {

// Anchors of `rows` spaced `spacing` apart, the board's box centred on `centre` (scene units).
std::vector<platform::Vec3> Place(const std::vector<int>& rows, float spacing, platform::Vec2 centre) {
  const float centreY = centre.y - (kTubeFootY + kTubeReachY) * 0.5f;
  std::vector<platform::Vec3> anchors;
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

}  // namespace

platform::Rect LandscapeBoardArea(platform::Vec2 screen) {
  const float left = -screen.x * 0.5f + kLandscapeLeft;
  const float right = screen.x * 0.5f - kLandscapeBoosterColumn;
  const float bottom = -screen.y * 0.5f + kLandscapeBottom;
  const float top = screen.y * 0.5f - kLandscapeHudTop;
  return {left, bottom, std::max(1.0f, right - left), std::max(1.0f, top - bottom)};
}

BoardFit FitBoard(int tubeCount, platform::Vec2 screen) {
  BoardFit fit;
  fit.rows = RowsFor(tubeCount);
  if (fit.rows.empty()) return fit;
  const float table = CameraController::ViewFor(tubeCount).size;
  if (!platform::IsLandscape(screen)) {
    fit.anchors = Anchors(tubeCount);
    fit.viewSize = table;
    return fit;
  }
  // One long row, or two: whichever lets the view come nearest (fewer rows on a tie).
  const platform::Rect area = LandscapeBoardArea(screen);
  constexpr float kRim = 0.12f;  // the rims reach a little past the glass
  float best = 0;
  for (int rowCount = 1; rowCount <= 2; ++rowCount) {
    const std::vector<int> rows =
        rowCount == 1 ? std::vector<int>{tubeCount} : std::vector<int>{(tubeCount + 1) / 2, tubeCount / 2};
    const int widest = *std::max_element(rows.begin(), rows.end());
    const float width = static_cast<float>(widest - 1) * kMaxSpacing + kTubeWidth + 2 * kRim;
    const float height = static_cast<float>(rowCount - 1) * kRowPitch + (kTubeReachY - kTubeFootY);
    const float unitsPerCanvas = std::max(width / area.width, height / area.height);
    const float size = std::clamp(unitsPerCanvas * screen.y * 0.5f, kLandscapeNearestView, std::max(table, kLandscapeNearestView));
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
