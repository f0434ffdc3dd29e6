#include "board/camera_controller.h"

#include "board/container_manager.h"
#include "board/container_pos.h"
#include "platform/device.h"
#include "platform/tween.h"

CameraController::ViewCase CameraController::ViewFor(int tubeCount) {
  if (tubeCount <= 4) return {7.1f, 1};
  if (tubeCount == 5) return {8.0f, 2};
  if (tubeCount <= 8) return {7.1f, 3};
  if (tubeCount <= 10) return {9.0f, 4};
  return {10.0f, 5};
}

platform::Vec3 CameraController::MarkerPosition(int marker) const {
  switch (marker) {
    case 1: return f1;
    case 2: return f2;
    case 3: return f3;
    case 4: return f4;
    default: return f5;
  }
}

platform::Camera* CameraController::Cam() const { return gameObject().GetComponent<platform::Camera>(); }

void CameraController::UpdateCameraSize() {
  const int n = board != nullptr ? board->containerCount : 0;
  const ViewCase view = ViewFor(n);
  const float size = n > 0 ? board_layout::FitBoard(n, platform::ScreenSize(), bottomEdge).viewSize : view.size;
  if (platform::Camera* cam = Cam()) {
    platform::DOFloat(
        &gameObject(), [cam] { return cam->orthographicSize; }, [cam](float v) { cam->orthographicSize = v; }, size,
        timeToChangeRatio);
  }
  if (chestMarker != nullptr) chestMarker->localPosition = MarkerPosition(view.marker);
}
