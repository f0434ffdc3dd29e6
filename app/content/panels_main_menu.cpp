// The main menu: a page strip (home, levels, store) with a bottom bar, the gems bar, and the
// home page's play button and reward buttons.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "content/panels.h"
#include "content/art_paths.h"
#include "content/scene_art.h"
#include "content/scene_components.h"
#include "content/screen_shape.h"
#include "content/ui_kit.h"
#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/main_menu_bottom_panel.h"
#include "levels/main_menu_ui.h"
#include "levels/set_background.h"
#include "levels/ui_manager.h"
#include "platform/device.h"
#include "platform/tween.h"
#include "levels/level_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/banner_safe_area.h"
#include "presentation/setting_panel.h"

namespace content {

using platform::GameObject;
using platform::Vec2;
using namespace ui_kit;

namespace {

// The PLAY button names the level it starts.
class PlayCaption : public platform::Component {
 public:
  const LevelWriter* writer = nullptr;  // the run's catalogue
  void Update() override {
    if (caption_ == nullptr) {
      platform::Transform* t = transform().Find("Text");
      caption_ = t != nullptr ? t->gameObject().GetComponent<platform::Text>() : nullptr;
    }
    if (caption_ == nullptr) return;
    // Past the catalogue's end PLAY starts it again from level 1.
    const int level = LevelManager::CatalogueDone(writer) ? 1 : prefs_table::currentLevel.Get() + 1;
    if (level == shown_) return;
    shown_ = level;
    caption_->text = "PLAY LEVEL " + std::to_string(level);
    // 76 fits "PLAY LEVEL 1" on the 640-wide button with room each side; longer numbers shrink.
    caption_->fontSize = std::min(76.0f, 76.0f * 11.5f / static_cast<float>(caption_->text.size()));
  }

