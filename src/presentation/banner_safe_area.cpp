/*
 * Turns the banner's current height into either a shift or a scale of this object, from scratch on
 * each call.
 */
#include "presentation/banner_safe_area.h"

#include <algorithm>

#include "platform/ads.h"

float BannerSafeArea::Room() { return std::max(0.0f, platform::Ads().BannerRoom()); }

void BannerSafeArea::Apply() {
  platform::Transform& t = transform();
  const float room = Room();
  if (mode == Mode::Lift) {
    t.localPosition.y = room;
    return;
  }
  const float band = top - bottom;
  // Band -960..960 with room 192: scale 0.9 and y 96, so the top stays at 960 and the bottom rises
  // to -768.
  const float scale = band > room ? (band - room) / band : 1.0f;
  t.localScale = {scale, scale, 1};
  t.localPosition.y = top * (1 - scale);
}
