// The cache of rendered texts, the same for every text renderer (SDL_ttf on the desktop,
// stb_truetype on the web): a text is looked up by what it was asked with, and dropped once it
// has not been drawn for kKeepFrames frames (or, when a new screen asks, in this frame).
#include <utility>

#include "platform/sdl/sdl_text.h"

namespace platform::sdl {

TextCache::Entry* TextCache::Find(const Key& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastUsed = frame_;
  return &it->second;
}

const TextCache::Rendered* TextCache::Store(Key key, int width, int height, std::vector<uint32_t> pixels, int pixelSize) {
  Entry e;
  e.lastUsed = frame_;
  if (width > 0 && height > 0) {
    e.rendered = std::make_unique<Rendered>();
    e.rendered->sprite = MakeSprite(width, height, std::move(pixels));
    e.rendered->pixelSize = pixelSize;
  }
  auto it = entries_.emplace(std::move(key), std::move(e)).first;
  return it->second.rendered.get();
}

void TextCache::EndFrame() {
  const int64_t keep = dropUnused_ ? 1 : kKeepFrames;  // 1: used in this frame
  dropUnused_ = false;
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > keep) {
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::sdl
