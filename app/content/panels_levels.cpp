// The level selection panel: a scrolling list of level groups (200 levels each), and over it a
// scrolling grid of the levels of one group with their numbers, star fill and locked look.
#include <algorithm>
#include <string>

#include "content/art_paths.h"
#include "content/panels.h"
#include "content/scene_components.h"
#include "content/ui_kit.h"
#include "levels/level_writer_link.h"
#include "levels/levels_panel.h"
#include "levels/ui_manager.h"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Transform;
using platform::Vec2;
using namespace ui_kit;

constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

// Group list geometry.
constexpr Vec2 kGroupListSize{980, 1440};
constexpr float kGroupListY = -110;
constexpr Vec2 kGroupButtonSize{900, 200};
constexpr float kGroupGap = 34;

// Level grid geometry.
// The frame keeps clear of the banner strip (150 units at the bottom) and of the gems bar.
constexpr Vec2 kGridFrameSize{1010, 1540};
constexpr float kGridFrameY = 20;
constexpr Vec2 kGridViewSize{930, 1300};
constexpr float kGridViewY = -60;
constexpr int kGridColumns = 4;
constexpr Vec2 kCellSize{196, 196};
constexpr float kCellGap = 28;
// The opening scroll goes by the frontier's share of the group's levels, as if each level had
// a line of its own; in a grid of four a level sits up to three quarters of a row away from
// that share, and the last row ends a row beyond it. A band of about a row above and below the
// rows takes that up, so the frontier's row opens fully in view (first, middle and last rows).
// The band above carries the group's caption.
constexpr float kGridTopBand = 230;
constexpr float kGridBottomBand = 260;

std::string Path(std::string_view path) { return std::string(path); }

// Lays out the live children of its object in rows of `columns` from the top, and sizes the
// object's rect to hold them (the content of a vertical scroll view, pivot at its top).
class GridLayout : public platform::Component {
 public:
  int columns = 4;
  Vec2 cell{100, 100};
  float gap = 0;
  float top = 0;     // above the first row (besides the gap)
  float bottom = 0;  // below the last row
  // Buttons are added and removed only when the grid is (re)filled, which always changes the
  // child count; destroyed buttons leave at the end of their frame, changing it again.
  void Update() override {
    if (transform().childCount() == arrangedCount_) return;
    Arrange();
    arrangedCount_ = transform().childCount();
  }

  void Arrange() {
    auto* rect = gameObject().GetComponent<platform::RectTransform>();
    if (rect == nullptr || columns <= 0) return;
    const float rowWidth = static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * gap;
    int index = 0;
    for (Transform* child : transform().children()) {
      if (child->gameObject().IsDestroyed()) continue;
      const int col = index % columns;
      const int row = index / columns;
      child->localPosition.x = -rowWidth * 0.5f + cell.x * 0.5f + static_cast<float>(col) * (cell.x + gap);
      child->localPosition.y = -(top + gap + cell.y * 0.5f + static_cast<float>(row) * (cell.y + gap));
      ++index;
    }
    const int rows = (index + columns - 1) / columns;
    rect->size.y = top + gap + static_cast<float>(rows) * (cell.y + gap) + bottom;
  }

 private:
  int arrangedCount_ = -1;
};

// A vertical scroll view of `viewSize` at `pos`: a clear tap catcher (drags anywhere in it
// scroll), a mask, and a content rect anchored at its top.
platform::ScrollRect* MakeVerticalScroll(Transform* parent, const std::string& name, Vec2 pos, Vec2 viewSize, float contentHeight,
                                         platform::RectTransform** content) {
  platform::Image* view = MakeImage(parent, name, pos, viewSize, kClear);
  view->gameObject().AddComponent<platform::RectMask2D>();
  auto* scroll = view->gameObject().AddComponent<platform::ScrollRect>();
  scroll->vertical = true;
  scroll->horizontal = false;
  GameObject* inner = MakeNode(&view->transform(), "Content", {0, viewSize.y * 0.5f}, {viewSize.x, contentHeight});
  auto* rect = inner->GetComponent<platform::RectTransform>();
  rect->pivot = {0.5f, 1.0f};
  scroll->content = rect;
  *content = rect;
  return scroll;
}

