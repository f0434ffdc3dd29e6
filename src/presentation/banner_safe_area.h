#pragma once
// Keeps what it holds clear of the banner along the bottom edge, and back in place when the
// banner hides. Read every frame, so a banner shown or hidden at any moment (start-up,
// remove-ads) moves the layout on the next frame, and taps follow the moved elements.
#include "platform/scene.h"

class BannerSafeArea : public platform::Component {
 public:
  enum class Mode {
    Lift,  // moved up by the banner's height (a bar along the bottom)
    Fit,   // scaled uniformly so that the band bottom..top ends above the banner, top kept
  };
  Mode mode = Mode::Lift;
  // The band this object's content spans, in its own units (Fit only).
  float bottom = -960;
  float top = 960;

  void Update() override { Apply(); }
  void Apply();
  // Canvas units the banner takes at the bottom edge now (0 when none shows).
  static float Room();
};
