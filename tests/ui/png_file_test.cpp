// The PNG reader on files it must refuse: a null result, never a crash or a huge allocation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/png_file.h"

namespace {

namespace fs = std::filesystem;

uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// The header chunk (right after the 8-byte signature) claiming `width` x `height`, its check
// sum mended so that libpng takes it.
std::vector<uint8_t> WithSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
  Put32(png, 16, width);
  Put32(png, 20, height);
  Put32(png, 29, Crc32(png.data() + 12, 17));
  return png;
}

TEST(PngFile, RefusesWhatItCannotReadSafely) {
  const std::vector<uint8_t> good = platform::sdl::EncodePng(64, 64, std::vector<uint8_t>(64 * 64 * 4, 200));
  ASSERT_FALSE(good.empty());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"huge", WithSize(good, 1'000'000, 1'000'000)},
      // Whole and well formed, one pixel too wide: refused before its pixels are made room for.
      {"wider than the limit", platform::sdl::EncodePng(static_cast<int>(platform::sdl::kMaxPngSide) + 1, 1,
                                                        std::vector<uint8_t>((platform::sdl::kMaxPngSide + 1) * 4, 9))},
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 33)},
  };
  const fs::path path = fs::temp_directory_path() / ("png_file_test_" + std::to_string(getpid()) + ".png");
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    EXPECT_FALSE(platform::sdl::LoadPng(path.string()).has_value()) << c.name;
  }
  // The untouched file reads back as written.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  const auto back = platform::sdl::LoadPng(path.string());
  fs::remove(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 64);
  EXPECT_EQ(back->rgba, std::vector<uint8_t>(64 * 64 * 4, 200));
}

}  // namespace
