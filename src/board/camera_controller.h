#pragma once
// Fits the view to the number of tubes.
#include "board/container_pos.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/sprite.h"

class ContainerManager;

class CameraController : public platform::Component {
 public:
  // The board registry whose tubes the view fits (handed over at scene build).
  const ContainerManager* board = nullptr;
  float timeToChangeRatio = 0.5f;
  // Positions of the chest-animation marker, one per view case.
  platform::Vec3 f1, f2, f3, f4, f5;
  // The object placed at the marker (the HUD chest), handed over at scene build.
  platform::Transform* chestMarker = nullptr;
  // The top of what stands at the bottom of the screen now (canvas units; board_layout::BoardArea):
  // kept by the scene's layout as a banner or an alert comes and goes.
  float bottomEdge = board_layout::kNoBottomEdge;

  // Animates the view size to the case of `containerCount` of the board registry over
  // timeToChangeRatio and puts the chest-animation marker at the case's position at once. The size
  // is the one board_layout::FitBoard gives for the screen and bottomEdge: the table's, unless
  // the board's rows fill a wide screen or need a wider view to stay clear of the bottom.
  void UpdateCameraSize();

  // The view table.
  struct ViewCase {
    float size = 7.1f;  // orthographic half-height
    int marker = 1;     // 1..5: f1..f5
  };
  static ViewCase ViewFor(int tubeCount);
  platform::Vec3 MarkerPosition(int marker) const;

  platform::Camera* Cam() const;
};
