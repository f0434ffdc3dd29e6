#include "content/screen_shape.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/device.h"

namespace content {
namespace {

constexpr float kFullWidth = 1080.0f;

// Layers as wide as the reference screen and centred on it: the dimming behind a panel, the
// shades of the bars, full-screen backdrops. The page strip's pages sit side by side and stay
// page-wide.
void Walk(platform::Transform& t, std::vector<platform::RectTransform*>& out) {
  if (t.gameObject().name == "PageStrip") return;
  auto* rect = t.gameObject().GetComponent<platform::RectTransform>();
  if (rect != nullptr && t.gameObject().GetComponent<platform::Image>() != nullptr && rect->size.x >= kFullWidth - 1 &&
      std::fabs(rect->WorldRect().center().x) < 1.0f) {
    out.push_back(rect);
  }
  for (platform::Transform* child : t.children()) Walk(*child, out);
}

}  // namespace

void ScreenShapeLayout::CollectWide() {
  collected_ = true;
  std::vector<platform::RectTransform*> found;
  for (platform::Canvas* canvas : platform::RootCanvases()) Walk(canvas->transform(), found);
  for (platform::RectTransform* rect : found) wide_.push_back({rect, rect->size.x});
}

void ScreenShapeLayout::Update() {
  const platform::Vec2 screen = platform::ScreenSize();
  if (collected_ && screen.x == applied_.x && screen.y == applied_.y) return;
  Apply(screen);
}

void ScreenShapeLayout::Apply(platform::Vec2 screen) {
  if (!collected_) CollectWide();
  applied_ = screen;
  // A little wider than the screen, so no seam shows at its edges.
  const bool landscape = platform::IsLandscape(screen);
  for (const Wide& w : wide_) w.rect->size.x = landscape ? std::max(w.width, screen.x + 4.0f) : w.width;
  for (const Hook& hook : hooks_) hook(screen);
}

ScreenShapeLayout* CurrentScreenShape() {
  platform::GameObject* o = platform::FindObject("ScreenShape");
  return o != nullptr ? o->GetComponent<ScreenShapeLayout>() : nullptr;
}

}  // namespace content