// One level of the grid.
GameObject* MakeLevelButton(Transform* parent) {
  platform::Button* button =
      MakeButton(parent, "LevelButton", {0, 0}, kCellSize, colors::kWhite, "", 0, nullptr, Path(paths::kTile));
  Transform* t = &button->transform();
  auto* level = button->gameObject().AddComponent<LevelButtonIndex>();
  level->button = button;
  level->levelNumber = MakeText(t, "Number", {0, 22}, {180, 100}, "", 70, colors::kOnPanel, true);
  MakeImage(t, "StarEmpty", {0, -52}, {64, 64}, colors::kWhite, Path(paths::kStarEmpty))->raycastTarget = false;
  platform::Image* fill = MakeImage(t, "StarFill", {0, -52}, {64, 64}, colors::kWhite, Path(paths::kStarFilled));
  fill->type = platform::ImageType::Filled;
  fill->fillMethod = platform::FillMethod::Horizontal;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  level->starsfill = fill;
  // The current level's orange tile, and the lock in the corner beside the star, clear of the number.
  platform::Image* ring = MakeImage(t, "CurrentMark", {0, 0}, kCellSize, colors::kAccent, Path(paths::kTile));
  ring->raycastTarget = false;
  ring->transform().SetAsFirstSibling();
  ring->gameObject().SetActive(false);
  level->currentLook = &ring->gameObject();
  platform::Image* lock = MakeImage(t, "Lock", {64, -56}, {52, 52}, colors::kWhite, Path(paths::kLock));
  lock->raycastTarget = false;
  lock->gameObject().SetActive(false);
  level->lockedLook = &lock->gameObject();
  // A tick on a level won in the least possible moves.
  platform::Image* perfect = MakeImage(t, "Perfect", {-62, 62}, {60, 60}, colors::kWhite, Path(paths::kTick));
  perfect->raycastTarget = false;
  perfect->gameObject().SetActive(false);
  level->perfectMark = &perfect->gameObject();
  return &button->gameObject();
}

// The group list and its buttons, one per 200 levels of the catalogue.
void BuildGroupList(Transform* root, LevelsPanel& panel, int levelCount) {
  const int groups = (levelCount + LevelsPanel::kLevelsPerGroup - 1) / LevelsPanel::kLevelsPerGroup;
  const float contentHeight = kGroupGap + static_cast<float>(groups) * (kGroupButtonSize.y + kGroupGap);
  platform::RectTransform* content = nullptr;
  platform::ScrollRect* scroll =
      MakeVerticalScroll(root, "LevelSelectorScroll", {0, kGroupListY}, kGroupListSize, contentHeight, &content);
  panel.levelSelectorScroll = &scroll->gameObject();
  panel.selectorScroller = scroll;

  for (int i = 0; i < groups; ++i) {
    const int minLevels = i * LevelsPanel::kLevelsPerGroup;
    const int maxLevels = std::min(levelCount, minLevels + LevelsPanel::kLevelsPerGroup);
    const float y = -(kGroupGap + kGroupButtonSize.y * 0.5f + static_cast<float>(i) * (kGroupButtonSize.y + kGroupGap));
    platform::Button* button = MakeButton(&content->transform(), "Group" + std::to_string(i + 1), {0, y}, kGroupButtonSize,
                                          colors::kWhite, "", 0, nullptr, panel.lockedBG);
    Transform* t = &button->transform();
    auto* group = button->gameObject().AddComponent<LevelsSelectorButton>();
    group->minLevels = minLevels;
    group->maxLevels = maxLevels;
    group->buttonCompnent = button;
    group->bg = button->gameObject().GetComponent<platform::Image>();
    group->levelsPanel = &panel;
    MakeImage(t, "Icon", {-350, 0}, {120, 120}, colors::kWhite, Path(paths::kLevels))->raycastTarget = false;
    group->levelsCountText = MakeText(t, "LevelsCount", {40, 32}, {620, 90}, "", 66, colors::kText, true);
    group->levelsCountText->alignment = platform::TextAlignment::Left;
    group->statusText = MakeText(t, "Status", {40, -45}, {620, 60}, "", 40, colors::kText, false);
    group->statusText->alignment = platform::TextAlignment::Left;
    platform::Image* lock = MakeImage(t, "Lock", {360, 0}, {96, 96}, colors::kWhite, Path(paths::kLock));
    lock->raycastTarget = false;
    lock->gameObject().SetActive(false);
    group->lockedLook = &lock->gameObject();
    panel.selectorButtons.push_back(group);
  }
}

