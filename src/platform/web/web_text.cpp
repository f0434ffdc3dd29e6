// Texts in the web build: the text cache of the compositor (platform/sdl/sdl_text.h) drawn with
// stb_truetype from the DejaVu fonts the page ships, laid out as SDL_ttf lays them out.
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/sdl/sdl_text.h"
#include "platform/web/stb_font.h"

namespace platform::sdl {
namespace {

web::StbFont& FaceOf(bool bold) {
  static web::StbFont regular, heavy;
  return bold ? heavy : regular;
}

}  // namespace

std::string FindFontFile(bool bold) {
  const std::string path = std::string(TUBESORT_ASSETS_DIR) + (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
  return FileExists(path) ? path : std::string();
}

TextCache::TextCache() {
  for (bool bold : {false, true}) {
    const std::string path = FindFontFile(bold);
    if (FaceOf(bold).ok() || path.empty()) continue;
    if (std::optional<std::string> bytes = ReadWholeFile(path); !bytes || !FaceOf(bold).Load(std::move(*bytes))) {
      LogWarning("Text: cannot read the font " + path);
    }
  }
  if (FaceOf(false).ok()) regularPath_ = FindFontFile(false);
  boldPath_ = FaceOf(true).ok() ? FindFontFile(true) : regularPath_;
  if (regularPath_.empty()) {
    LogError("Text: no font found; texts are not drawn");
  } else {
    Log("Text: fonts " + regularPath_ + ", " + boldPath_);
  }
}

TextCache::~TextCache() = default;

const TextCache::Rendered* TextCache::Get(const std::string& text, int pixelSize, bool bold, TextAlign align, int maxWidth,
                                          int maxHeight) {
  if (text.empty() || !available() || pixelSize <= 0) return nullptr;
  Key key{text, pixelSize, std::max(0, maxWidth), std::max(0, maxHeight), bold, align};
  if (const Entry* cached = Find(key)) return cached->rendered.get();
  const web::StbFont& font = FaceOf(bold && FaceOf(true).ok());
  const web::StbFont::Align how = align == TextAlign::Left    ? web::StbFont::Align::Left
                                  : align == TextAlign::Right ? web::StbFont::Align::Right
                                                              : web::StbFont::Align::Center;
  // As on the desktop: wrap at the box's width, then shrink (to 55 %) what still does not fit.
  const int minSize = std::max(1, pixelSize * 55 / 100);
  int size = pixelSize;
  web::StbFont::Coverage coverage;
  for (;;) {
    int widest = 0;
    for (const std::string& line : font.Lines(text, size, 0)) widest = std::max(widest, font.Width(line, size));
    const bool wraps = key.maxWidth > 0 && widest > key.maxWidth;
    coverage = font.Render(text, size, how, wraps ? key.maxWidth : 0);
    const bool multiLine = wraps || text.find('\n') != std::string::npos;
    const bool fitsWidth = key.maxWidth <= 0 || coverage.width <= key.maxWidth + key.maxWidth / 50 + 1;
    const bool fitsHeight = key.maxHeight <= 0 || !multiLine || coverage.height <= key.maxHeight + key.maxHeight / 20 + 1;
    if ((fitsWidth && fitsHeight) || size <= minSize) break;
    size = std::max(minSize, size * 9 / 10);
  }
  std::vector<uint32_t> px(coverage.alpha.size());
  for (size_t i = 0; i < px.size(); ++i) {
    const uint32_t a = coverage.alpha[i];
    px[i] = (a << 24) | (a << 16) | (a << 8) | a;  // white, premultiplied
  }
  return Store(std::move(key), coverage.width, coverage.height, std::move(px), size);
}

}  // namespace platform::sdl
