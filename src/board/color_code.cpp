#include "board/color_code.h"

namespace {

constexpr std::array<std::string_view, 19> kColorNames = {"YELLOW", "PURPLE", "GREEN", "RED", "LIGHTBLUE", "ORANGE", "PINK",
                                                          "BLUE",   "CYAN",   "C10",   "C11", "C12",       "C13",    "C14",
                                                          "C15",    "C16",    "C17",   "C18", "NONE"};

constexpr std::array<std::string_view, kShapeTypeCount> kShapeNames = {"CIRCLE",
                                                                       "SQUARE",
                                                                       "DONOUT",
                                                                       "HALLOW_HEXA",
                                                                       "HALLOW_SQUARE",
                                                                       "HALLOW_TRIANGLE",
                                                                       "HEXA",
                                                                       "STAR",
                                                                       "TRIANGLE",
                                                                       "CIRCLE_LINES",
                                                                       "SQUARE_LINES",
                                                                       "DONOUT_LINES",
                                                                       "HALLOW_HEXA_LINES",
                                                                       "HALLOW_SQUARE_LINES",
                                                                       "HALLOW_TRIANGLE_LINES",
                                                                       "HEXA_LINES",
                                                                       "STAR_LINES",
                                                                       "TRIANGLE_LINES",
                                                                       "CIRCLE_SPIRAL",
                                                                       "SQUARE_SPIRAL",
                                                                       "DONOUT_SPIRAL",
                                                                       "HALLOW_HEXA_SPIRAL",
                                                                       "HALLOW_SQUARE_SPIRAL",
                                                                       "HALLOW_TRIANGLE_SPIRAL",
                                                                       "HEXA_SPIRAL",
                                                                       "STAR_SPIRAL",
                                                                       "TRIANGLE_SPIRAL",
                                                                       "CIRCLE_DOTS",
                                                                       "SQUARE_DOTS",
                                                                       "DONOUT_DOTS",
                                                                       "HALLOW_HEXA_DOTS",
                                                                       "HALLOW_SQUARE_DOTS",
                                                                       "HALLOW_TRIANGLE_DOTS",
                                                                       "HEXA_DOTS",
                                                                       "STAR_DOTS",
                                                                       "TRIANGLE_DOTS"};

}  // namespace

std::string_view ColorCodeName(ColorCode c) {
  const auto i = static_cast<int32_t>(c);
  // Index 18 is the table's own NONE entry, so only values outside 0..18 need this fallback.
  if (i < 0 || i > 18) return "NONE";
  return kColorNames[static_cast<size_t>(i)];
}

std::string_view ShapeTypeName(ShapeType s) {
  const auto i = static_cast<int32_t>(s);
  if (i < 0 || i >= kShapeTypeCount) return "CIRCLE";
  return kShapeNames[static_cast<size_t>(i)];
}

std::optional<ShapeType> ShapeTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kShapeNames.size(); ++i) {
    // The match is exact and case-sensitive.
    if (kShapeNames[i] == name) return static_cast<ShapeType>(i);
  }
  return std::nullopt;
}
