#include "game_setup.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "board_demo.h"
#include "demo_art.h"
#include "platform/data_folder.h"
#include "platform/log.h"

namespace game {
namespace {

// NOTE: a stored-block PNG writer until the art's encoder is merged.
uint32_t Crc(const uint8_t* p, size_t n, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Be32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Be32(out, Crc(out.data() + start, out.size() - start));
}

std::vector<uint8_t> EncodeStoredPng(const platform::Picture& p) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(p.height) * (static_cast<size_t>(p.width) * 4 + 1));
  for (int y = 0; y < p.height; ++y) {
    raw.push_back(0);
    const uint8_t* row = &p.rgba[static_cast<size_t>(y) * static_cast<size_t>(p.width) * 4];
    raw.insert(raw.end(), row, row + static_cast<size_t>(p.width) * 4);
  }
  std::vector<uint8_t> z{0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  for (size_t pos = 0; pos < raw.size() || pos == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + n >= raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n & 0xff));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n & 0xff));
    z.push_back(static_cast<uint8_t>((~n >> 8) & 0xff));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
    if (n == 0) break;
  }
  Be32(z, (b << 16) | a);
  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  Be32(ihdr, static_cast<uint32_t>(p.width));
  Be32(ihdr, static_cast<uint32_t>(p.height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

}  // namespace

bool WritePng(const std::string& path, const platform::Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) {
    platform::LogWarning("Screenshot: no frame to write");
    return false;
  }
  const std::vector<uint8_t> png = EncodeStoredPng(picture);
  const bool ok = platform::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  if (ok) platform::Log("Screenshot: " + path);
  return ok;
}

void SetUpGame(platform::sdl::SdlApp& app, const SetupOptions& options) {
  RegisterDemoArt();
  const int tubes = options.demoTubes;
  app.engine().RegisterScene(0, "Demo", [tubes](platform::Scene& scene) { BuildBoardDemo(scene, tubes); });
  app.keyTarget = [](platform::KeyCode key) -> platform::GameObject* {
    if (key >= platform::KeyCode::Alpha0 && key <= platform::KeyCode::Alpha9) {
      const int n = static_cast<int>(key) - '0';
      return platform::FindObject("Tube" + std::to_string(n == 0 ? 9 : n - 1));
    }
    return nullptr;
  };
  app.engine().LoadScene(0);
}

}  // namespace game
