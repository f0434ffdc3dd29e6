/*
 * Converts between RGBA8 byte arrays and PNG files through SDL_image. Encoding wraps the pixels in
 * a surface and lets IMG_SavePNG_RW write into a hand-made SDL stream whose callbacks append to a
 * byte vector; SavePng passes those bytes to WriteFileAtomic. Loading decodes, converts to RGBA32
 * and copies the rows into a tightly packed Picture. An empty vector or nullopt marks failure.
 */
#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/data_folder.h"
#include "platform/log.h"

namespace platform::sdl {
namespace {

// An SDL stream that appends what is written to a byte vector.
size_t AppendWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(ops->hidden.unknown.data1);
  const auto* p = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), p, p + size * count);
  // SDL expects the number of objects written here, not of bytes.
  return count;
}
Sint64 VectorSize(SDL_RWops* ops) {
  return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(ops->hidden.unknown.data1)->size());
}
// Nothing moves: the end of the data is reported as the position, since this stream can only
// append.
Sint64 NoSeek(SDL_RWops* ops, Sint64, int) { return VectorSize(ops); }
size_t NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int FreeOps(SDL_RWops* ops) {
  SDL_FreeRW(ops);
  return 0;
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> bytes;
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return bytes;
  }
  // The surface borrows the pixels without copying, so rgba must outlive it; the cast is there
  // because SDL takes a non-const pointer.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return bytes;
  SDL_RWops* ops = SDL_AllocRW();
  if (ops != nullptr) {
    ops->size = VectorSize;
    ops->seek = NoSeek;
    ops->read = NoRead;
    ops->write = AppendWrite;
    ops->close = FreeOps;
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->hidden.unknown.data1 = &bytes;
    // The 1 makes SDL_image close the stream, which runs FreeOps. A failed write clears partial
    // output, so the caller sees an empty result.
    if (IMG_SavePNG_RW(surface, ops, 1) != 0) bytes.clear();
  }
  SDL_FreeSurface(surface);
  return bytes;
}

bool SavePng(const std::string& path, const Picture& picture) {
  const std::vector<uint8_t> png = EncodePng(picture.width, picture.height, picture.rgba);
  if (png.empty()) {
    LogWarning("PNG: cannot encode " + path + " (" + std::to_string(picture.width) + " x " +
               std::to_string(picture.height) + ")");
    return false;
  }
  if (!WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
    LogWarning("PNG: cannot write " + path);
    return false;
  }
  return true;
}

std::optional<Picture> LoadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    LogWarning("PNG: cannot read " + path + ": " + IMG_GetError());
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return std::nullopt;
  Picture picture;
  picture.width = rgba->w;
  picture.height = rgba->h;
  picture.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are copied one by one because pitch may exceed width * 4, and the padding must stay out
    // of the Picture.
    std::memcpy(picture.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return picture;
}

}  // namespace platform::sdl
