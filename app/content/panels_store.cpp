// The store page of the main menu (skin, background and booster pages) and the booster purchase
// prompt of the game screen.
#include <string>
#include <vector>

#include "content/art_paths.h"
#include "content/booster_content.h"
#include "content/panels_purchases.h"
#include "purchases/in_app_manager.h"
#include "purchases/my_iap_manager.h"
#include "content/panels.h"
#include "content/scene_art.h"
#include "content/scene_components.h"
#include "content/screen_shape.h"
#include "platform/device.h"
#include "content/ui_kit.h"
#include "economy/player_info.h"
#include "levels/buy_powerup_gameplay_panel.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "rewards/game_store_panel.h"
#include "rewards/reward_button.h"
#include "rewards/shop_panel.h"
#include "rewards/watch_video_button.h"

namespace content {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using namespace ui_kit;

namespace {

namespace paths = content::paths;

// Serves as the grid's width, the step between neighbouring pages and the scroller's page width.
// The three have to stay equal, or a page change would stop between two pages.
constexpr float kPageWidth = 1000;
constexpr Vec2 kGridCentre{0, 70};
// Centred at y 70, the grid covers y -370 to 510. That leaves room for the tabs above (from y 540)
// and for the dots and the unlock button below.
constexpr Vec2 kGridSize{kPageWidth, 880};

// The parts of a tile: its frame (the button), the picture, the lock, the reveal cover.
template <class Selection>
Selection* MakeTile(platform::Transform* page, const std::string& name, Vec2 pos, Vec2 size, Vec2 pictureSize,
                    std::function<void()> onClick) {
  // Selection must have the fields picture, lockOverlay and cover. The picture starts without a
  // sprite and the tile without a type: the caller fills in both right after this returns.
  platform::Button* b = MakeButton(page, name, pos, size, colors::kWhite, "", 0, std::move(onClick), std::string(paths::kTile));
  auto* tile = b->gameObject().AddComponent<Selection>();
  tile->picture = &MakeIcon(&b->transform(), "Picture", {0, 8}, pictureSize, "")->gameObject();
  tile->lockOverlay = MakeIcon(&b->transform(), "Lock", {0, 8}, {110, 110}, std::string(paths::kLock), colors::kTextMuted);
  tile->lockOverlay->preserveAspect = true;
  platform::Image* cover = MakeIcon(&b->transform(), "Cover", {0, 0}, size, std::string(paths::kTileCover));
  // The cover has the tile's full size and is made last, after the picture and the lock, so it
  // starts hidden to leave them in view.
  cover->gameObject().SetActive(false);
  tile->cover = &cover->gameObject();
  return tile;
}

// A marker of the active tile: a green band across the tile's foot.
GameObject* MakeActiveMarker(platform::Transform* parent, const std::string& name, Vec2 tileSize) {
  // The offsets count from a tile's centre. For a tile 270 high the band's centre is at -135 + 34
  // = -101, and with its height of 56 it ends 6 units above the tile's lower edge. The marker
  // starts hidden.
  platform::Image* band = MakeIcon(parent, name, {0, -tileSize.y * 0.5f + 34}, {tileSize.x - 36, 56}, "", colors::kGreen);
  MakeIcon(&band->transform(), "Tick", {-tileSize.x * 0.5f + 60, 0}, {44, 44}, std::string(paths::kTick));
  MakeText(&band->transform(), "Text", {18, 0}, {tileSize.x - 100, 50}, "IN USE", 32, colors::kText, true);
  band->gameObject().SetActive(false);
  return &band->gameObject();
}

// What MakeGrid hands back, for the page builders to copy into the store's fields. The pages are
// in page order, so pages[0] is the node named "1".
struct Grid {
  platform::PageScroller* scroller = nullptr;
  std::vector<GameObject*> pages;
};

// A strip of pages named "1".."n" under a clipping view, with dots under it that follow the
// page shown; `place` makes the tiles of one page.
Grid MakeGrid(platform::Transform* parent, const std::string& viewName, const std::string& itemsName, int pageCount,
              const std::function<void(platform::Transform* page, int pageIndex)>& place) {
  // Builds the view, then the strip and its pages, then the dots. It calls `place` before it
  // returns, so that callback may use the caller's locals. The page count must be at least 1,
  // because the pivot below divides by it.
  Grid grid;
  GameObject* view = MakeNode(parent, viewName, kGridCentre, kGridSize);
  view->AddComponent<platform::RectMask2D>();
  // A fully transparent image over the whole view, made before the strip so that it lies beneath
  // the tiles and also covers the gaps between them.
  MakeImage(&view->transform(), "DragArea", {0, 0}, kGridSize, Color(0, 0, 0, 0));
  GameObject* items = MakeNode(&view->transform(), itemsName, {0, 0}, {kPageWidth * static_cast<float>(pageCount), kGridSize.y});
  // Puts the pivot in the middle of the first page. With 4 pages it is 0.125 of 4000, or 500, half
  // a page from the left end. A strip at x 0 therefore shows its first page, in line with the page
  // offsets 0, 1000, 2000 set below.
  items->GetComponent<platform::RectTransform>()->pivot = {0.5f / static_cast<float>(pageCount), 0.5f};
  grid.scroller = view->AddComponent<platform::PageScroller>();
  grid.scroller->content = &items->transform();
  grid.scroller->pageWidth = kPageWidth;
  grid.scroller->pageCount = pageCount;
  for (int i = 0; i < pageCount; ++i) {
    // Node names count from 1, while `place` gets an index that counts from 0.
    GameObject* page = MakeNode(&items->transform(), std::to_string(i + 1), {kPageWidth * static_cast<float>(i), 0}, kGridSize);
    place(&page->transform(), i);
    grid.pages.push_back(page);
  }
  GameObject* dots = MakeNode(parent, viewName + "Dots", {0, kGridCentre.y - kGridSize.y * 0.5f - 30}, {400, 30});
  std::vector<platform::Image*> dotImages;
  for (int i = 0; i < pageCount; ++i) {
    // Centres the row of dots whatever the page count: 4 pages give x -66, -22, 22 and 66.
    const float x = (static_cast<float>(i) - static_cast<float>(pageCount - 1) * 0.5f) * 44.0f;
    dotImages.push_back(MakeIcon(&dots->transform(), "Dot" + std::to_string(i + 1), {x, 0}, {22, 22}, std::string(paths::kGlow)));
  }
  // The list of dots is captured by value because the scroller keeps this callback after MakeGrid
  // has returned and its local vector is gone.
  const auto showPage = [dotImages](int page) {
    for (size_t i = 0; i < dotImages.size(); ++i) {
      // Recolours the whole row on each call, so the dot of the page just left needs no separate
      // reset.
      dotImages[i]->color = static_cast<int>(i) == page ? colors::kAccent : Color(1, 1, 1, 0.35f);
    }
  };
  // Called once by hand to light the first dot, as no page change has happened yet.
  showPage(0);
  grid.scroller->onPageChanged = showPage;
  return grid;
}

// A button of a random unlock: a caption and a gem price.
platform::Button* MakeUnlockButton(platform::Transform* parent, const std::string& name, float y, const std::string& caption,
                                   const std::string& price, std::function<void()> onClick, GameObject** priceLabel) {
  // The button's own caption stays empty because the texts are added as children: the caption left
  // of the middle, and the gem with the price on the right.
  platform::Button* b = MakeButton(parent, name, {0, y}, {640, 140}, colors::kGreen, "", 0, std::move(onClick));
  MakeText(&b->transform(), "Caption", {-90, 0}, {420, 120}, caption, 46, CaptionOn(colors::kGreen), true);
  // The gem and the number share one node, so a caller that takes it through priceLabel can show
  // or hide the whole price at once. Callers with no use for it pass null.
  GameObject* label = MakeNode(&b->transform(), "Price", {200, 0}, {220, 120});
  MakeIcon(&label->transform(), "Gem", {-60, 0}, {64, 64}, scene_art::kGem);
  MakeText(&label->transform(), "Text", {40, 0}, {150, 110}, price, 48, CaptionOn(colors::kGreen), true);
  if (priceLabel != nullptr) *priceLabel = label;
  return b;
}

// A watch-a-video button that pays gems.
WatchVideoButton* MakeVideoButton(platform::Transform* parent, const std::string& name, float y) {
  // No click handler is given here; the WatchVideoButton component is added to the same object as
  // the button.
  platform::Button* b = MakeButton(parent, name, {0, y}, {460, 110}, colors::kBlue, "", 0, {});
  MakeIcon(&b->transform(), "Video", {-150, 0}, {64, 64}, std::string(paths::kVideo));
  MakeIcon(&b->transform(), "Gem", {-40, 0}, {56, 56}, scene_art::kGem);
  // The amount is fixed text and is not read from the component, so a change of the reward has to
  // be made here too.
  MakeText(&b->transform(), "Text", {90, 0}, {200, 100}, "+50", 44, colors::kText, true);
  return b->gameObject().AddComponent<WatchVideoButton>();
}

GameObject* MakeSubPage(platform::Transform* parent, const std::string& name) {
  // Same size and centre as the store's root, so positions on a sub-page can be compared directly
  // with those of the tabs and the other things under the root.
  GameObject* page = MakeNode(parent, name, {0, 0}, {1080, 1920});
  page->AddComponent<platform::CanvasGroup>();
  return page;
}

void BuildSkinPage(GameStorePanel& store, platform::Transform* page) {
  GameStorePanel* s = &store;
  constexpr Vec2 kTile{290, 270};
  constexpr int kPerPage = 9;
  const int pages = (kShapeTypeCount + kPerPage - 1) / kPerPage;
  const Grid grid = MakeGrid(page, "ballScroller", "ballItems", pages, [s, kTile](platform::Transform* p, int pageIndex) {
    for (int i = 0; i < kPerPage; ++i) {
      const int k = pageIndex * kPerPage + i;
      if (k >= kShapeTypeCount) break;
      const Vec2 pos{(static_cast<float>(i % 3) - 1) * 320.0f, (1 - static_cast<float>(i / 3)) * 290.0f};
      const auto type = static_cast<ShapeType>(k);
      auto* tile =
          MakeTile<StoreBallSelection>(p, std::string(ShapeTypeName(type)), pos, kTile, {190, 190}, [s] { s->SetActiveItem(); });
      tile->ballType = type;
      tile->picture->GetComponent<platform::Image>()->sprite = paths::BallThumbnail(type);
    }
  });
  store.ballScroller = grid.scroller;
  store.ballItems = grid.pages;
  store.activeBallStatus = MakeActiveMarker(page, "activeBallStatus", kTile);
  store.ballRandomBtn = MakeUnlockButton(
      page, "ballRandomBtn", -500, "UNLOCK RANDOM", std::to_string(store_rules::PriceOf(store.openRandomBallGemsPrice)),
      [s] { s->OpenRandomItemSkin(); }, nullptr);
  store.ballWatchAdBtn = &MakeVideoButton(page, "ballWatchAdBtn", -650)->gameObject();
}

void BuildBackgroundPage(GameStorePanel& store, platform::Transform* page) {
  GameStorePanel* s = &store;
  constexpr Vec2 kTile{280, 420};
  constexpr int kPerPage = 6;
  const int pages = (kBackgroundTypeCount + kPerPage - 1) / kPerPage;
  const Grid grid =
      MakeGrid(page, "backgroundScroller", "backgroundItems", pages, [s, kTile](platform::Transform* p, int pageIndex) {
        for (int i = 0; i < kPerPage; ++i) {
          const int k = pageIndex * kPerPage + i;
          if (k >= kBackgroundTypeCount) break;
          const Vec2 pos{(static_cast<float>(i % 3) - 1) * 320.0f, (0.5f - static_cast<float>(i / 3)) * 440.0f};
          const auto type = static_cast<BackgroundType>(k);
          auto* tile = MakeTile<StoreBackgroundSelection>(p, std::string(BackgroundTypeName(type)), pos, kTile, {210, 373},
                                                          [s] { s->SetActiveBackground(); });
          tile->bgType = type;
          tile->picture->GetComponent<platform::Image>()->sprite = paths::BackgroundThumbnail(k);
        }
      });
  store.backgroundScroller = grid.scroller;
  store.backgroundItems = grid.pages;
  store.activeBackgroundStatus = MakeActiveMarker(page, "activeBackgroundStatus", kTile);
  store.backgroundRandomBtn = MakeUnlockButton(
      page, "backgroundRandomBtn", -500, "UNLOCK RANDOM", "", [s] { s->OpenRandomBackgroundSkin(); }, &store.randomUnlockSkins);
  store.randomUnlockSkins->name = "randomUnlockSkins";
  store.backgroundWatchAdBtn = MakeVideoButton(page, "backgroundWatchAdBtn", -650);
}

// One tile of the booster page: a picture, a name and a count label, and its buttons.
GameObject* MakeShopTile(platform::Transform* parent, const std::string& name, Vec2 pos, const std::string& icon,
                         const std::string& caption, const std::string& countName, platform::Text** countLabel = nullptr,
                         Color iconTint = colors::kWhite) {
  // Sized for the smallest screen (360 wide): every caption at least 11 pixels, the name on two
  // lines when it needs them.
  platform::Image* tile = MakeImage(parent, name, pos, {300, 330}, colors::kWhite, std::string(paths::kTile));
  MakeIcon(&tile->transform(), "Icon", {0, 108}, {90, 90}, icon, iconTint);
  MakeText(&tile->transform(), "Name", {0, 18}, {280, 92}, caption, 37, colors::kOnPanel, true);
  platform::Text* count = MakeText(&tile->transform(), countName, {0, -50}, {280, 44}, "", 37, colors::kOnPanelMuted, true);
  if (countLabel != nullptr) *countLabel = count;
  return &tile->gameObject();
}

// The booster page's list, laid out top down: y() turns a distance from the list's top into the
// list's own coordinates. The gem packs sit where the store opens (scroll value 0.4, the players
// sent to the gem packs), so the offers above them take the rest of that height.
constexpr float kShopViewHeight = 1160;
constexpr float kShopTileHeight = 330;
constexpr float kShopRow = 340;  // tile rows, top to top
constexpr float kOffersTitleTop = 40;
constexpr float kOfferTileTop = 140;
constexpr float kOfferTileHeight = 480;
constexpr float kGemsTitleTop = 760;
constexpr float kGemRowsTop = kGemsTitleTop + 100;
// The tops build on one another: gem rows at 860, this title at 860 + 680 + 40 = 1580, booster
// rows at 1680. Moving the gem title moves what follows it.
constexpr float kBoostersTitleTop = kGemRowsTop + 2 * kShopRow + 40;
constexpr float kBoosterRowsTop = kBoostersTitleTop + 100;
// Comes to 1680 + 680 + 30 = 2390, where the last 30 is a margin under the bottom row.
constexpr float kShopListHeight = kBoosterRowsTop + 2 * kShopRow + 30;
// The scroll value counts from the bottom, so at 0.4 the part hidden above is 0.6 of the travel:
// 0.6 * (2390 - 1160) = 738. The title at 760 just clears the required 758.
static_assert(kGemsTitleTop >= 0.6f * (kShopListHeight - kShopViewHeight) + 20, "the gem packs' title shows at 0.4");
// The same position shows the list down to 738 + 1160 = 1898. The gem rows end at 860 + 680 =
// 1540, well before the limit of 1878.
static_assert(kGemRowsTop + 2 * kShopRow <= 0.6f * (kShopListHeight - kShopViewHeight) + kShopViewHeight - 20,
              "the gem packs show whole at 0.4");

// Returns the centre of an item, with y growing upwards from the list's middle. The gem title, 760
// from the top and 80 high, gets 1195 - 760 - 40 = 395.
float ShopY(float fromTop, float height) { return kShopListHeight * 0.5f - fromTop - height * 0.5f; }
// Columns 0, 1 and 2 give x -320, 0 and 320.
float ThreeAcross(int column) { return (static_cast<float>(column) - 1) * 320.0f; }
// Columns 0 and 1 give x -160 and 160, so a pair is centred with the same spacing as a row of
// three.
float TwoAcross(int column) { return (static_cast<float>(column) - 0.5f) * 320.0f; }

void BuildPowerUpPage(GameStorePanel& store, platform::Transform* page, MainMenuPages& menu) {
  // A vertically scrolling list: offers, gem packs, boosters (a video tile, a purchase tile and
  // the four kinds, three across), top down.
  GameObject* view = MakeNode(page, "ShopView", {0, -60}, {1000, kShopViewHeight});
  view->AddComponent<platform::RectMask2D>();
  MakeImage(&view->transform(), "Back", {0, 0}, {1000, kShopViewHeight}, Color(0, 0, 0, 0.2f));
  GameObject* content =
      MakeNode(&view->transform(), "Content", {0, (kShopViewHeight - kShopListHeight) * 0.5f}, {1000, kShopListHeight});
  auto* scroll = view->AddComponent<platform::ScrollRect>();
  scroll->content = content->GetComponent<platform::RectTransform>();
  menu.shopScroller = scroll;
  platform::Transform* c = &content->transform();

  MakeText(c, "BoostersTitle", {0, ShopY(kBoostersTitleTop, 80)}, {900, 80}, "BOOSTERS", 52, colors::kAccent, true);
  const float boosterRow1 = ShopY(kBoosterRowsTop, kShopTileHeight);
  const float boosterRow2 = ShopY(kBoosterRowsTop + kShopRow, kShopTileHeight);
  platform::Text* freeBooster = nullptr;
  GameObject* watch = MakeShopTile(c, "powerUpWatchBtn", {ThreeAcross(0), boosterRow1}, std::string(paths::kVideo),
                                   "FREE BOOSTER", "Count", &freeBooster, colors::kBlue);
  watch->AddComponent<platform::Button>();
  // A rewarded video for one hint booster, as its count line says.
  freeBooster->text = "+1 HINT";
  watch->AddComponent<WatchVideoButton>();
  watch->AddComponent<RewardButton>()->myRewardType = RewardType::hint;
  store.powerUpWatchBtn = watch;
  AddPulse(*watch, 1.05f, 0.6f);
  GameObject* shop = MakeShopTile(c, "powerUpShopBtn", {ThreeAcross(0), boosterRow2}, std::string(paths::kShop), "BOOSTER PACKS",
                                  "Count", nullptr, colors::kBlue);
  shop->AddComponent<platform::Button>();
  store.powerUpShopBtn = shop;
  AddPulse(*shop, 1.05f, 0.6f);
  const struct {
    const char* name;
    std::string_view icon;
    const char* caption;
    const char* count;
  } boosters[] = {{"hint", paths::kBoosterHint, "HINT", "hintCount"},
                  {"undo", paths::kBoosterUndo, "UNDO", "undoCount"},
                  {"skip", paths::kBoosterSkip, "SKIP", "skipCount"},
                  {"addTube", paths::kBoosterAddTube, "ADD TUBE", "addTubeCount"}};
  auto* shopPanel = page->gameObject().AddComponent<ShopPanel>();
  InAppManager** boosterHolders[] = {&shopPanel->hint, &shopPanel->undo, &shopPanel->skip, &shopPanel->addTube};
  platform::Text** boosterLabels[] = {&shopPanel->hintCount, &shopPanel->undoCount, &shopPanel->skipCount,
                                      &shopPanel->addTubeCount};
  const char* boosterProducts[] = {"boosters_hint", "boosters_undo", "boosters_skip", "boosters_addtube"};
  for (int i = 0; i < 4; ++i) {
    const Vec2 pos{ThreeAcross(1 + i % 2), i < 2 ? boosterRow1 : boosterRow2};
    GameObject* tile = MakeShopTile(c, boosters[i].name, pos, std::string(boosters[i].icon), boosters[i].caption,
                                    boosters[i].count, boosterLabels[i]);
    InAppManager* holder = AddPurchase(*tile, &tile->transform(), boosterProducts[i], {0, -118}, {270, 92});
    (i == 0 ? holder->isHint : i == 1 ? holder->isUndo : i == 2 ? holder->isSkipLevel : holder->isExtraTube) = true;
    *boosterHolders[i] = holder;
  }

  MakeText(c, "GemPacksTitle", {0, ShopY(kGemsTitleTop, 80)}, {900, 80}, "GEM PACKS", 52, colors::kAccent, true);
  const char* packs[] = {"FIST OF GEMS", "POT OF GEMS", "SACK OF GEMS", "CHEST OF GEMS"};
  InAppManager** gemHolders[] = {&shopPanel->gems1, &shopPanel->gems2, &shopPanel->gems3, &shopPanel->gems4};
  platform::Text** gemLabels[] = {&shopPanel->gemsCount1, &shopPanel->gemsCount2, &shopPanel->gemsCount3, &shopPanel->gemsCount4};
  const char* gemProducts[] = {"gems_fist", "gems_pot", "gems_sack", "gems_chest"};
  for (int i = 0; i < 4; ++i) {
    const Vec2 pos{TwoAcross(i % 2), ShopY(kGemRowsTop + kShopRow * static_cast<float>(i / 2), kShopTileHeight)};
    GameObject* tile = MakeShopTile(c, "gems" + std::to_string(i + 1), pos, std::string(paths::kGem), packs[i],
                                    "gemsCount" + std::to_string(i + 1), gemLabels[i]);
    InAppManager* holder = AddPurchase(*tile, &tile->transform(), gemProducts[i], {0, -118}, {270, 92});
    holder->isGem = true;
    *gemHolders[i] = holder;
  }

  MakeText(c, "OffersTitle", {0, ShopY(kOffersTitleTop, 80)}, {900, 80}, "OFFERS", 52, colors::kAccent, true);
  const char* offers[] = {"specialOffer", "jumboOffer", "megaOffer"};
  const char* offerCaptions[] = {"SPECIAL", "JUMBO", "MEGA"};
  platform::Text* real[3] = {};
  platform::Text* doubled[3] = {};
  const char* offerProducts[] = {"offer_special", "offer_jumbo", "offer_mega"};
  InAppManager** offerHolders[] = {&shopPanel->specialOffer, &shopPanel->jumboOffer, &shopPanel->megaOffer};
  platform::Text** offerLabels[3][5] = {
      {&shopPanel->specialGems, &shopPanel->specialHint, &shopPanel->specialUndo, &shopPanel->specialSkip,
       &shopPanel->specialAddTube},
      {&shopPanel->jumboGems, &shopPanel->jumboHint, &shopPanel->jumboUndo, &shopPanel->jumboSkip, &shopPanel->jumboAddTube},
      {&shopPanel->megaGems, &shopPanel->megaHint, &shopPanel->megaUndo, &shopPanel->megaSkip, &shopPanel->megaAddTube}};
  const char* contentNames[] = {"Gems", "Hint", "Undo", "Skip", "AddTube"};
  const std::string_view contentIcons[] = {paths::kGem, paths::kBoosterHint, paths::kBoosterUndo, paths::kBoosterSkip,
                                           paths::kBoosterAddTube};
  // Each offer its own picture: a gift, a chest, a heap of gems.
  const std::string_view offerIcons[] = {paths::kGiftClosed, paths::kChestClosed, paths::kGemPile};
  for (int i = 0; i < 3; ++i) {
    platform::Image* tile = MakeImage(c, offers[i], {ThreeAcross(i), ShopY(kOfferTileTop, kOfferTileHeight)},
                                      {300, kOfferTileHeight}, colors::kWhite, std::string(paths::kTile));
    // The offer's own picture before its name.
    MakeIcon(&tile->transform(), "Icon", {-105, 195}, {64, 64}, std::string(offerIcons[i]));
    MakeText(&tile->transform(), "Name", {35, 195}, {210, 56}, offerCaptions[i], 40, colors::kOnPanel, true);
    // What the offer holds: the gems on a line of their own, the four boosters two by two, each
    // amount beside its picture (readable on a 360-wide screen).
    const std::string prefix = std::string(offers[i]).substr(0, std::string(offers[i]).size() - 5);
    for (int k = 0; k < 5; ++k) {
      // The picture's centre; the amount starts just right of it.
      const platform::Vec2 cell =
          k == 0 ? platform::Vec2{-60, 130} : platform::Vec2{k % 2 == 1 ? -110.0f : 30.0f, k < 3 ? 55.0f : -10.0f};
      MakeIcon(&tile->transform(), std::string(contentNames[k]) + "Icon", cell, {52, 52}, std::string(contentIcons[k]));
      const float width = k == 0 ? 150.0f : 80.0f;
      platform::Text* amount = MakeText(&tile->transform(), prefix + contentNames[k], {cell.x + 34 + width * 0.5f, cell.y},
                                        {width, 52}, "", 40, colors::kOnPanel, true);
      amount->alignment = platform::TextAlignment::Left;
      *offerLabels[i][k] = amount;
    }
    // The former price, struck through.
    doubled[i] = MakeText(&tile->transform(), std::string(offers[i]) + "DummyTextValue", {0, -85}, {280, 50}, "", 38,
                          colors::kOnPanelMuted);
    platform::Image* strike = MakeImage(&doubled[i]->transform(), "Strike", {0, 0}, {0, 4}, colors::kOnPanelMuted);
    strike->raycastTarget = false;
    platform::Text* former = doubled[i];
    strike->gameObject().AddComponent<FrameHook>()->onUpdate = [former, strike] {
      // About the width of the price as drawn (DejaVu's figures are 0.64 em wide).
      const float width = former->text.empty() ? 0 : 0.62f * former->fontSize * static_cast<float>(former->text.size()) + 12;
      auto* rt = strike->gameObject().GetComponent<platform::RectTransform>();
      if (rt->size.x != width) rt->size.x = width;
    };
    IAPButtonDemo* button = nullptr;
    InAppManager* holder = AddPurchase(tile->gameObject(), &tile->transform(), offerProducts[i], {0, -170}, {250, 92}, &button);
    holder->isSpecialOffersPanel = true;
    *offerHolders[i] = holder;
    real[i] = button->priceText;
    real[i]->gameObject().name = std::string(offers[i]) + "OrignalTextValue";
  }
  // The holders hold their tuned contents from the start: a purchase delivered before the store
  // is first shown (deferred, or delivered again at start) grants them too.
  shopPanel->SetConfigValues();
  shopPanel->specialOfferOrignalTextValue = real[0];
  shopPanel->jumboOfferOrignalTextValue = real[1];
  shopPanel->megaOfferOrignalTextValue = real[2];
  shopPanel->specialOfferDummyTextValue = doubled[0];
  shopPanel->jumboOfferDummyTextValue = doubled[1];
  shopPanel->megaOfferDummyTextValue = doubled[2];
  // Every button of the list (the purchases, the free booster, the booster packs) clicks as a
  // store button.
  GameStorePanel* s = &store;
  for (platform::Button* b : content->GetComponentsInChildren<platform::Button>(true)) {
    b->onClick.AddListener([s] { s->ShopUIBtnClickSound(); });
  }
}

// The three tabs with the marker of the chosen one.
void BuildTabs(GameStorePanel& store, platform::Transform* page, UiManager* u) {
  GameStorePanel* s = &store;
  GameObject* tabs = MakeNode(page, "StoreTabs", {0, 600}, {1000, 120});
  MakeImage(&tabs->transform(), "Back", {0, 0}, {1000, 120}, colors::kWhite, scene_art::kPanelDark)->raycastTarget = false;
  platform::Button* balls = MakeButton(&tabs->transform(), "BallStoreBtn", {-330, 0}, {320, 110}, Color(0, 0, 0, 0), "BALLS", 40,
                                       [s] { s->OpenBallStore(); });
  MakeButton(&tabs->transform(), "BackgroundStoreBtn", {0, 0}, {320, 110}, Color(0, 0, 0, 0), "BACKGROUNDS", 36,
             [s] { s->OpenBackgroundStore(); });
  platform::Button* boosters =
      MakeButton(&tabs->transform(), "PowerUpStoreBtn", {330, 0}, {320, 110}, Color(0, 0, 0, 0), "BOOSTERS", 40, {});
  GameObject* boostersTab = &boosters->gameObject();
  boosters->onClick.AddListener([u, s, boostersTab] {
    u->OpenPowerUpPanel(UiManager::kStorePagePos);
    s->OpenPowerUpStore(boostersTab);
  });
  store.powerUpTab = boostersTab;
  platform::Image* marker = MakeIcon(&balls->transform(), "activePanelStatus", {0, -50}, {260, 10}, "", colors::kAccent);
  store.activePanelStatus = &marker->gameObject();
}

}  // namespace

void BuildStorePanels(const SceneCanvases& canvases, SceneContext& scene) {
  UiManager* u = scene.ui;
  MainMenuPages& menu = *scene.mainMenu;
  platform::Transform* page = canvases.storePage;
  MakeText(page, "Title", {-250, 840}, {500, 120}, "STORE", 84, colors::kText, true);

  GameObject* storeRoot = MakeNode(page, "GameStorePanel", {0, 0}, {1080, 1920});
  auto* store = storeRoot->AddComponent<GameStorePanel>();
  scene.store = store;
  store->lockedSprite = std::string(paths::kLock);
  platform::Transform* root = &storeRoot->transform();
  store->ballStore = MakeSubPage(root, "ballStore");
  store->backgroundStore = MakeSubPage(root, "backgroundStore");
  store->powerUpStore = MakeSubPage(root, "powerUpStore");
  BuildSkinPage(*store, &store->ballStore->transform());
  BuildBackgroundPage(*store, &store->backgroundStore->transform());
  BuildPowerUpPage(*store, &store->powerUpStore->transform(), menu);
  BuildTabs(*store, root, u);
  store->backgroundStore->SetActive(false);
  store->powerUpStore->SetActive(false);
  store->notEnoughCoinText =
      &MakeText(root, "notEnoughCoinText", {0, -380}, {900, 60}, "Not enough gems", 40, colors::kRed, true)->gameObject();
  store->notEnoughCoinText->SetActive(false);

  // The way back to the game sits between the title and the tabs (y 540 ... 660).
  platform::Button* back = MakeButton(page, "BackToGameplay", {-330, 720}, {300, 88}, colors::kBlue, "< BACK", 40,
                                      [u] { u->BackToGameplayFromPowerup(); });
  menu.backToGameplay = &back->gameObject();
  menu.backToGameplay->SetActive(false);

  // A landscape screen: the title, the tabs and the pages move into the left column and the
  // ways to unlock (random unlock, a video for gems, the gems notice) stand in the right one,
  // beside the grid.
  if (canvases.shape != nullptr) {
    platform::Transform* title = page->Find("Title");
    struct Spot {
      platform::Transform* t;
      platform::Vec3 portrait;
      float y;  // its height in landscape
    };
    std::vector<Spot> right;
    for (platform::GameObject* o :
         {store->ballRandomBtn != nullptr ? &store->ballRandomBtn->gameObject() : nullptr, store->ballWatchAdBtn,
          store->backgroundRandomBtn != nullptr ? &store->backgroundRandomBtn->gameObject() : nullptr,
          store->backgroundWatchAdBtn != nullptr ? &store->backgroundWatchAdBtn->gameObject() : nullptr,
          store->notEnoughCoinText}) {
      if (o != nullptr) right.push_back({&o->transform(), o->transform().localPosition, 0});
    }
    const float heights[] = {90, -70, 90, -70, -200};
    for (size_t i = 0; i < right.size() && i < 5; ++i) right[i].y = heights[i];
    const platform::Vec3 titleAt = title != nullptr ? title->localPosition : platform::Vec3{};
    canvases.shape->AddHook([root, title, titleAt, right](Vec2 screen) {
      const bool wide = platform::IsLandscape(screen);
      const float column = std::max(560.0f, screen.x * 0.23f);
      const float left = wide ? -column * 0.55f : 0.0f;
      root->localPosition.x = left;
      if (title != nullptr) title->localPosition = {titleAt.x + left, titleAt.y, titleAt.z};
      for (const Spot& s : right)
        s.t->localPosition = wide ? platform::Vec3{column * 0.6f - left, s.y, s.portrait.z} : s.portrait;
    });
  }

  // Booster purchase prompt.
  GameObject* box = nullptr;
  GameObject* prompt = MakeModal(canvases.panels, "BuyPowerupGameplayPanel", {900, 1000}, "GET BOOSTER", &box);
  scene.boosterPrompt = prompt->AddComponent<BuyPowerupGameplayPanel>();
  MakeText(&box->transform(), "Name", {0, 120}, {800, 80}, "", 56, colors::kOnPanel, true);
  MakeText(&box->transform(), "Count", {0, 35}, {200, 80}, "", 48, colors::kOnPanelMuted);
  MakeButton(&box->transform(), "BuyFromGems", {0, -150}, {520, 140}, colors::kGreen, "BUY", 56,
             [u] { u->buyPowerupGameplayPanel()->BuyFromGems(); });
  MakeButton(&box->transform(), "ShopButton", {0, -290}, {520, 120}, colors::kBlue, "STORE", 50,
             [u] { u->buyPowerupGameplayPanel()->OpenShop(); });
  // Every booster for gems, on the game screen: the booster shop panel.
  GameManager* g = scene.gm;
  MakeButton(&box->transform(), "AllBoostersBtn", {-200, -415}, {380, 100}, colors::kBlue, "ALL BOOSTERS", 40, [u, g] {
    u->PlaySimpleButtonClickSound();
    u->CloseBuyPowerGameplayPanel();
    g->GotoShopPowerUpPanel();
  });
  MakeButton(&box->transform(), "CloseBtn", {200, -415}, {380, 100}, colors::kPanelLight, "CLOSE", 44, [u] {
    u->PlayClosePanelSound();
    u->CloseBuyPowerGameplayPanel();
  });
  DressBuyPowerupPrompt(*scene.boosterPrompt, *box, *scene.gameScreen);
}

}  // namespace content
