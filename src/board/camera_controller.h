#pragma once
// Fits the view to the number of tubes.
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/sprite.h"

class CameraController : public platform::Component {
 public:
  float timeToChangeRatio = 0.5f;
  // Positions of the chest-animation marker, one per view case.
  platform::Vec3 f1, f2, f3, f4, f5;
  // The object placed at the marker (the HUD chest), handed over at scene build.
  platform::Transform* chestMarker = nullptr;

  // Animates the view size to the case of `containerCount` of the board registry over
  // timeToChangeRatio and puts the chest-animation marker at the case's position at once. On a
  // landscape screen the size is the one board_layout::FitBoard gives (the board's rows fill
  // the wide screen), not the table's.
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
