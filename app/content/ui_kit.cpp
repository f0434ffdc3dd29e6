#include "content/ui_kit.h"

#include <algorithm>
#include <cmath>

#include "content/scene_art.h"
#include "platform/tween.h"

namespace ui_kit {

using platform::GameObject;
using platform::Vec2;

namespace {

// Relative luminance as WCAG defines it: each channel is made linear from sRGB, then weighted.
// Alpha is ignored, so a translucent colour is judged as if opaque.
float Luminance(platform::Color c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

}  // namespace

float ContrastRatio(platform::Color a, platform::Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  // Putting the lighter colour on top makes the argument order irrelevant; white against black is
  // 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

platform::Color CaptionOn(platform::Color face) {
  // On kGreen white reaches only about 2.2, so the caption is dark.
  return ContrastRatio(colors::kText, face) >= 4.5f ? colors::kText : colors::kTextDark;
}

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* root = platform::CreateGameObject(name);
  root->AddComponent<platform::Canvas>()->sortingOrder = sortingOrder;
  auto* rect = root->AddComponent<platform::RectTransform>();
  rect->size = {1080, 1920};
  return root;
}

GameObject* MakeNode(platform::Transform* parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject* o = platform::CreateGameObject(name, parent);
  o->transform().localPosition = {pos.x, pos.y, 0};
  o->AddComponent<platform::RectTransform>()->size = size;
  return o;
}

platform::Image* MakeImage(platform::Transform* parent, const std::string& name, Vec2 pos, Vec2 size, platform::Color color,
                           const std::string& sprite) {
  GameObject* o = MakeNode(parent, name, pos, size);
  auto* image = o->AddComponent<platform::Image>();
  image->color = color;
  image->sprite = sprite;
  return image;
}

platform::Text* MakeText(platform::Transform* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                         float fontSize, platform::Color color, bool bold) {
  GameObject* o = MakeNode(parent, name, pos, size);
  auto* t = o->AddComponent<platform::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->bold = bold;
  return t;
}

namespace {

// The button picture of a game colour (and a white tint), or none.
const std::string* ButtonPicture(platform::Color color) {
  // Returns the address of the scene_art string, not a copy, so MakeButton can recognise the grey
  // picture by comparing pointers.
  if (color == colors::kGreen) return &scene_art::kButtonGreen;
  if (color == colors::kBlue) return &scene_art::kButtonBlue;
  if (color == colors::kAccent) return &scene_art::kButtonOrange;
  if (color == colors::kPanelLight) return &scene_art::kButtonGrey;
  return nullptr;
}

}  // namespace

platform::Image* MakeIcon(platform::Transform* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite,
                          platform::Color tint) {
  platform::Image* icon = MakeImage(parent, name, pos, size, tint, sprite);
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  return icon;
}

platform::Button* MakeButton(platform::Transform* parent, const std::string& name, Vec2 pos, Vec2 size, platform::Color color,
                             const std::string& caption, float fontSize, std::function<void()> onClick,
                             const std::string& sprite) {
  const std::string* picture = sprite.empty() ? ButtonPicture(color) : nullptr;
  platform::Image* image = picture != nullptr ? MakeImage(parent, name, pos, size, colors::kWhite, *picture)
                                              : MakeImage(parent, name, pos, size, color, sprite);
  auto* button = image->gameObject().AddComponent<platform::Button>();
  if (onClick) button->onClick.AddListener(std::move(onClick));
  if (!caption.empty()) {
    // The grey picture is drawn light, whatever the dark tint that asks for it.
    constexpr platform::Color kGreyFace{0.69f, 0.71f, 0.76f, 1.0f};
    const platform::Color face = picture == &scene_art::kButtonGrey ? kGreyFace : color;
    MakeText(&image->transform(), "Text", {0, 0}, size, caption, fontSize, CaptionOn(face), true);
  }
  return button;
}

GameObject* MakeModal(platform::Transform* parent, const std::string& name, Vec2 boxSize, const std::string& title,
                      GameObject** box) {
  platform::Image* dim = MakeImage(parent, name, {0, 0}, {1080, 1920}, colors::kDim);
  GameObject* root = &dim->gameObject();
  platform::Image* frame = MakeImage(&root->transform(), "Box", {0, 0}, boxSize, colors::kWhite, scene_art::kPanel);
  if (!title.empty()) {
    MakeText(&frame->transform(), "Title", {0, boxSize.y * 0.5f - 140}, {boxSize.x - 80, 110}, title, 66, colors::kOnPanel, true);
  }
  if (box != nullptr) *box = &frame->gameObject();
  root->SetActive(false);
  return root;
}

platform::Animator* AddPulse(GameObject& target, float scale, float halfPeriod) {
  GameObject* o = &target;
  auto* anim = o->AddComponent<platform::Animator>();
  anim->defaultState = "Pulse";
  anim->OnState("Pulse", [o, scale, halfPeriod] {
    platform::KillTweens(*o);
    o->transform().localScale = {1, 1, 1};
    platform::DOScale(o->transform(), scale, halfPeriod)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetFrameRate(platform::kGentleSteps);
  });
  anim->OnStop([o] {
    platform::KillTweens(*o);
    o->transform().localScale = {1, 1, 1};
  });
  anim->SetEnabled(false);
  return anim;
}

}  // namespace ui_kit
