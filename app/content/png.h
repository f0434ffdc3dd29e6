#pragma once
// A small PNG writer and reader for RGBA8 pictures (screenshots, previews, test fixtures).
// The writer emits one IDAT with either stored deflate blocks or a quick LZ77 + fixed-Huffman
// stream; the reader accepts 8-bit RGB/RGBA, non-interlaced, any deflate block type.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "content/art_image.h"

namespace content {

uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc = 0);
uint32_t Adler32(std::span<const uint8_t> data, uint32_t adler = 1);

enum class PngDeflate {
  Stored,  // no compression: fastest, biggest
  Fast,    // per-row filter, LZ77 with a short hash chain, fixed Huffman codes
};

// An empty vector when the picture's size does not match its pixel buffer.
std::vector<uint8_t> EncodePng(const ArtImage& image, PngDeflate mode = PngDeflate::Fast);

// The raw zlib stream helpers, exposed for tests.
std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data, PngDeflate mode);
std::optional<std::vector<uint8_t>> ZlibDecompress(std::span<const uint8_t> stream, size_t maxOutput);

// Strict: bad signature, CRC, sizes, filters or trailing garbage inside the stream give nullopt.
// Pictures above 16384 px a side or 64 M pixels are refused.
std::optional<ArtImage> DecodePng(std::span<const uint8_t> file);

}  // namespace content
