// Writes contact sheets of the generated pictures, a mock board, every picture as its own PNG
// and every sound as a WAV file into a folder, so the look and the sound can be checked.
//   tubesort-artsheet [FOLDER]         (default: build/artsheet)
//   tubesort-artsheet --icons FOLDER   the application icon in the hicolor sizes, FOLDER/NxN/apps
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "content/art.h"
#include "content/art_icon.h"
#include "content/art_raster.h"
#include "content/sound.h"
#include "platform/sdl/png_file.h"

namespace {

using content::ArtImage;
namespace fs = std::filesystem;

// Creates the missing parent folders first, so keys with slashes land in matching subfolders. The
// folder step's error code is not looked at: if the folder could not be made, the open below fails
// and the caller gets false.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // Binary mode keeps Windows from turning newline bytes inside PNG and WAV data into two bytes.
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

// Colours are 0xRRGGBB. Passing the same colour twice gives a plain sheet, as the two background
// sheets do.
void Fill(ArtImage& img, uint32_t a, uint32_t b, int cell) {
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      // With 16 px squares, pixel (20, 5) gives 1 + 0, which is odd, so it takes `a`; pixel (5, 5)
      // gives 0 and takes `b`.
      const uint32_t c = (((x / cell) + (y / cell)) & 1) ? a : b;
      uint8_t* p = img.Pixel(x, y);
      p[0] = static_cast<uint8_t>(c >> 16);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c);
      p[3] = 255;
    }
  }
}

// Places `img` scaled to fit a cell x cell box centred at (cx, cy).
void Place(ArtImage& sheet, const ArtImage& img, int cx, int cy, int cell) {
  // An empty picture leaves its cell blank; the divisions below need a real width and height.
  if (img.Empty()) return;
  // The cap of 1 means small pictures are never enlarged. A 256x128 picture in a 128 cell gets k =
  // 0.5 and is drawn at 128x64.
  const float k = std::min(1.0f, std::min(static_cast<float>(cell) / static_cast<float>(img.width),
                                          static_cast<float>(cell) / static_cast<float>(img.height)));
  // At least one pixel is kept, so a very thin picture does not shrink to nothing.
  const int w = std::max(1, static_cast<int>(static_cast<float>(img.width) * k));
  const int h = std::max(1, static_cast<int>(static_cast<float>(img.height) * k));
  const ArtImage scaled = (w == img.width && h == img.height) ? img : content::raster::Resize(img, w, h);
  content::raster::Composite(sheet, scaled, cx - w / 2, cy - h / 2);
}

