#include "platform/sdl/png_file.h"

#include <png.h>

#include "platform/data_folder.h"
#include "platform/log.h"

namespace platform::sdl {

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> bytes;
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return bytes;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0) return bytes;
  bytes.resize(size);
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
    bytes.clear();
    return bytes;
  }
  bytes.resize(size);
  return bytes;
}

bool SavePng(const std::string& path, const Picture& picture) {
  const std::vector<uint8_t> png = EncodePng(picture.width, picture.height, picture.rgba);
  if (png.empty()) {
    LogWarning("PNG: cannot encode " + path + " (" + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
               ")");
    return false;
  }
  if (!WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
    LogWarning("PNG: cannot write " + path);
    return false;
  }
  return true;
}

std::optional<Picture> LoadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    LogWarning("PNG: cannot read " + path + ": " + image.message);
    return std::nullopt;
  }
  // The header's size is the file's word: a hundred bytes can claim gigabytes of pixels.
  if (image.width > kMaxPngSide || image.height > kMaxPngSide) {
    LogWarning("PNG: cannot read " + path + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " is larger than " + std::to_string(kMaxPngSide) + " a side");
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
    LogWarning("PNG: cannot read " + path + ": " + image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

}  // namespace platform::sdl
