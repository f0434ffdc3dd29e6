#pragma once
// A TrueType font with stb_truetype: the layout SDL_ttf gives the desktop (glyph advances
// rounded to whole pixels, the line skip of the font) and white coverage pictures of
// text, wrapped at a width as SDL_ttf wraps.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

class StbFont {
 public:
  StbFont();
  ~StbFont();
  StbFont(const StbFont&) = delete;
  StbFont& operator=(const StbFont&) = delete;

  // The font file's bytes; false when they are not a font.
  bool Load(std::string bytes);
  bool ok() const;

  struct Metrics {
    int ascent = 0;    // pixels above the baseline
    int descent = 0;   // pixels below it (positive)
    int lineSkip = 0;  // baseline to baseline
  };
  Metrics MetricsAt(int pixelSize) const;
  // Width of one line of UTF-8 text, in pixels.
  int Width(std::string_view text, int pixelSize) const;
  // The lines `text` is laid out in: its own line breaks, and with wrapWidth > 0 breaks at the
  // last blank that keeps a line within it (within a word where no blank does).
  std::vector<std::string> Lines(std::string_view text, int pixelSize, int wrapWidth) const;

  struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;  // rows top to bottom
  };
  enum class Align { Left, Center, Right };
  // The text drawn white: one line after another at the line skip, each aligned in the width
  // of the widest (or wrapWidth when wrapping).
  Coverage Render(std::string_view text, int pixelSize, Align align, int wrapWidth) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::web