// The level grid screen (hidden until a group is chosen).
void BuildLevelGrid(Transform* root, LevelsPanel& panel) {
  GameObject* screen = MakeNode(root, "LevelsButtonDisplay", {0, 0}, {1080, 1920});
  auto* display = screen->AddComponent<LevelsButtonDislay>();
  panel.levelsButtonDisplay = display;
  Transform* s = &screen->transform();
  MakeImage(s, "Shade", {0, 0}, {1080, 1920}, colors::kDim);
  MakeImage(s, "Frame", {0, kGridFrameY}, kGridFrameSize, colors::kWhite, Path(paths::kPanel));
  MakeText(s, "Title", {0, 680}, {760, 110}, "CHOOSE A LEVEL", 68, colors::kOnPanel, true);
  LevelsPanel* p = &panel;
  MakeButton(
      s, "CloseBtn", {410, 680}, {110, 110}, colors::kWhite, "", 0,
      [display, p] {
        display->CloseBtn();
        p->CloseLevelsButtonDisplay();  // back to the group list
      },
      Path(paths::kClose));

  platform::RectTransform* content = nullptr;
  display->levelButtonScroller = MakeVerticalScroll(s, "LevelButtonScroller", {0, kGridViewY}, kGridViewSize, 0, &content);
  display->content = &content->transform();
  auto* grid = content->gameObject().AddComponent<GridLayout>();
  grid->columns = kGridColumns;
  grid->cell = kCellSize;
  grid->gap = kCellGap;
  grid->top = kGridTopBand;
  grid->bottom = kGridBottomBand;
  // The group's caption rides in the band above the rows (the content's own children are the
  // level buttons, made anew at every opening).
  platform::Text* caption =
      MakeText(content->transform().parent(), "GroupCaption", {0, 0}, {760, 90}, "", 56, colors::kOnPanelMuted, true);
  caption->gameObject().AddComponent<FrameHook>()->onUpdate = [caption, content, display] {
    caption->transform().localPosition = {0, content->transform().localPosition.y - kGridTopBand * 0.5f - kCellGap * 0.5f, 0};
    caption->text = "LEVELS " + std::to_string(display->minLevels + 1) + " - " + std::to_string(display->maxLevels);
  };
  display->levelButtonTemplate = MakeLevelButton;
  screen->SetActive(false);
}

}  // namespace

void BuildLevelsPanel(const SceneCanvases& canvases, SceneContext& scene) {
  // The background picture follows the player's background when the panel is shown.
  platform::Image* root = MakeImage(canvases.panels, "LevelsPanel", {0, 0}, {1080, 1920}, colors::kWhite, paths::Background(0));
  auto* panel = root->gameObject().AddComponent<LevelsPanel>();
  panel->bg = root;
  panel->completedBG = Path(paths::kButtonGreen);
  panel->currentBG = Path(paths::kButtonOrange);
  panel->lockedBG = Path(paths::kButtonGrey);
  Transform* r = &root->transform();
  MakeImage(r, "Shade", {0, 0}, {1080, 1920}, kShade);

  // The header sits below the gems bar of the top canvas; the close button opposite it.
  MakeText(r, "Title", {0, 690}, {800, 130}, "SELECT LEVEL", 90, colors::kText, true);
  UiManager* u = scene.ui;
  MakeButton(
      r, "CloseBtn", {-440, 840}, {110, 110}, colors::kWhite, "", 0, [u] { u->CoseLevelsPanel(); }, Path(paths::kClose));

  BuildGroupList(r, *panel, static_cast<int>(level_writer_link::Catalogue(scene.run.writer).levels.size()));
  BuildLevelGrid(r, *panel);

  scene.levels = panel;
  root->gameObject().SetActive(false);
}

}  // namespace content