// Fills the sheet left to right, then top to bottom. The pointers are only read during the call,
// so the pictures need to live just that long.
ArtImage Grid(const std::vector<const ArtImage*>& items, int columns, int cell, uint32_t bgA, uint32_t bgB) {
  // Rounds up so a part-filled last row still gets its space: 18 pictures in 6 columns give (18 +
  // 5) / 6 = 3 rows.
  const int rows = static_cast<int>((items.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
  const int pad = 8;
  // One pad follows each cell and one more leads: 6 columns of 270 px make 6 * 278 + 8 = 1676 px.
  ArtImage sheet(columns * (cell + pad) + pad, rows * (cell + pad) + pad);
  Fill(sheet, bgA, bgB, 16);
  for (size_t i = 0; i < items.size(); ++i) {
    const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
    Place(sheet, *items[i], pad + c * (cell + pad) + cell / 2, pad + r * (cell + pad) + cell / 2, cell);
  }
  return sheet;
}

// Works on a copy, so the same sheet can be saved both as drawn and as simulated. Alpha passes
// through unchanged.
ArtImage Deuteranope(const ArtImage& src) {
  ArtImage out = src;
  for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    const platform::Color c = platform::Color::FromBytes(out.rgba[i], out.rgba[i + 1], out.rgba[i + 2]);
    const platform::Color s = content::SimulateDeuteranopia(c);
    // Adding 0.5 rounds to the nearest byte where the cast alone would cut off: 0.5 becomes 128,
    // not 127.
    out.rgba[i] = static_cast<uint8_t>(s.r * 255.0f + 0.5f);
    out.rgba[i + 1] = static_cast<uint8_t>(s.g * 255.0f + 0.5f);
    out.rgba[i + 2] = static_cast<uint8_t>(s.b * 255.0f + 0.5f);
  }
  return out;
}

// A mock game screen: a background, tubes and balls of one skin, as the board would show them.
ArtImage MockBoard(const content::ArtMap& art, int background, ShapeType skin, int colors, int tubesPerRow) {
  using content::raster::Resize;
  const auto find = [&](const std::string& path) -> const ArtImage& {
    static const ArtImage empty;
    auto it = art.find(path);
    return it == art.end() ? empty : it->second;
  };
  ArtImage screen = Resize(find(content::paths::Background(background)), 540, 960);
  if (screen.Empty()) return screen;
  const ArtImage& tube = find(std::string(content::paths::kTube));
  const ArtImage& front = find(std::string(content::paths::kTubeFront));
  const float scale =
      std::min(0.75f, (540.0f / static_cast<float>(tubesPerRow) - 10.0f) / static_cast<float>(content::paths::kTubeWidth));
  const ArtImage tubeS = Resize(tube, static_cast<int>(tube.width * scale), static_cast<int>(tube.height * scale));
  const ArtImage frontS = Resize(front, static_cast<int>(front.width * scale), static_cast<int>(front.height * scale));
  const auto palette = content::GamePalette();
  const int ballPx = static_cast<int>(96 * scale);
  const int skinPx = ballPx * 128 / 110;  // the shape spans about 110 px of the 128 px picture
  const ArtImage body = Resize(find(content::paths::SkinShape(skin)), skinPx, skinPx);
  const ArtImage detail = Resize(find(content::paths::SkinDetail(skin)), skinPx, skinPx);
  const int tubes = colors + 2;
  // A shuffled deal of four balls per colour (fixed seed).
  std::vector<int> deal;
  for (int c = 0; c < colors; ++c) deal.insert(deal.end(), 4, c);
  uint32_t seed = 12345u + static_cast<uint32_t>(background);
  for (size_t i = deal.size(); i > 1; --i) {
    seed = seed * 1664525u + 1013904223u;
    std::swap(deal[i - 1], deal[(seed >> 8) % i]);
  }
  const int rowsCount = (tubes + tubesPerRow - 1) / tubesPerRow;
  const int gapX = 540 / tubesPerRow;
  for (int t = 0; t < tubes; ++t) {
    const int row = t / tubesPerRow, col = t % tubesPerRow;
    const int inRow = std::min(tubesPerRow, tubes - row * tubesPerRow);
    const int cx =
        270 + static_cast<int>((static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * static_cast<float>(gapX));
    const int top = 480 - (rowsCount * tubeS.height + (rowsCount - 1) * 40) / 2 + row * (tubeS.height + 40) + 40;
    const int x0 = cx - tubeS.width / 2;
    content::raster::Composite(screen, tubeS, x0, top);
    const int innerBottom = top + static_cast<int>(content::paths::kTubeInnerBottom * scale);
    if (t < colors) {
      for (int k = 0; k < 4; ++k) {
        const int color = deal[static_cast<size_t>(t * 4 + k)];
        const platform::Color c = palette[static_cast<size_t>(color)];
        const int by = innerBottom - (k + 1) * ballPx + ballPx / 2;
        const ArtImage tinted = content::raster::Tinted(body, {c.r, c.g, c.b, 1});
        content::raster::Composite(screen, tinted, cx - body.width / 2, by - body.height / 2);
        content::raster::Composite(screen, detail, cx - detail.width / 2, by - detail.height / 2);
      }
    }
    content::raster::Composite(screen, frontS, x0, top);
  }
  return screen;
}

}  // namespace

// The hicolor theme's sizes the icon is made in.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

int WriteIcons(const fs::path& out) {
  for (const int size : kIconSizes) {
    const ArtImage icon = content::AppIcon(size);
    const fs::path path = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "tubesort.png";
    const std::vector<uint8_t> png = platform::sdl::EncodePng(icon.width, icon.height, icon.rgba);
    if (png.empty() || !WriteFile(path, png)) {
      std::fprintf(stderr, "tubesort-artsheet: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  CLI::App cli(
      "tubesort-artsheet: contact sheets of every generated picture, mock boards, each picture as a PNG\n"
      "and each sound as a WAV file, written into FOLDER.",
      "tubesort-artsheet");
  std::string folder = "build/artsheet";
  std::string icons;
  cli.add_option("FOLDER", folder, "where to write (default build/artsheet)")->type_name("FOLDER");
  cli.add_option("--icons", icons, "write only the application icon, FOLDER/NxN/apps/tubesort.png in the hicolor sizes")
      ->type_name("FOLDER");
  cli::AddVersion(cli);
  if (const int code = cli::Parse(cli, argc, argv); code >= 0) return code;
  if (!icons.empty()) return WriteIcons(icons);
  const fs::path out = folder;
  const auto t0 = std::chrono::steady_clock::now();
  const content::ArtMap art = content::GenerateArt();
  const auto t1 = std::chrono::steady_clock::now();
  const content::SoundMap sounds = content::GenerateSounds();
  const auto t2 = std::chrono::steady_clock::now();
  std::printf("art: %zu pictures in %.1f ms; sounds: %zu clips in %.1f ms\n", art.size(),
              std::chrono::duration<double, std::milli>(t1 - t0).count(), sounds.size(),
              std::chrono::duration<double, std::milli>(t2 - t1).count());

  int failures = 0;
  auto save = [&](const fs::path& path, const ArtImage& img) {
    const std::vector<uint8_t> png = platform::sdl::EncodePng(img.width, img.height, img.rgba);
    if (png.empty() || !WriteFile(path, png)) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      ++failures;
    }
  };
  for (const auto& [path, img] : art) save(out / "pictures" / (path + ".png"), img);

  std::vector<const ArtImage*> shapes, details, thumbs, bgs, bgThumbs, sprites;
  std::vector<ArtImage> keep;  // owned by the sheet code
  for (int v = 0; v < kShapeTypeCount; ++v) {
    const auto type = static_cast<ShapeType>(v);
    shapes.push_back(&art.at(content::paths::SkinShape(type)));
    details.push_back(&art.at(content::paths::SkinDetail(type)));
    thumbs.push_back(&art.at(content::paths::BallThumbnail(type)));
  }
  for (int i = 0; i < 18; ++i) {
    bgs.push_back(&art.at(content::paths::Background(i)));
    bgThumbs.push_back(&art.at(content::paths::BackgroundThumbnail(i)));
  }
  for (std::string_view s : content::paths::kSprites) {
    auto it = art.find(s);
    if (it != art.end()) sprites.push_back(&it->second);
  }
  save(out / "sheet_skin_shapes.png", Grid(shapes, 9, 128, 0x55596a, 0x4a4e5e));
  save(out / "sheet_skin_details.png", Grid(details, 9, 128, 0x55596a, 0x4a4e5e));
  save(out / "sheet_ball_thumbnails.png", Grid(thumbs, 9, 128, 0x2c3050, 0x262a48));
  save(out / "sheet_backgrounds.png", Grid(bgs, 6, 270, 0x202020, 0x202020));
  save(out / "sheet_background_thumbnails.png", Grid(bgThumbs, 9, 160, 0x303030, 0x303030));
  save(out / "sheet_sprites_dark.png", Grid(sprites, 8, 160, 0x2c3050, 0x262a48));
  save(out / "sheet_sprites_light.png", Grid(sprites, 8, 160, 0xf4efe6, 0xe9e3d8));

  // The palette on every skin style, as balls.
  {
    const auto palette = content::GamePalette();
    for (int style = 0; style < 4; ++style) {
      for (int c = 0; c < kColorCount; ++c) {
        const auto type = static_cast<ShapeType>(style * kShapeCount + (c % kShapeCount));
        const platform::Color col = palette[static_cast<size_t>(c)];
        ArtImage ball = content::raster::Tinted(art.at(content::paths::SkinShape(type)), {col.r, col.g, col.b, 1});
        content::raster::Composite(ball, art.at(content::paths::SkinDetail(type)), 0, 0);
        keep.push_back(std::move(ball));
      }
    }
    std::vector<const ArtImage*> balls;
    for (const ArtImage& b : keep) balls.push_back(&b);
    const ArtImage sheet = Grid(balls, 18, 96, 0x2c3050, 0x262a48);
    save(out / "sheet_palette.png", sheet);
    save(out / "sheet_palette_deuteranopia.png", Deuteranope(sheet));
  }
  const ArtImage board = MockBoard(art, 0, ShapeType::CIRCLE, 10, 6);
  save(out / "mock_board_bg3_18colours.png", MockBoard(art, 2, ShapeType::CIRCLE_LINES, 18, 7));
  save(out / "mock_board_bg1.png", board);
  save(out / "mock_board_bg1_deuteranopia.png", Deuteranope(board));
  save(out / "mock_board_bg7_stars.png", MockBoard(art, 6, ShapeType::STAR_DOTS, 8, 5));
  save(out / "mock_board_bg12_hexa.png", MockBoard(art, 11, ShapeType::HEXA_LINES, 12, 7));
  save(out / "mock_board_bg16_donut.png", MockBoard(art, 15, ShapeType::DONOUT_SPIRAL, 6, 4));

  for (const auto& [name, clip] : sounds) {
    if (!WriteFile(out / "sounds" / (name + ".wav"), content::EncodeWav(clip))) ++failures;
  }
  std::printf("wrote %s\n", out.string().c_str());
  return failures == 0 ? 0 : 1;
}
