#pragma once
// Ball colours and ball skins, with their enumerator names.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class ColorCode : int32_t {
  YELLOW = 0,
  PURPLE,
  GREEN,
  RED,
  LIGHTBLUE,
  ORANGE,
  PINK,
  BLUE,
  CYAN,
  C10,
  C11,
  C12,
  C13,
  C14,
  C15,
  C16,
  C17,
  C18,
  // C10 to C18 hold 9 to 17, one less than the number in the name, which leaves 18 for NONE.
  NONE = 18,
};

inline constexpr int kColorCount = 18;

constexpr bool IsBallColor(ColorCode c) { return static_cast<int32_t>(c) >= 0 && static_cast<int32_t>(c) < kColorCount; }

std::string_view ColorCodeName(ColorCode c);

enum class ShapeType : int32_t {
  CIRCLE = 0,
  SQUARE,
  DONOUT,
  HALLOW_HEXA,
  HALLOW_SQUARE,
  HALLOW_TRIANGLE,
  HEXA,
  STAR,
  TRIANGLE,
  CIRCLE_LINES,
  SQUARE_LINES,
  DONOUT_LINES,
  HALLOW_HEXA_LINES,
  HALLOW_SQUARE_LINES,
  HALLOW_TRIANGLE_LINES,
  HEXA_LINES,
  STAR_LINES,
  TRIANGLE_LINES,
  CIRCLE_SPIRAL,
  SQUARE_SPIRAL,
  DONOUT_SPIRAL,
  HALLOW_HEXA_SPIRAL,
  HALLOW_SQUARE_SPIRAL,
  HALLOW_TRIANGLE_SPIRAL,
  HEXA_SPIRAL,
  STAR_SPIRAL,
  TRIANGLE_SPIRAL,
  CIRCLE_DOTS,
  SQUARE_DOTS,
  DONOUT_DOTS,
  HALLOW_HEXA_DOTS,
  HALLOW_SQUARE_DOTS,
  HALLOW_TRIANGLE_DOTS,
  HEXA_DOTS,
  STAR_DOTS,
  TRIANGLE_DOTS,
};

inline constexpr int kShapeTypeCount = 36;
inline constexpr int kShapeCount = 9;  // base shapes
inline constexpr int kStyleCount = 4;  // plain, lines, spiral, dots

// Skins come in blocks of nine, one block per style, with the shapes in the same order: STAR_LINES
// is 16, giving shape 7 and style 1.
constexpr int ShapeIndex(ShapeType s) { return static_cast<int>(s) % kShapeCount; }
constexpr int StyleIndex(ShapeType s) { return static_cast<int>(s) / kShapeCount; }

// The enumerator name, e.g. "STAR_DOTS": also the folder of the skin's pictures.
std::string_view ShapeTypeName(ShapeType s);
std::optional<ShapeType> ShapeTypeFromName(std::string_view name);
