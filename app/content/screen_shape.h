#pragma once
// Lays a scene out again whenever the screen's shape changes (ScreenSize: the window was made,
// resized or turned between portrait and landscape). Portrait screens keep the layout the
// builders made; on a landscape screen the full-width layers (dimming, shades, bars, backdrops)
// span the wide screen and each builder's hook moves what it owns (the HUD to the edges, the
// board into its rows). Runs in the frame's updates, so the new layout is drawn and tapped in
// the frame the size changed.
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace content {

class ScreenShapeLayout : public platform::Component {
 public:
  using Hook = std::function<void(platform::Vec2 screen)>;
  // Called with the new screen size, in the order added, after the full-width layers.
  void AddHook(Hook hook) { hooks_.push_back(std::move(hook)); }

  void Update() override;
  // Lays out for `screen` now (also when it is the size laid out last).
  void Apply(platform::Vec2 screen);
  platform::Vec2 appliedSize() const { return applied_; }

 private:
  struct Wide {
    platform::RectTransform* rect;
    float width;  // as built
  };
  void CollectWide();

  std::vector<Hook> hooks_;
  std::vector<Wide> wide_;
  bool collected_ = false;
  platform::Vec2 applied_{0, 0};
};

// Finds the scene's layout object (nullptr when the scene has none).
ScreenShapeLayout* CurrentScreenShape();

}  // namespace content
