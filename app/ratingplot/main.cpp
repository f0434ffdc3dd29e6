// tubesort-ratingplot: the rating of every level against its number, as a PNG.
//
//   tubesort-ratingplot RATINGS.txt OUT.png
//
// RATINGS is the table of `tubesort-levels rate` (or generate --report): the first column the
// level, the last the rating. Grey dots are the levels, the black line the mean of 25 levels
// around each; the ticks below mark every 100 levels, those at the left every 10 rating points.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/art_image.h"
#include "platform/resources.h"
#include "platform/sdl/png_file.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 500;
// The plot area left inside the margins is 1120 by 420 pixels; the tick marks are drawn out into
// this border, up to 8 pixels from the axes.
constexpr int kMargin = 40;

// Darkens a square of side 2 * radius + 1 around the point, so radius 0 is one pixel and radius 1
// is 3 by 3. Pixels outside the image are skipped, so callers may pass points near or past the
// edge.
void Dot(content::ArtImage& image, int x, int y, uint8_t grey, int radius) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = x + dx;
      const int py = y + dy;
      if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
      uint8_t* p = image.Pixel(px, py);
      // The darker value wins, so grey never covers black whatever the drawing order. Reading one
      // channel is enough because the picture holds only greys.
      p[0] = p[1] = p[2] = std::min(p[0], grey);
      p[3] = 255;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tubesort-ratingplot RATINGS.txt OUT.png\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "tubesort-ratingplot: cannot read %s\n", argv[1]);
    return 2;
  }
  std::vector<double> ratings;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::vector<std::string> cols;
    for (std::string c; row >> c;) cols.push_back(c);
    if (cols.size() < 2 || cols[0] == "level") continue;
    try {
      ratings.push_back(std::stod(cols.back()));
    } catch (const std::exception&) {
      std::fprintf(stderr, "tubesort-ratingplot: bad line: %s\n", line.c_str());
      return 2;
    }
  }
  if (ratings.empty()) {
    std::fprintf(stderr, "tubesort-ratingplot: no level in %s\n", argv[1]);
    return 2;
  }
  const double top = std::max(10.0, *std::max_element(ratings.begin(), ratings.end()) * 1.05);
  content::ArtImage image(kWidth, kHeight);
  std::fill(image.rgba.begin(), image.rgba.end(), 255);
  const int plotW = kWidth - 2 * kMargin;
  const int plotH = kHeight - 2 * kMargin;
  auto xOf = [&](size_t i) {
    return kMargin + static_cast<int>(static_cast<double>(i) * plotW / std::max<size_t>(1, ratings.size() - 1));
  };
  auto yOf = [&](double r) { return kHeight - kMargin - static_cast<int>(r / top * plotH); };
  for (int x = kMargin; x <= kWidth - kMargin; ++x) Dot(image, x, kHeight - kMargin, 0, 0);
  for (int y = kMargin; y <= kHeight - kMargin; ++y) Dot(image, kMargin, y, 0, 0);
  for (size_t i = 0; i < ratings.size(); i += 100) {
    for (int k = 1; k <= 8; ++k) Dot(image, xOf(i), kHeight - kMargin + k, 0, 0);
  }
  for (int r = 0; r <= static_cast<int>(top); r += 10) {
    for (int k = 1; k <= 8; ++k) Dot(image, kMargin - k, yOf(r), 0, 0);
  }
  for (size_t i = 0; i < ratings.size(); ++i) Dot(image, xOf(i), yOf(ratings[i]), 160, 1);
  int previousY = -1;
  for (size_t i = 0; i < ratings.size(); ++i) {
    const size_t from = i >= 12 ? i - 12 : 0;
    const size_t to = std::min(ratings.size(), i + 13);
    double sum = 0;
    for (size_t k = from; k < to; ++k) sum += ratings[k];
    const int y = yOf(sum / static_cast<double>(to - from));
    const int lo = previousY < 0 ? y : std::min(previousY, y);
    const int hi = previousY < 0 ? y : std::max(previousY, y);
    for (int yy = lo; yy <= hi; ++yy) Dot(image, xOf(i), yy, 0, 1);
    previousY = y;
  }
  const platform::Picture picture{image.width, image.height, image.rgba};
  if (!platform::sdl::SavePng(argv[2], picture)) {
    std::fprintf(stderr, "tubesort-ratingplot: cannot write %s\n", argv[2]);
    return 2;
  }
  return 0;
}
