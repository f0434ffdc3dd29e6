#include "platform/web/stb_font.h"

#include <algorithm>
#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wshadow"
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb/stb_truetype.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform::web {
namespace {

// The next code point of UTF-8 text (U+FFFD for a broken sequence).
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
  if (extra < 0) return 0xfffd;
  uint32_t cp = c & (0x3fu >> extra);
  for (; extra > 0; --extra) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return 0xfffd;
    cp = cp << 6 | (static_cast<unsigned char>(s[i++]) & 0x3fu);
  }
  return cp;
}

}  // namespace

struct StbFont::Impl {
  std::string bytes;
  stbtt_fontinfo info{};
  bool ok = false;

  float Scale(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }

  // Calls `glyph(index, penX)` for each glyph of a line; returns the pen's end.
  template <class F>
  int Walk(std::string_view text, int pixelSize, F glyph) const {
    const float scale = Scale(pixelSize);
    // No kerning: DejaVu keeps its pairs in GPOS, which SDL_ttf's FreeType kerning does not read,
    // so the desktop lays the text out without them.
    int pen = 0;
    for (size_t i = 0; i < text.size();) {
      const int g = stbtt_FindGlyphIndex(&info, static_cast<int>(NextCodePoint(text, i)));
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, g, &advance, &bearing);
      glyph(g, pen);
      pen += static_cast<int>(std::lround(advance * scale));
    }
    return pen;
  }
};

StbFont::StbFont() : impl_(std::make_unique<Impl>()) {}
StbFont::~StbFont() = default;

bool StbFont::Load(std::string bytes) {
  impl_->bytes = std::move(bytes);
  const auto* data = reinterpret_cast<const unsigned char*>(impl_->bytes.data());
  impl_->ok = !impl_->bytes.empty() && stbtt_InitFont(&impl_->info, data, stbtt_GetFontOffsetForIndex(data, 0)) != 0;
  return impl_->ok;
}

bool StbFont::ok() const { return impl_->ok; }

StbFont::Metrics StbFont::MetricsAt(int pixelSize) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
  const float scale = impl_->Scale(pixelSize);
  Metrics m;
  m.ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale));
  m.descent = static_cast<int>(std::ceil(static_cast<float>(-descent) * scale));
  m.lineSkip = static_cast<int>(std::lround(static_cast<float>(ascent - descent + gap) * scale));
  return m;
}

int StbFont::Width(std::string_view text, int pixelSize) const {
  if (!ok()) return 0;
  return impl_->Walk(text, pixelSize, [](int, int) {});
}

std::vector<std::string> StbFont::Lines(std::string_view text, int pixelSize, int wrapWidth) const {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (wrapWidth > 0 && Width(line, pixelSize) > wrapWidth) {
      // The longest head within the width, broken at its last blank when it has one.
      size_t fit = 0;
      for (size_t i = 0; i < line.size();) {
        size_t next = i;
        NextCodePoint(line, next);
        if (Width(line.substr(0, next), pixelSize) > wrapWidth) break;
        fit = i = next;
      }
      if (fit == 0) {  // not even one character fits: it goes alone
        size_t one = 0;
        NextCodePoint(line, one);
        fit = one;
      }
      size_t cut = fit;
      const size_t blank = line.substr(0, fit + 1).find_last_of(" \t");
      if (blank != std::string_view::npos && blank > 0) cut = blank;
      std::string_view head = line.substr(0, cut);
      while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
      lines.emplace_back(head);
      line.remove_prefix(cut);
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    }
    lines.emplace_back(line);
    if (end >= text.size()) break;
    start = end + 1;
  }
  return lines;
}

StbFont::Coverage StbFont::Render(std::string_view text, int pixelSize, Align align, int wrapWidth) const {
  Coverage out;
  if (!ok() || pixelSize <= 0) return out;
  const std::vector<std::string> lines = Lines(text, pixelSize, wrapWidth);
  const Metrics m = MetricsAt(pixelSize);
  const int lineHeight = m.ascent + m.descent;
  int widest = 0;
  std::vector<int> widths;
  for (const std::string& line : lines) {
    widths.push_back(Width(line, pixelSize));
    widest = std::max(widest, widths.back());
  }
  out.width = std::max(1, lines.size() > 1 && wrapWidth > 0 ? std::max(widest, std::min(wrapWidth, widest)) : widest);
  out.height = lineHeight + m.lineSkip * static_cast<int>(lines.size() - 1);
  out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  const float scale = impl_->Scale(pixelSize);
  std::vector<uint8_t> glyphPixels;
  for (size_t l = 0; l < lines.size(); ++l) {
    const int left = align == Align::Left ? 0 : align == Align::Right ? out.width - widths[l] : (out.width - widths[l]) / 2;
    const int baseline = m.ascent + m.lineSkip * static_cast<int>(l);
    impl_->Walk(lines[l], pixelSize, [&](int g, int pen) {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetGlyphBitmapBox(&impl_->info, g, scale, scale, &x0, &y0, &x1, &y1);
      const int w = x1 - x0, h = y1 - y0;
      if (w <= 0 || h <= 0) return;
      glyphPixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
      stbtt_MakeGlyphBitmap(&impl_->info, glyphPixels.data(), w, h, w, scale, scale, g);
      for (int y = 0; y < h; ++y) {
        const int ty = baseline + y0 + y;
        if (ty < 0 || ty >= out.height) continue;
        for (int x = 0; x < w; ++x) {
          const int tx = left + pen + x0 + x;
          if (tx < 0 || tx >= out.width) continue;
          uint8_t& d = out.alpha[static_cast<size_t>(ty) * static_cast<size_t>(out.width) + static_cast<size_t>(tx)];
          d = static_cast<uint8_t>(
              std::min(255, d + glyphPixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]));
        }
      }
    });
  }
  return out;
}

}  // namespace platform::web
