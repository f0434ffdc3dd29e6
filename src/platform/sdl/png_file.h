#pragma once
// PNG files through libpng: screenshots, the art sheets, and the tests that look at them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace platform::sdl {

// RGBA8 rows top to bottom, straight alpha. Empty when the picture's size does not match its pixels.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
// Written atomically; false with a log line on failure.
bool SavePng(const std::string& path, const Picture& picture);
// Larger than any window the game opens (8192 a side).
constexpr uint32_t kMaxPngSide = 16384;
// Any PNG libpng reads up to kMaxPngSide a side, as RGBA8; nullopt with a log line when it
// cannot be read.
std::optional<Picture> LoadPng(const std::string& path);

}  // namespace platform::sdl
