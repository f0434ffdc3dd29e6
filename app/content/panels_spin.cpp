// The spin wheel panel: three regular wheel layouts and the three kept for when no skin, no
// background or neither is left to unlock; each segment carries its prize, a picture and a
// label, and a collider the pointer's trigger area meets as the segment passes.
#include <cmath>
#include <memory>
#include <string>

#include "content/art_paths.h"
#include "content/panels.h"
#include "content/scene_art.h"
#include "content/ui_kit.h"
#include "platform/physics2d.h"
#include "rewards/spin_panel.h"
#include "rewards/watch_video_button.h"

namespace content {

using platform::GameObject;
using namespace ui_kit;

namespace {

// Eight segments are 45 degrees apart. The layout arrays take their length from this value, so
// changing it means rewriting every layout.
constexpr int kSegments = 8;
// The wheel's radius is 350, so the pointer radius of 300 lies just inside the edge of the
// picture.
constexpr float kWheelSize = 700;
constexpr float kSegmentRadius = 200;  // centre of a segment's picture and collider
constexpr float kPointerRadius = 300;  // the pointer's trigger, above the wheel's top
// A segment counts as under the pointer within about 15 degrees of its centre.
constexpr float kSegmentCollider = 36;
// The circles touch when their centres are within 36 + 40 = 76. On a radius of 300 that is an
// angle of about 14.6 degrees either side. Neighbouring segments are about 230 apart, so the
// pointer cannot touch two at once; larger radii could break that.
constexpr float kPointerCollider = 40;

// Each value needs a case in both MakePrize and LookOf. A value missing from one of them would
// yield an empty reward or an empty picture and label.
enum class Prize { SmallGems, LargeGems, Skin, Background, Hint, Undo, AddTube, Skip };

// Returns a fresh reward with exactly one kind flag set, so no two segments share a Currency or
// Booster object. Skin and background prizes carry a gem currency besides their flag.
RewardData MakePrize(Prize p) {
  RewardData r;
  auto gems = [](const char* name) { return std::make_shared<Currency>(name, CurrencyType::gems, 99999, 0); };
  switch (p) {
    // Small and large gems differ here only in the name; type and numbers are the same, so the
    // name is what tells the two apart.
    case Prize::SmallGems: r.isCurrency = true, r.currency = gems("Small Gems"); break;
    case Prize::LargeGems: r.isCurrency = true, r.currency = gems("Large Gems"); break;
    case Prize::Skin: r.isSkin = true, r.currency = gems("Gems"); break;  // gems when nothing is locked
    case Prize::Background: r.isBackground = true, r.currency = gems("Gems"); break;
    // The last Booster argument matches the label LookOf gives: 2 with x2 for hint, 3 with x3 for
    // undo, 1 with x1 for the other two. Change both together or the wheel will show a different
    // count from the one carried by the reward.
    case Prize::Hint: r.isBooster = true, r.booster = std::make_shared<Booster>("Hint", BoostersType::hint, 99, 2); break;
    case Prize::Undo: r.isBooster = true, r.booster = std::make_shared<Booster>("Undo", BoostersType::undo, 99, 3); break;
    case Prize::AddTube:
      r.isBooster = true, r.booster = std::make_shared<Booster>("Add Tube", BoostersType::addTube, 99, 1);
      break;
    case Prize::Skip: r.isBooster = true, r.booster = std::make_shared<Booster>("Skip", BoostersType::skipelevel, 99, 1); break;
  }
  return r;
}

// Only what is drawn on a segment; the prize itself is the RewardData, and nothing but the shared
// Prize value links the two.
struct Look {
  std::string picture;
  std::string label;
  bool onBadge = false;  // a white glyph: drawn on a round badge
};

// The layout number only varies the sample pictures: skins 13, 22 and 31 and backgrounds 3, 7 and
// 11 for layouts 0, 1 and 2. The reward holds no such number, so the thumbnail does not fix which
// item is won.
Look LookOf(Prize p, int layout) {
  switch (p) {
    case Prize::SmallGems: return {std::string(paths::kGem), "+25", false};
    case Prize::LargeGems: return {std::string(paths::kGem), "+50", false};
    case Prize::Skin: return {paths::BallThumbnail(static_cast<ShapeType>(9 + layout * 9 + 4)), "SKIN", true};
    case Prize::Background: return {paths::BackgroundThumbnail(3 + layout * 4), "BG", true};
    case Prize::Hint: return {std::string(paths::kBoosterHint), "x2", true};
    case Prize::Undo: return {std::string(paths::kBoosterUndo), "x3", true};
    case Prize::AddTube: return {std::string(paths::kBoosterAddTube), "x1", true};
    case Prize::Skip: return {std::string(paths::kBoosterSkip), "x1", true};
  }
  return {};
}

using Layout = std::array<Prize, kSegments>;
// Short aliases, so that each layout below reads as one wheel on one line.
constexpr Prize S = Prize::SmallGems, L = Prize::LargeGems, K = Prize::Skin, B = Prize::Background, H = Prize::Hint,
                U = Prize::Undo, T = Prize::AddTube, P = Prize::Skip;
// Index 0 is the top segment and the rest follow clockwise. Each regular wheel has one large and
// two small gem prizes, one skin, one background and three boosters.
constexpr Layout kRegular[3] = {
    {L, K, S, H, B, U, S, T},
    {S, B, L, U, K, H, S, P},
    {K, S, H, L, B, T, U, S},
};
// The reserve wheels must not contain the kind they stand in for: this one has two backgrounds and
// no skin, the next two skins and no background, and the last only gems and boosters.
constexpr Layout kNoSkin = {L, B, S, H, S, U, B, T};
constexpr Layout kNoBackground = {L, K, S, H, S, U, K, T};
constexpr Layout kBothNull = {L, H, S, U, L, T, S, P};

GameObject* BuildWheel(platform::Transform* parent, const std::string& name, const Layout& layout, int variant, SpinPanel& spin) {
  platform::Image* wheel = MakeIcon(parent, name, {0, 80}, {kWheelSize, kWheelSize}, std::string(paths::kSpinWheel));
  for (int i = 0; i < kSegments; ++i) {
    const float deg = static_cast<float>(i) * 360.0f / kSegments;  // clockwise from the top
    const float rad = deg * 3.14159265f / 180.0f;
    auto at = [rad](float r) { return platform::Vec2{r * std::sin(rad), r * std::cos(rad)}; };
    // The segment's node sits on the rim, where the pointer's trigger meets its collider; its
    // picture and label stand on the segment's middle line.
    GameObject* seg = MakeNode(&wheel->transform(), "segment" + std::to_string(i), at(kPointerRadius), {120, 150});
    auto* prize = seg->AddComponent<SpinReward>();
    prize->reward = MakePrize(layout[static_cast<size_t>(i)]);
    auto* area = seg->AddComponent<platform::CircleCollider2D>();
    area->radius = kSegmentCollider;
    area->tapTarget = false;
    const Look look = LookOf(layout[static_cast<size_t>(i)], variant);
    platform::Transform* s = &seg->transform();
    const platform::Vec2 picAt = at(kSegmentRadius + 30) - at(kPointerRadius);
    const platform::Vec2 labelAt = at(kSegmentRadius - 60) - at(kPointerRadius);
    if (look.onBadge) MakeIcon(s, "Badge", picAt, {92, 92}, scene_art::kButtonRound);
    platform::Image* pic =
        MakeIcon(s, "Picture", picAt, look.onBadge ? platform::Vec2{60, 60} : platform::Vec2{84, 84}, look.picture);
    pic->preserveAspect = true;
    // The label on a dark pill: the segments' bright colours would wash white glyphs out.
    MakeImage(s, "LabelBack", labelAt, {128, 54}, colors::kWhite, scene_art::kPanelDark);
    platform::Text* label = MakeText(s, "Label", labelAt, {130, 50}, look.label, 38, colors::kText, true);
    prize->label = label;
    const Prize p = layout[static_cast<size_t>(i)];
    if (p == Prize::SmallGems && spin.smallGemsText == nullptr) spin.smallGemsText = label;
    if (p == Prize::LargeGems && spin.largeGemsText == nullptr) spin.largeGemsText = label;
  }
  wheel->gameObject().SetActive(false);
  return &wheel->gameObject();
}

}  // namespace

SpinPanel* BuildSpinPanel(const SceneCanvases& canvases) {
  GameObject* box = nullptr;
  GameObject* root = MakeModal(canvases.panels, "SpinPanel", {980, 1500}, "SPIN & WIN", &box);
  box->name = "panel";
  auto* spin = root->AddComponent<SpinPanel>();
  spin->panel = box;
  platform::Transform* b = &box->transform();
  spin->spinCountText = MakeText(b, "spinCountText", {0, 540}, {600, 70}, "0 Spins", 48, colors::kOnPanelMuted, true);

  // Glow behind the wheel, the wheels, then the pointer over them.
  MakeIcon(b, "Glow", {0, 80}, {860, 860}, std::string(paths::kSunRays), platform::Color(1, 0.85f, 0.3f, 0.45f));
  for (int i = 0; i < 3; ++i) spin->spinWheels.push_back(BuildWheel(b, "spinWheels" + std::to_string(i), kRegular[i], i, *spin));
  spin->NoSkinSpin = BuildWheel(b, "NoSkinSpin", kNoSkin, 0, *spin);
  spin->noBackgrounSpin = BuildWheel(b, "noBackgrounSpin", kNoBackground, 1, *spin);
  spin->bothNullSpin = BuildWheel(b, "bothNullSpin", kBothNull, 2, *spin);
  spin->wheel = spin->spinWheels.front();

  GameObject* pointer = MakeNode(b, "SpinPointer", {0, 80 + kPointerRadius}, {10, 10});
  GameObject* pivot = MakeNode(&pointer->transform(), "pointerPivot", {0, 40}, {10, 10});
  MakeIcon(&pivot->transform(), "Picture", {0, 0}, {84, 112}, std::string(paths::kSpinPointer));
  auto* pin = pointer->AddComponent<SpinPointer>();
  pin->spinPanel = spin;
  pin->pointerPivot = pivot;
  auto* trigger = pointer->AddComponent<platform::CircleCollider2D>();
  trigger->radius = kPointerCollider;
  trigger->isTrigger = true;
  trigger->tapTarget = false;

  spin->spinTimerText = MakeText(b, "spinTimerText", {0, -340}, {800, 70}, "SPIN & WIN", 50, colors::kOnPanel, true);
  GameObject* spinNow = MakeNode(b, "spinNowBtn", {0, -470}, {460, 140});
  spin->spinNowBtn = spinNow;
  spin->spin = MakeButton(&spinNow->transform(), "spin", {0, 0}, {460, 140}, colors::kGreen, "SPIN", 64,
                          [spin] { spin->StopWheelButtonClicked(); });
  platform::Button* watch = MakeVideoRewardButton(b, {0, -470}, "WATCH: +1 SPIN");
  spin->watchAdBtn = &watch->gameObject();
  watch->gameObject().GetComponent<WatchVideoButton>()->spinPanel = spin;
  spin->close = MakeButton(b, "close", {0, -630}, {340, 100}, colors::kPanelLight, "CLOSE", 42, [spin] { spin->CloseBtn(); });
  return spin;
}

}  // namespace content
