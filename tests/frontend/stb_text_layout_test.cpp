// The web build's text layout (stb_truetype) against the desktop's (SDL_ttf), on the DejaVu
// fonts both use: every line's width within a pixel per glyph, and the same line height.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "platform/sdl/sdl_text.h"
#include "platform/web/stb_font.h"

namespace {

size_t Glyphs(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xc0) != 0x80 ? 1 : 0;
  return n;
}

TEST(StbTextLayout, WidthsAndLineHeightsMatchTheDesktopWithinAPixelPerGlyph) {
  ASSERT_EQ(TTF_Init(), 0);
  int worst = 0;
  std::string worstText;
  const std::vector<std::string> texts = {
      "PLAY LEVEL 2", "LEVEL: 1",      "MOVES 0 / 3",        "TUBE SORT",   "one colour per tube",
      "WATCH 100",    "Advertisement", "Play more puzzles!", "AVAWAY Tyre", "Privacy policy, terms & 12,345 gems",
      "Ünïcödé — ½"};
  for (bool bold : {false, true}) {
    const std::string path = platform::sdl::FindFontFile(bold);
    ASSERT_FALSE(path.empty()) << "no DejaVu font";
    platform::web::StbFont stb;
    ASSERT_TRUE(stb.Load(platform::ReadWholeFile(path).value_or(""))) << path;
    for (int size : {18, 28, 40, 56, 80}) {
      TTF_Font* font = TTF_OpenFont(path.c_str(), size);
      ASSERT_NE(font, nullptr) << path;
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
      TTF_SetFontKerning(font, 1);
      const platform::web::StbFont::Metrics m = stb.MetricsAt(size);
      EXPECT_LE(std::abs(m.lineSkip - TTF_FontLineSkip(font)), 1) << path << " " << size;
      EXPECT_LE(std::abs(m.ascent + m.descent - TTF_FontHeight(font)), 1) << path << " " << size;
      for (const std::string& text : texts) {
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0);
        if (std::abs(stb.Width(text, size) - w) > worst) {
          worst = std::abs(stb.Width(text, size) - w);
          worstText = "\"" + text + "\" at " + std::to_string(size);
        }
        EXPECT_LE(std::abs(stb.Width(text, size) - w), static_cast<int>(Glyphs(text)))
            << "\"" << text << "\" at " << size << (bold ? " bold" : "") << ": stb " << stb.Width(text, size) << ", SDL_ttf "
            << w;
      }
      TTF_CloseFont(font);
    }
  }
  TTF_Quit();
  std::printf("largest width difference: %d px (%s)\n", worst, worstText.c_str());
}

}  // namespace
