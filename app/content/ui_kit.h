#pragma once
// Small builders for interface elements in canvas coordinates (1080 x 1920, origin at the
// centre, y up), with the game's look.
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace ui_kit {

namespace colors {
inline constexpr platform::Color kPanel{0.13f, 0.16f, 0.27f, 0.97f};
inline constexpr platform::Color kPanelLight{0.22f, 0.27f, 0.43f, 1.0f};
inline constexpr platform::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr platform::Color kAccent{1.0f, 0.74f, 0.16f, 1.0f};
inline constexpr platform::Color kGreen{0.30f, 0.78f, 0.40f, 1.0f};
inline constexpr platform::Color kBlue{0.25f, 0.55f, 0.95f, 1.0f};
inline constexpr platform::Color kRed{0.92f, 0.30f, 0.32f, 1.0f};
inline constexpr platform::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr platform::Color kTextDark{0.12f, 0.12f, 0.18f, 1.0f};
inline constexpr platform::Color kTextMuted{0.75f, 0.79f, 0.90f, 1.0f};
// Texts on the light panel picture.
inline constexpr platform::Color kOnPanel{0.231f, 0.204f, 0.322f, 1.0f};  // #3B3452
inline constexpr platform::Color kOnPanelMuted{0.42f, 0.40f, 0.52f, 1.0f};
inline constexpr platform::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace colors

// WCAG contrast ratio of two opaque colours (1 to 21); 4.5 is the AA level for text.
float ContrastRatio(platform::Color a, platform::Color b);
// The caption colour for a button face: white where it reaches 4.5:1, the dark text otherwise.
platform::Color CaptionOn(platform::Color face);

// A root canvas object.
platform::GameObject* MakeCanvas(const std::string& name, int sortingOrder);
// An empty element (a RectTransform only) at a canvas position relative to its parent.
platform::GameObject* MakeNode(platform::Transform* parent, const std::string& name, platform::Vec2 pos, platform::Vec2 size);
// An image; an empty sprite draws a plain rectangle of the colour.
platform::Image* MakeImage(platform::Transform* parent, const std::string& name, platform::Vec2 pos, platform::Vec2 size,
                           platform::Color color, const std::string& sprite = {});
platform::Text* MakeText(platform::Transform* parent, const std::string& name, platform::Vec2 pos, platform::Vec2 size,
                         const std::string& text, float fontSize, platform::Color color = colors::kText, bool bold = false);
// A button with a background image and an optional caption (child "Text"). The game's button
// colours (kGreen, kBlue, kAccent, kPanelLight) draw the matching button picture; any other
// colour a plain rectangle.
platform::Button* MakeButton(platform::Transform* parent, const std::string& name, platform::Vec2 pos, platform::Vec2 size,
                             platform::Color color, const std::string& caption, float fontSize, std::function<void()> onClick,
                             const std::string& sprite = {});
// A full-screen panel: a dimming layer that catches taps and a framed box of `boxSize`.
// Returns the panel's root (hidden); `box` receives the frame.
// An icon picture that lets taps through.
platform::Image* MakeIcon(platform::Transform* parent, const std::string& name, platform::Vec2 pos, platform::Vec2 size,
                          const std::string& sprite, platform::Color tint = colors::kWhite);
platform::GameObject* MakeModal(platform::Transform* parent, const std::string& name, platform::Vec2 boxSize,
                                const std::string& title, platform::GameObject** box = nullptr);
// An attention animation: while the returned Animator is enabled its object pulses from scale 1
// to `scale` and back, `halfPeriod` seconds each way; switched off it rests at scale 1. Starts off.
platform::Animator* AddPulse(platform::GameObject& target, float scale, float halfPeriod);

}  // namespace ui_kit
