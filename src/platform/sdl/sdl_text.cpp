#include "platform/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/data_folder.h"
#include "platform/log.h"

namespace platform::sdl {
namespace {

// The file fontconfig picks for a pattern ("DejaVu Sans:bold"), when it is one of `family`.
std::string FcMatch(const char* pattern, const char* family) {
  if (FcInit() == FcFalse) return {};
  std::string path;
  FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (want == nullptr) return {};
  FcConfigSubstitute(nullptr, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, want, &result); match != nullptr) {
    FcChar8* file = nullptr;
    FcChar8* got = nullptr;
    const bool familyOk = family == nullptr || (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
                                                std::string(reinterpret_cast<const char*>(got)) == family);
    if (familyOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(want);
  return FileExists(path) ? path : std::string();
}

// fontconfig's configuration, loaded for a look-up and freed after it (nothing else uses it).
struct FcSession {
  FcSession() = default;
  FcSession(const FcSession&) = delete;
  FcSession& operator=(const FcSession&) = delete;
  ~FcSession() { FcFini(); }
};

}  // namespace

std::string FindFontFile(bool bold) {
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  if (const char* env = std::getenv("TUBESORT_FONT_DIR"); env != nullptr && *env != '\0') {
    if (const std::string path = std::string(env) + "/" + name; FileExists(path)) return path;
  }
  const FcSession session;
  if (std::string found = FcMatch(bold ? "DejaVu Sans:bold" : "DejaVu Sans", "DejaVu Sans"); !found.empty()) return found;
  // Without a fontconfig answer: the usual folders, then whatever sans face it has.
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"}) {
    if (const std::string path = std::string(dir) + "/" + name; FileExists(path)) return path;
  }
  return FcMatch(bold ? "sans-serif:bold" : "sans-serif", nullptr);
}

TextCache::TextCache() {
  if (TTF_Init() != 0) {  // reference counted: matched by TTF_Quit
    LogError(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
    return;
  }
  ttfReady_ = true;
  regularPath_ = FindFontFile(false);
  boldPath_ = FindFontFile(true);
  // One missing weight borrows the other's file, so afterwards both paths are set or both are
  // empty.
  if (regularPath_.empty()) regularPath_ = boldPath_;
  if (boldPath_.empty()) boldPath_ = regularPath_;
  if (regularPath_.empty()) {
    LogError("Text: no font found (install fonts-dejavu-core or set TUBESORT_FONT_DIR); texts are not drawn");
  } else {
    Log("Text: fonts " + regularPath_ + ", " + boldPath_);
  }
}

TextCache::~TextCache() {
  entries_.clear();
  for (Face& face : faces_) {
    if (face.font != nullptr) TTF_CloseFont(face.font);
  }
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  Face& face = faces_[bold ? 1 : 0];
  if (!face.tried) {
    face.tried = true;
    face.font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (face.font == nullptr) {
      LogWarning(std::string("Text: cannot open the font: ") + TTF_GetError());
    } else {
      TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
      TTF_SetFontKerning(face.font, 1);
      face.size = pixelSize;
    }
  }
  if (face.font != nullptr && face.size != pixelSize) {
    if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
    face.size = pixelSize;
  }
  return face.font;
}

SDL_Surface* TextCache::Render(const std::string& text, int pixelSize, bool bold, TextAlign align, int wrapWidth) {
  TTF_Font* font = Font(pixelSize, bold);
  if (font == nullptr) return nullptr;
  // Alignment is a setting of the shared font object, so it is set again before each rendering;
  // the last text may have left another.
  TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
  const SDL_Color white{255, 255, 255, 255};
  return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth)));
}

const TextCache::Rendered* TextCache::Get(const std::string& text, int pixelSize, bool bold, TextAlign align, int maxWidth,
                                          int maxHeight) {
  if (text.empty() || !available() || pixelSize <= 0) return nullptr;
  Key key{text, pixelSize, std::max(0, maxWidth), std::max(0, maxHeight), bold, align};
  if (const Entry* cached = Find(key)) return cached->rendered.get();

  const int minSize = std::max(1, pixelSize * 55 / 100);
  int size = pixelSize;
  SDL_Surface* surface = nullptr;
  for (;;) {
    TTF_Font* font = Font(size, bold);
    if (font == nullptr) break;
    // Widest hard line, to know whether the box makes it wrap.
    int widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      int w = 0, h = 0;
      if (end > start && TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0) {
        widest = std::max(widest, w);
      }
      start = end + 1;
    }
    const bool wraps = key.maxWidth > 0 && widest > key.maxWidth;
    if (surface != nullptr) SDL_FreeSurface(surface);
    surface = Render(text, size, bold, align, wraps ? key.maxWidth : 0);
    if (surface == nullptr) break;
    const bool multiLine = wraps || text.find('\n') != std::string::npos;
    const bool fitsWidth = key.maxWidth <= 0 || surface->w <= key.maxWidth + key.maxWidth / 50 + 1;
    const bool fitsHeight = key.maxHeight <= 0 || !multiLine || surface->h <= key.maxHeight + key.maxHeight / 20 + 1;
    if ((fitsWidth && fitsHeight) || size <= minSize) break;
    size = std::max(minSize, size * 9 / 10);
  }

  int width = 0, height = 0;
  std::vector<uint32_t> px;
  if (surface != nullptr) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (argb != nullptr && argb->w > 0 && argb->h > 0) {
      // White glyphs: premultiplied, every channel is the coverage.
      width = argb->w;
      height = argb->h;
      px.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
      SDL_LockSurface(argb);
      for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
          const uint32_t a = row[x] >> 24;
          px[static_cast<size_t>(y) * static_cast<size_t>(argb->w) + static_cast<size_t>(x)] =
              (a << 24) | (a << 16) | (a << 8) | a;
        }
      }
      SDL_UnlockSurface(argb);
    }
    if (argb != nullptr) SDL_FreeSurface(argb);
  }
  return Store(std::move(key), width, height, std::move(px), size);
}

}  // namespace platform::sdl
