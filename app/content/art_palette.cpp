#include "content/art_palette.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// Chosen by search for distance as drawn on every skin: every two of the first sixteen (the
// colours that share the catalogue's boards) at least ΔE2000 20 apart for normal vision and 10
// for each full dichromacy; the last two, which no shipped board uses beside the others, as far
// as the search got them.
constexpr std::array<Rgb8, kColorCount> kPalette = {{
    {255, 255, 0},    // YELLOW
    {189, 79, 255},   // PURPLE
    {0, 165, 76},     // GREEN
    {154, 0, 0},      // RED
    {0, 107, 160},    // LIGHTBLUE
    {252, 167, 11},   // ORANGE
    {139, 0, 97},     // PINK
    {2, 0, 240},      // BLUE
    {91, 241, 255},   // CYAN
    {181, 255, 172},  // C10 mint
    {180, 149, 180},  // C11 mauve
    {141, 149, 135},  // C12 sage
    {254, 254, 247},  // C13 pearl white
    {237, 87, 0},     // C14 vermilion
    {124, 179, 255},  // C15 sky blue
    {85, 68, 67},     // C16 umber
    {66, 96, 50},     // C17 moss
    {219, 174, 145},  // C18 tan
}};

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToGamma(float c) {
  // The simulation can leave the range: linear (1, 1, 0) gives red 1.228 and (0, 0, 1) gives
  // -0.228.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
// The straight piece replaces the cube root near zero, where its slope is unbounded. LabF(0) is
// 16/116, so black gets L = 0.
float LabF(float t) { return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f; }
double Deg(double rad) { return rad * 180.0 / 3.14159265358979; }
double Rad(double deg) { return deg * 3.14159265358979 / 180.0; }

}  // namespace

std::array<Rgb8, kColorCount> GamePaletteBytes() { return kPalette; }

std::array<platform::Color, kColorCount> GamePalette() {
  std::array<platform::Color, kColorCount> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = platform::Color::FromBytes(kPalette[i].r, kPalette[i].g, kPalette[i].b);
  return out;
}

Lab SrgbToLab(platform::Color c) {
  const float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  // Dividing by the white point makes x, y and z all 1 for white, hence a = b = 0.
  const float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f;
  const float y = 0.2126729f * r + 0.7151522f * g + 0.0721750f * b;
  const float z = (0.0193339f * r + 0.1191920f * g + 0.9503041f * b) / 1.08883f;
  const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

float DeltaE2000(Lab p, Lab q) {
  const double L1 = p.L, a1 = p.a, b1 = p.b, L2 = q.L, a2 = q.a, b2 = q.b;
  const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
  const double c7 = std::pow(cBar, 7);
  const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
  const double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
  const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
  auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    double h = Deg(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
  const double dLp = L2 - L1, dCp = c2p - c1p;
  double dhp = 0;
  if (c1p * c2p != 0) {
    dhp = h2p - h1p;
    if (dhp > 180) dhp -= 360;
    else if (dhp < -180) dhp += 360;
  }
  const double dHp = 2 * std::sqrt(c1p * c2p) * std::sin(Rad(dhp / 2));
  const double lBar = (L1 + L2) / 2, cBarP = (c1p + c2p) / 2;
  double hBar = h1p + h2p;
  if (c1p * c2p != 0) {
    if (std::abs(h1p - h2p) <= 180) hBar = (h1p + h2p) / 2;
    else if (h1p + h2p < 360) hBar = (h1p + h2p + 360) / 2;
    else hBar = (h1p + h2p - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(Rad(hBar - 30)) + 0.24 * std::cos(Rad(2 * hBar)) + 0.32 * std::cos(Rad(3 * hBar + 6)) -
                   0.20 * std::cos(Rad(4 * hBar - 63));
  const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
  const double cp7 = std::pow(cBarP, 7);
  const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
  const double sc = 1 + 0.045 * cBarP;
  const double sh = 1 + 0.015 * cBarP * t;
  const double rt = -std::sin(Rad(2 * dTheta)) * rc;
  const double v = std::pow(dLp / sl, 2) + std::pow(dCp / sc, 2) + std::pow(dHp / sh, 2) + rt * (dCp / sc) * (dHp / sh);
  return static_cast<float>(std::sqrt(std::max(0.0, v)));
}

platform::Color SimulateVision(platform::Color c, Vision vision) {
  // Machado, Oliveira and Fernandes (2009), severity 1.0, rows applied to linear RGB.
  static constexpr float kMatrices[3][9] = {
      {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f},
      {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f},
      {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f},
  };
  if (vision == Vision::Normal) return c;
  const float* m = kMatrices[static_cast<int>(vision) - 1];
  const float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  return {ToGamma(m[0] * r + m[1] * g + m[2] * b), ToGamma(m[3] * r + m[4] * g + m[5] * b),
          ToGamma(m[6] * r + m[7] * g + m[8] * b), c.a};
}

const char* VisionName(Vision vision) {
  switch (vision) {
    case Vision::Normal: return "normal vision";
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Tritanopia: return "tritanopia";
  }
  return "?";
}

platform::Color SimulateDeuteranopia(platform::Color c) { return SimulateVision(c, Vision::Deuteranopia); }

}  // namespace content
