// Every caption of the screens a player reads most fits its box at a readable size and stands
// out from what is drawn behind it (4.5:1, measured on the drawn pixels), on the smallest screen,
// 360 x 640: the main menu, the settings, the spin wheel, the gift box, the store's booster page
// with its offers, the level-complete card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/ui_kit.h"
#include "economy/app_constant.h"
#include "board/container.h"
#include "board/container_manager.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/sdl/sdl_text.h"
#include "platform/ui.h"
#include "solver/puzzle_solver.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

using platform::GameObject;

// The smallest text a 360-wide screen keeps readable, in pixels of font size.
constexpr int kMinPixelSize = 11;

bool Shown(const GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

platform::Color ToColor(Rgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

Rgb At(const platform::Picture& p, int x, int y) {
  const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
  return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
}

Rgb MedianOfPixels(std::vector<Rgb> px) {
  Rgb m;
  if (px.empty()) return m;
  for (float Rgb::*ch : {&Rgb::r, &Rgb::g, &Rgb::b}) {
    std::nth_element(px.begin(), px.begin() + static_cast<std::ptrdiff_t>(px.size() / 2), px.end(),
                     [ch](const Rgb& a, const Rgb& b) { return a.*ch < b.*ch; });
    m.*ch = px[px.size() / 2].*ch;
  }
  return m;
}

// Inside every mask above it (a scrolled list shows only part of its content).
bool Unclipped(const GameObject& o, const platform::Rect& r) {
  for (const platform::Transform* t = o.transform().parent(); t != nullptr; t = t->parent()) {
    if (t->gameObject().GetComponent<platform::RectMask2D>() == nullptr) continue;
    const platform::Rect m = t->gameObject().GetComponent<platform::RectTransform>()->WorldRect();
    if (r.x < m.x || r.y < m.y || r.xMax() > m.xMax() || r.yMax() > m.yMax()) return false;
  }
  return true;
}

// Under a tween (a pulse, a pop): not at rest.
bool Moving(const GameObject& o) {
  for (const platform::Transform* t = &o.transform(); t != nullptr; t = t->parent()) {
    if (platform::TweenCount(t->gameObject()) > 0) return true;
  }
  return false;
}

// Checks every shown, opaque caption under `root`: rendered as the window renders it, it fits
// its box at a readable size, and its glyphs' pixels against the pixels around them in the box
// reach 4.5:1.
void ExpectCaptionsReadable(Harness& h, const platform::Picture& shot, const GameObject& root) {
  SCOPED_TRACE(root.name);
  platform::sdl::TextCache texts;
  ASSERT_TRUE(texts.available());
  const platform::Vec2 o = h.app().CanvasToWindow({0, 0});
  const float scale = h.app().CanvasToWindow({1, 0}).x - o.x;
  int checked = 0;
  for (platform::Text* text : root.GetComponentsInChildren<platform::Text>()) {
    const GameObject& g = text->gameObject();
    if (!Shown(&g) || text->text.empty() || text->color.a * platform::EffectiveAlpha(g) < 0.95f) continue;
    const auto* rt = g.GetComponent<platform::RectTransform>();
    if (rt == nullptr) continue;
    const platform::Rect r = rt->WorldRect();
    if (!Unclipped(g, r)) continue;
    const platform::Vec2 a = h.app().CanvasToWindow({r.x, r.yMax()});
    const platform::Vec2 b = h.app().CanvasToWindow({r.xMax(), r.y});
    if (a.x < 0 || a.y < 0 || b.x > static_cast<float>(shot.width) || b.y > static_cast<float>(shot.height)) continue;
    const float boxW = b.x - a.x, boxH = b.y - a.y;
    const platform::Vec3 s = g.transform().lossyScale();
    if (Moving(g)) continue;  // pulsing or popping: not at rest
    const int px = static_cast<int>(std::lround(text->fontSize * scale * std::fabs(s.y)));
    const auto align = text->alignment == platform::TextAlignment::Left    ? platform::sdl::TextAlign::Left
                       : text->alignment == platform::TextAlignment::Right ? platform::sdl::TextAlign::Right
                                                                           : platform::sdl::TextAlign::Center;
    const platform::sdl::TextCache::Rendered* rendered =
        texts.Get(text->text, px, text->bold, align, static_cast<int>(boxW), static_cast<int>(boxH));
    if (rendered == nullptr) continue;
    const std::string what = "\"" + text->text + "\" (" + g.Path() + ")";
    const int tw = rendered->sprite.width, th = rendered->sprite.height;
    EXPECT_LE(tw, static_cast<int>(boxW) + 1) << what << " is wider than its box";
    EXPECT_LE(th, static_cast<int>(boxH) + 1) << what << " is taller than its box";
    EXPECT_GE(rendered->pixelSize, kMinPixelSize) << what << " is drawn too small";
    // Where the renderer puts it; its opaque pixels are the glyphs, its clear ones what is behind.
    int x0 = static_cast<int>(std::lround(a.x + (boxW - static_cast<float>(tw)) * 0.5f));
    if (align == platform::sdl::TextAlign::Left) x0 = static_cast<int>(std::lround(a.x));
    if (align == platform::sdl::TextAlign::Right) x0 = static_cast<int>(std::lround(a.x + boxW - static_cast<float>(tw)));
    const int y0 = static_cast<int>(std::lround(a.y + (boxH - static_cast<float>(th)) * 0.5f));
    std::vector<Rgb> ink, back;
    for (int y = 0; y < th; ++y) {
      for (int x = 0; x < tw; ++x) {
        const int sx = x0 + x, sy = y0 + y;
        if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) continue;
        const uint32_t alpha = rendered->sprite.row(y)[x] >> 24;
        if (alpha >= 240) ink.push_back(At(shot, sx, sy));
        if (alpha == 0) back.push_back(At(shot, sx, sy));
      }
    }
    if (ink.size() < 8 || back.size() < 8) continue;
    const Rgb fg = MedianOfPixels(ink), bg = MedianOfPixels(back);
    EXPECT_GE(ui_kit::ContrastRatio(ToColor(fg), ToColor(bg)), 4.5f)
        << what << ": glyphs " << fg.r << "," << fg.g << "," << fg.b << " on " << bg.r << "," << bg.g << "," << bg.b;
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no caption checked";
}

bool ReachHome(Harness& h) {
  return h.RunUntil(
      [] {
        return UiManager::instance != nullptr && Shown(UiManager::instance->mainMenu()->menuPanelScroll) &&
               platform::FindObject("Tutorial") == nullptr;
      },
      10.0);
}

// A returning player on the smallest screen, the gift box at `giftProgress`.
HarnessOptions SmallScreen(int giftProgress, int width = 360, int height = 640) {
  HarnessOptions options;
  options.width = width;
  options.height = height;
  options.returningPlayer = true;
  options.intPrefs = {{AppConstant::RewardBoxProgress, giftProgress}};
  return options;
}

// The menu, settings, gift box, store and spin wheel on one screen size; `shots` keeps their
// pictures.
void CheckMenuScreens(int width, int height, bool shots) {
  Harness h(SmallScreen(100, width, height));
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(ReachHome(h)) << "no main menu";
  h.RunFor(1.0);
  // The home page and the bottom bar, the settings.
  platform::Picture shot = h.Screenshot();
  if (shots) h.Keep(shot, "main_menu_360");
  ExpectCaptionsReadable(h, shot, Named("HomePage"));
  ExpectCaptionsReadable(h, shot, Named("MainMenuBottomPanel"));
  ASSERT_TRUE(h.Click(Named("SettingsTab")));
  h.RunFor(1.0);
  ExpectCaptionsReadable(h, h.Screenshot(), Named("SettingsPanel"));
  ASSERT_TRUE(h.PressKey(platform::KeyCode::Escape, "Escape"));  // closes the top panel
  h.RunFor(0.6);

  // The full gift box.
  ASSERT_TRUE(h.Click(Named("GiftBoxBtn")));
  h.RunFor(1.0);
  shot = h.Screenshot();
  ExpectCaptionsReadable(h, shot, Named("GiftBoxPanel"));
  ASSERT_TRUE(h.Click(Named("GiftBoxPanel/Box/closeBtn")));
  h.RunFor(0.6);

  // The store's gem packs, then the offers above them.
  ASSERT_TRUE(h.Click(Named("StoreTab")));
  h.RunFor(0.8);
  ASSERT_TRUE(h.Click(Named("PowerUpStoreBtn")));
  h.RunFor(1.2);
  shot = h.Screenshot();
  if (shots) h.Keep(shot, "store_prices_360");
  ExpectCaptionsReadable(h, shot, Named("powerUpStore"));
  UiManager::instance->mainMenu()->shopScroller->SetVerticalNormalizedPosition(1.0f);
  h.RunFor(0.5);
  shot = h.Screenshot();
  if (shots) h.Keep(shot, "store_offers_360");
  ExpectCaptionsReadable(h, shot, Named("powerUpStore"));

  ASSERT_TRUE(h.Click(Named("SpinTab")));
  h.RunFor(1.0);
  ExpectCaptionsReadable(h, h.Screenshot(), Named("SpinPanel"));
}

TEST(Captions, MenuSettingsSpinGiftBoxAndStoreAt360x640) { CheckMenuScreens(360, 640, true); }
// A larger phone: the same captions, scaled up, still fit and stand out.
TEST(Captions, MenuSettingsSpinGiftBoxAndStoreAt1080x1920) { CheckMenuScreens(1080, 1920, false); }

// The game screen's booster shop, then the level-complete card with the gift box filled by this
// win: OPEN GIFT alone, readable.
TEST(Captions, TheFullGiftBoxCardAt360x640) {
  Harness h(SmallScreen(90));
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  ASSERT_TRUE(ReachHome(h)) << "no main menu";
  ASSERT_TRUE(h.Click(Named("PlayBtn")));
  ASSERT_TRUE(h.RunUntil(BallsAtRest, 5.0));
  // On the way: the game screen's booster shop.
  GameManager::GM->GotoShopPowerUpPanel();
  h.RunFor(0.6);
  const platform::Picture shop = h.Screenshot();
  h.Keep(shop, "booster_shop_360");
  ExpectCaptionsReadable(h, shop, Named("GameplayPowerupPanel"));
  GameManager::GM->CloseShopPanel();
  h.RunFor(0.3);
  const GameManager* gm = GameManager::GM;
  for (int moves = 0; moves < 40 && !gm->isLevelCompleted; ++moves) {
    ASSERT_TRUE(h.RunUntil([gm] { return gm->puzzleSolver->answers.has_value() && !gm->puzzleSolver->solveAgain; }, 5.0));
    const MoveItemPS move = (*gm->puzzleSolver->answers)[static_cast<size_t>(gm->puzzleSolver->movesPlayedFromSolver)];
    ASSERT_TRUE(h.Click(ContainerManager::CM->GetContainer(move.origin.id)->gameObject()));
    h.RunFor(0.2);
    ASSERT_TRUE(h.Click(ContainerManager::CM->GetContainer(move.destination.id)->gameObject()));
    ASSERT_TRUE(h.RunUntil([gm] { return BallsAtRest() || gm->isLevelCompleted; }, 5.0));
  }
  ASSERT_TRUE(gm->isLevelCompleted);
  ASSERT_TRUE(h.RunUntil([] { return Shown(platform::FindObject("ClaimGiftBoxBtn")); }, 6.0)) << "no OPEN GIFT";
  h.RunFor(1.2);  // the reward box's bar fills
  const platform::Picture card = h.Screenshot();
  h.Keep(card, "level_complete_gift_full");
  EXPECT_FALSE(Shown(platform::FindObject("CollectBtn"))) << "the full box is opened first";
  ExpectCaptionsReadable(h, card, Named("LevelCompletePanel"));
}

}  // namespace
}  // namespace ui_test