 private:
  platform::Text* caption_ = nullptr;
  int shown_ = 0;  // the level the caption names
};

constexpr float kPageWidth = 1085;  // page i sits at strip x = i x kPageWidth

// An attention holder: an Animator that pulses its object while enabled. While a panel is open
// over the menu (a picture among the children of `panels` shown: a panel's dim) the pulse rests, behind the panel's box and dim,
// so the screen rests with it; it starts again once no panel is open, however the panel went.
GameObject* MakeAttention(platform::Transform* parent, const std::string& name, Vec2 pos, Vec2 size,
                          const platform::Transform* panels) {
  GameObject* holder = MakeNode(parent, name, pos, size);
  platform::Animator* pulse = AddPulse(*holder, 1.08f, 0.5f);
  auto resting = std::make_shared<bool>(false);
  holder->AddComponent<FrameHook>()->onUpdate = [holder, pulse, panels, resting] {
    const auto& shown = panels->children();
    const bool covered = std::any_of(shown.begin(), shown.end(), [](const platform::Transform* t) {
      return t->gameObject().activeSelf() && t->gameObject().GetComponent<platform::Image>() != nullptr;
    });
    if (covered) {
      if (platform::TweenCount(*holder) > 0) {
        platform::KillTweens(*holder);
        holder->transform().localScale = {1, 1, 1};
      }
      *resting = true;
    } else if (*resting) {
      *resting = false;
      if (pulse->enabled()) pulse->Play(pulse->defaultState);
    }
  };
  return holder;
}

platform::Button* MakeRewardButton(platform::Transform* parent, const platform::Transform* panels, const std::string& name,
                                   float x, const char* title, std::string_view icon, platform::Color color,
                                   platform::Text** claimText, std::function<void()> onClick) {
  GameObject* holder = MakeAttention(parent, name + "Holder", {x, 40}, {280, 330}, panels);
  platform::Button* b = MakeButton(&holder->transform(), name, {0, 30}, {260, 260}, color, "", 0, std::move(onClick));
  MakeIcon(&b->transform(), "Icon", {0, 30}, {150, 150}, std::string(icon));
  MakeText(&b->transform(), "Title", {0, 160}, {250, 60}, title, 44, colors::kText, true);
  *claimText = MakeText(&b->transform(), "Claim", {0, -80}, {250, 60}, "", 38, CaptionOn(color), true);
  return b;
}

platform::Button* MakeIconButton(platform::Transform* parent, const std::string& name, platform::Vec2 pos, float size,
                                 std::string_view icon, std::function<void()> onClick) {
  platform::Button* b =
      MakeButton(parent, name, pos, {size, size}, colors::kWhite, "", 0, std::move(onClick), scene_art::kButtonRound);
  MakeIcon(&b->transform(), "Icon", {0, 0}, {size * 0.55f, size * 0.55f}, std::string(icon));
  return b;
}

// An opaque page backdrop: the active background picture under a shade, so the board behind
// the menu canvas never shows through. It follows the picture the game screen shows, at the
// game screen's size, so that both draw the one copy resampled to the screen (8 MB at
// 1080 x 1920); the shade spans the page's width, over the sliver of the same picture that
// shows between two pages while they slide.
void MakeBackdrop(platform::Transform* page, float shade) {
  platform::Image* picture =
      MakeImage(page, "Backdrop", {0, 0}, {1080, 1920}, colors::kWhite, SetBackground::PicturePath(BackgroundType::BG1));
  picture->gameObject().AddComponent<FrameHook>()->onUpdate = [picture] {
    const GameManager* gm = GameManager::GM;
    if (gm != nullptr && gm->setBG != nullptr && gm->setBG->activeSprite != nullptr) {
      picture->sprite = gm->setBG->activeSprite->sprite;
    }
  };
  MakeImage(&picture->transform(), "Shade", {0, 0}, {kPageWidth, 1920}, platform::Color(0.05f, 0.06f, 0.12f, shade))
      ->raycastTarget = false;
}

constexpr float kBottomBarY = -860;
constexpr float kBottomBarHeight = 200;

// A page's content, over its backdrop: it shrinks to end above the bottom bar when the banner
// lifts the bar.
platform::Transform* MakePageContent(platform::Transform* page) {
  GameObject* content = MakeNode(page, "Content", {0, 0}, {1080, 1920});
  auto* area = content->AddComponent<BannerSafeArea>();
  area->mode = BannerSafeArea::Mode::Fit;
  area->bottom = kBottomBarY + kBottomBarHeight * 0.5f;
  area->top = 960;
  return &content->transform();
}

}  // namespace

void BuildMainMenu(SceneCanvases& canvases, SceneContext& scene) {
  UiManager* u = scene.ui;
  // Beside the pages on a landscape screen: the backdrop again, across the whole screen (it
  // is widened with the other full-width layers; in portrait the pages cover it).
  GameObject* sides = MakeNode(canvases.menu, "MenuSides", {0, 0}, {1080, 1920});
  MakeBackdrop(&sides->transform(), 0.62f);
  GameObject* menu = MakeNode(canvases.menu, "MainMenu", {0, 0}, {1080, 1920});
  MainMenuPages& pagesUi = *menu->AddComponent<MainMenuPages>();
  scene.mainMenu = &pagesUi;
  auto* pages = menu->AddComponent<platform::PageScroller>();
  GameObject* strip = MakeNode(&menu->transform(), "PageStrip", {0, 0}, {kPageWidth * 3, 1920});
  strip->GetComponent<platform::RectTransform>()->pivot = {0.5f / 3.0f, 0.5f};
  pages->content = &strip->transform();
  pages->pageWidth = kPageWidth;
  pages->pageCount = 3;
  pagesUi.menuPanelScroll = strip;
  platform::Transform* st = &strip->transform();
  // On a landscape screen the pages show one at a time in the middle, as tall as the screen:
  // the neighbours beside the page shown are cut off.
  auto* pageMask = menu->AddComponent<platform::RectMask2D>();
  pageMask->SetEnabled(false);
  canvases.shape->AddHook([pageMask](Vec2 screen) { pageMask->SetEnabled(platform::IsLandscape(screen)); });
  menu->AddComponent<FrameHook>()->onUpdate = [sides, strip] {
    if (sides->activeSelf() != strip->activeSelf()) sides->SetActive(strip->activeSelf());
  };

  // Home page.
  GameObject* home = MakeNode(st, "HomePage", {0, 0}, {1080, 1920});
  MakeBackdrop(&home->transform(), 0.45f);
  platform::Transform* h = MakePageContent(&home->transform());
  platform::Text* homeTitle = MakeText(h, "Title", {0, 600}, {1000, 170}, "TUBE SORT", 140, colors::kText, true);
  platform::Text* homeSubtitle = MakeText(h, "Subtitle", {0, 480}, {1000, 70}, "one colour per tube", 46, colors::kTextMuted);
  MakeIconButton(h, "SettingsBtn", {-440, 840}, 130, content::paths::kGear,
                 [u] { u->OpenPanel(&u->settingsPanel()->gameObject()); });
  pagesUi.spinBtn = MakeRewardButton(h, canvases.panels, "SpinBtn", -330, "SPIN", content::paths::kSpinWheel, colors::kBlue,
                                     &pagesUi.spinClaimText, [u] { u->OpenSpinPanel(); });
  pagesUi.giftBoxBtn = MakeRewardButton(h, canvases.panels, "GiftBoxBtn", 0, "GIFT", content::paths::kGiftClosed, colors::kAccent,
                                        &pagesUi.rewardProgressText, [u] { u->OpenGiftPanelBtn(); });
  // The gift's bar and the chest's keys sit inside their tiles (260 x 260), under the claim text.
  platform::Image* track = MakeImage(&pagesUi.giftBoxBtn->transform(), "ProgressTrack", {0, -104}, {200, 24}, colors::kWhite,
                                     scene_art::kProgressBack);
  track->raycastTarget = false;
  pagesUi.rewardProgressBar = MakeImage(&track->transform(), "Fill", {0, 0}, {200, 24}, colors::kWhite, scene_art::kProgressFill);
  pagesUi.rewardProgressBar->type = platform::ImageType::Filled;
  pagesUi.rewardProgressBar->raycastTarget = false;
  pagesUi.chestBtn = MakeRewardButton(h, canvases.panels, "ChestBtn", 330, "CHEST", content::paths::kChestClosed, colors::kGreen,
                                      &pagesUi.ChestClaimText, [u] { u->OpenChestPanel(); });
  for (platform::Button* tile : {pagesUi.giftBoxBtn, pagesUi.chestBtn}) {
    tile->transform().Find("Icon")->localPosition = {0, 40, 0};
    tile->transform().Find("Claim")->localPosition = {0, -58, 0};
  }
  for (int i = 0; i < 3; ++i) {
    platform::Image* key =
        MakeImage(&pagesUi.chestBtn->transform(), "Key" + std::to_string(i), {-50.0f + 50.0f * static_cast<float>(i), -102},
                  {40, 40}, colors::kWhite, scene_art::kKeyInactive);
    key->raycastTarget = false;
    pagesUi.menuChesskeyesImages.push_back(key);
  }
  LevelManager* lm = scene.lm;
  const LevelWriter* writer = scene.run.writer;
  platform::Button* play = MakeButton(h, "PlayBtn", {0, -380}, {640, 210}, colors::kGreen, "PLAY", 76, [u, lm, writer] {
    u->PlaySimpleButtonClickSound();
    if (LevelManager::CatalogueDone(writer)) {
      lm->ReplayFromFirstLevel();
      return;
    }
    u->SetPlayButtonClick();
    u->GamePlay();
  });
  play->gameObject().AddComponent<PlayCaption>()->writer = writer;
  // Top row, left of the gems bar (x 200 ... 500), clear of the title below.
  pagesUi.removeAdButtons.push_back(MakeIconButton(h, "RemoveAdsBtn", {110, 840}, 120, content::paths::kNoAds,
                                                   [u] { u->OpenPanel(u->notices()->removeAdPanel); }));

  // Levels page: the way into the level selection, and the statistics.
  GameObject* levels = MakeNode(st, "LevelsPage", {kPageWidth, 0}, {1080, 1920});
  MakeBackdrop(&levels->transform(), 0.45f);
  platform::Transform* lp = MakePageContent(&levels->transform());
  MakeText(lp, "Title", {0, 700}, {1000, 140}, "LEVELS", 110, colors::kText, true);
  platform::Button* openLevels =
      MakeButton(lp, "OpenLevelsBtn", {0, 380}, {640, 200}, colors::kBlue, "SELECT LEVEL", 70, [u] { u->OpenLevelsPanel(); });
  GameObject* stats = MakeNode(lp, "StatsPanel", {0, -160}, {880, 640});
  MakeImage(&stats->transform(), "Frame", {0, 0}, {880, 640}, colors::kWhite, scene_art::kPanel);
  stats->AddComponent<platform::Animator>()->defaultState = "Show";
  pagesUi.statsPanel = stats;
  const char* labels[] = {"LEVELS PLAYED", "GEMS", "HINTS", "UNDOS", "SKIPS", "EXTRA TUBES"};
  platform::Text** values[] = {&pagesUi.statsLevelText, &pagesUi.gemsStatsText, &pagesUi.hintText,
                               &pagesUi.undoText,       &pagesUi.skipLeveText,  &pagesUi.AddTubeText};
  for (int i = 0; i < 6; ++i) {
    const float y = 240.0f - 96.0f * static_cast<float>(i);
    // Labels and values inset 70 from the card's sides (x -440 ... 440).
    MakeText(&stats->transform(), std::string("Label") + std::to_string(i), {-130, y}, {480, 80}, labels[i], 42,
             colors::kOnPanelMuted)
        ->alignment = platform::TextAlignment::Left;
    *values[i] = MakeText(&stats->transform(), std::string("Value") + std::to_string(i), {260, y}, {220, 80}, "0", 46,
                          colors::kOnPanel, true);
    (*values[i])->alignment = platform::TextAlignment::Right;
  }
  // Under the booster counts, the way to the store's boosters.
  MakeButton(lp, "GetBoostersBtn", {0, -580}, {560, 130}, colors::kGreen, "GET BOOSTERS", 54,
             [u] { u->OpenShopPowerUp(UiManager::kStorePagePos); });

  // Store page (its content comes from the store builder).
  GameObject* store = MakeNode(st, "StorePage", {2 * kPageWidth, 0}, {1080, 1920});
  MakeBackdrop(&store->transform(), 0.6f);
  canvases.storePage = MakePageContent(&store->transform());
  home->AddComponent<MainMenuUI>();

  // A landscape screen: the page shown takes the screen's whole width over the one backdrop
  // behind the pages (no column edges), its neighbours out of sight, and the home and levels
  // pages spread their pieces over two columns, as the board spreads its tubes.
  struct Spot {
    platform::Transform* t;
    platform::Vec3 portrait;
    float column;  // -1 the left column, 1 the right, 0 stays
    float y;       // its height there
  };
  auto spot = [](platform::Transform& t, float column, float y) { return Spot{&t, t.localPosition, column, y}; };
  std::vector<Spot> spots = {
      spot(homeTitle->transform(), -1, 330),
      spot(homeSubtitle->transform(), -1, 210),
      spot(play->transform(), -1, -190),
      spot(pagesUi.spinBtn->transform(), 1, 60),
      spot(pagesUi.giftBoxBtn->transform(), 1, 60),
      spot(pagesUi.chestBtn->transform(), 1, 60),
      spot(openLevels->transform(), -1, 140),
      spot(stats->transform(), 1, 40),
  };
  if (platform::Transform* settingsBtn = h->Find("SettingsBtn")) spots.push_back(spot(*settingsBtn, -1, 840));
  std::vector<platform::Transform*> backdrops;
  std::vector<platform::CanvasGroup*> groups;
  for (GameObject* page : {home, levels, store}) {
    backdrops.push_back(page->transform().Find("Backdrop"));
    groups.push_back(page->AddComponent<platform::CanvasGroup>());
  }
  auto* menuRect = menu->GetComponent<platform::RectTransform>();
  canvases.shape->AddHook([spots, backdrops, menuRect](Vec2 screen) {
    const bool wide = platform::IsLandscape(screen);
    // Columns a quarter of the screen in from each side, never closer than a page apart.
    const float column = std::max(560.0f, screen.x * 0.23f);
    for (const Spot& s : spots) {
      if (!wide || s.column == 0) {
        s.t->localPosition = s.portrait;
        continue;
      }
      // Each keeps its place across its column (the reward tiles their row).
      s.t->localPosition = {s.column * column + s.portrait.x, s.y, s.portrait.z};
    }
    for (platform::Transform* b : backdrops) {
      if (b != nullptr) b->gameObject().SetActive(!wide);
    }
    menuRect->size.x = wide ? screen.x : 1080.0f;
  });
  menu->AddComponent<FrameHook>()->onUpdate = [groups, pageMask, strip] {
    // With the whole width shown, only the page nearest the middle shows and takes taps.
    const bool wide = pageMask->enabled();
    for (size_t i = 0; i < groups.size(); ++i) {
      const float x = strip->transform().localPosition.x + kPageWidth * static_cast<float>(i);
      const bool shown = !wide || std::fabs(x) < kPageWidth * 0.5f;
      groups[i]->alpha = shown ? 1.0f : 0.0f;
      groups[i]->interactable = shown;
      groups[i]->blocksRaycasts = shown;
    }
  };

  // Bottom bar, lifted above the banner while it shows.
  GameObject* dock = MakeNode(canvases.menu, "BottomDock", {0, 0}, {1080, 1920});
  dock->AddComponent<BannerSafeArea>();
  platform::Image* barImage = MakeImage(&dock->transform(), "MainMenuBottomPanel", {0, kBottomBarY}, {1080, kBottomBarHeight},
                                        platform::Color(0.05f, 0.06f, 0.12f, 0.95f));
  GameObject* bar = &barImage->gameObject();
  pagesUi.mainMenuBottomPanel = bar;
  auto* bottom = bar->AddComponent<MainMenuBottomPanel>();
  bottom->menuPanelScroll = strip;
  pagesUi.bottomUiButtons = bottom;
  struct Tab {
    const char* name;
    const char* caption;
    std::string_view icon;
    std::function<void()> onClick;
  };
  const Tab tabs[] = {
      {"HomeTab", "HOME", content::paths::kHome,
       [bottom] {
         PlaySound(SoundName::BottomUIBtnClick);
         bottom->SetActiveButton(0);
         bottom->MovePanelTo(UiManager::kHomePagePos);
       }},
      {"LevelsTab", "LEVELS", content::paths::kLevels,
       [u, bottom] {
         PlaySound(SoundName::BottomUIBtnClick);
         bottom->SetActiveButton(1);
         bottom->MovePanelTo(UiManager::kLevelsPagePos);
         u->SetStatsText();
         u->StatsAnimation();
       }},
      {"SpinTab", "SPIN", content::paths::kSpinWheel, [u] { u->OpenSpinPanel(); }},
      {"SettingsTab", "SETTINGS", content::paths::kGear, [u] { u->OpenPanel(&u->settingsPanel()->gameObject()); }},
      {"StoreTab", "STORE", content::paths::kShop, [u] { u->OpenShop(UiManager::kStorePagePos); }},
  };
  for (int i = 0; i < 5; ++i) {
    const float x = -432.0f + 216.0f * static_cast<float>(i);
    platform::Button* b =
        MakeButton(&bar->transform(), tabs[i].name, {x, 0}, {210, 190}, platform::Color(0, 0, 0, 0), "", 0, tabs[i].onClick);
    b->onClick.AddListener([u] { u->PressBtnAnimationState(); });  // the pressed tab gives
    auto* look = b->gameObject().AddComponent<UiBottomButtons>();
    platform::Image* on = MakeImage(&b->transform(), "Active", {0, 0}, {200, 180}, colors::kPanelLight);
    MakeIcon(&on->transform(), "Icon", {0, 22}, {84, 84}, std::string(tabs[i].icon), colors::kAccent);
    // 33: 11 pixels on a 360-wide screen.
    MakeText(&on->transform(), "Text", {0, -56}, {200, 50}, tabs[i].caption, 33, colors::kAccent, true);
    on->raycastTarget = false;
    platform::Image* off = MakeImage(&b->transform(), "Inactive", {0, 0}, {200, 180}, platform::Color(0, 0, 0, 0));
    MakeIcon(&off->transform(), "Icon", {0, 22}, {72, 72}, std::string(tabs[i].icon), colors::kTextMuted);
    MakeText(&off->transform(), "Text", {0, -56}, {200, 50}, tabs[i].caption, 33, colors::kTextMuted, true);
    off->raycastTarget = false;
    look->activeSprite = &on->gameObject();
    look->deActiveSprite = &off->gameObject();
    bottom->uiBottomButtons.push_back(look);
    if (i == 0) pagesUi.mainMenuHomeBtn = b;
    if (i == 4) pagesUi.shopBtn = b;
  }
  bottom->SetActiveButton(0);
  pages->onPageChanged = [bottom](int page) { bottom->SetActiveButton(page == 2 ? MainMenuPages::kStoreBottomButton : page); };

  // The gems bar (shown on the main menu and over the level-complete panel).
  platform::Image* gemsBar = MakeImage(canvases.top, "GemsBar", {350, 840}, {300, 100}, colors::kWhite, scene_art::kPanelDark);
  MakeIcon(&gemsBar->transform(), "Gem", {-105, 0}, {70, 70}, scene_art::kGem);
  pagesUi.gemsText = MakeText(&gemsBar->transform(), "Text", {30, 0}, {190, 90}, "0", 50, colors::kText, true);
  auto* gemsButton = gemsBar->gameObject().AddComponent<platform::Button>();
  gemsButton->onClick.AddListener([u] { u->OpenShop(UiManager::kStorePagePos); });
  home->GetComponent<MainMenuUI>()->gemsBar = gemsButton;
  pagesUi.coinText = pagesUi.gemsText;
  pagesUi.storeBtn = gemsButton;
}

}  // namespace content
