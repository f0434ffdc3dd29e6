#pragma once
// A picture as plain pixels: RGBA8, straight (not premultiplied) alpha, rows top to bottom.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

struct ArtImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  ArtImage() = default;
  ArtImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
  bool Empty() const { return width <= 0 || height <= 0; }
  uint8_t* Pixel(int x, int y) {
    return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  }
  const uint8_t* Pixel(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  }
};

}  // namespace content
