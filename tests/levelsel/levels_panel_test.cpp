// The level selection components on a small hand-built scene: group statuses and scrolling, the
// level grid (numbers, star fill, locks, frontier scroll) and the tap that stores the level.
#include "levels/levels_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "economy/app_constant.h"
#include "levels/level_writer_link.h"
#include "platform/data_folder.h"
#include "platform/headless/headless_app.h"
#include "platform/headless/headless_audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "solver/level_writer.h"
#include "presentation/audio_manager.h"

namespace {

namespace fs = std::filesystem;
using platform::GameObject;
using platform::Transform;
using platform::Vec2;

// Not a multiple of 200, so the last group is a short one of 100 levels.
constexpr int kLevels = 1100;  // groups of 200: five full ones and 1000 - 1099
// 1100 / 200 rounded up.
constexpr int kGroups = 6;

// The position is relative to the parent, and a null parent makes a root object. The engine owns
// the object; the pointer is good as long as the scene is.
GameObject* Node(Transform* parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject* o = platform::CreateGameObject(name, parent);
  o->transform().localPosition = {pos.x, pos.y, 0};
  o->AddComponent<platform::RectTransform>()->size = size;
  return o;
}

// The image gives the button a surface for taps to hit.
platform::Button* ButtonNode(Transform* parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject* o = Node(parent, name, pos, size);
  o->AddComponent<platform::Image>();
  return o->AddComponent<platform::Button>();
}

platform::Text* TextNode(Transform* parent, const std::string& name) {
  GameObject* o = Node(parent, name, {0, 0}, {100, 40});
  return o->AddComponent<platform::Text>();
}

// Builds a masked view with a content taller than itself. The content hangs from its top edge:
// with a view 1000 high it is placed at y 500, the view's upper edge, and 2000 of content reaches
// down to -1500. A normalized position of 1 is the top, 0 the bottom.
platform::ScrollRect* Scroll(Transform* parent, const std::string& name, Vec2 viewSize, float contentHeight) {
  GameObject* view = Node(parent, name, {0, 0}, viewSize);
  view->AddComponent<platform::Image>();
  view->AddComponent<platform::RectMask2D>();
  auto* scroll = view->AddComponent<platform::ScrollRect>();
  GameObject* content = Node(&view->transform(), "Content", {0, viewSize.y * 0.5f}, {viewSize.x, contentHeight});
  scroll->content = content->GetComponent<platform::RectTransform>();
  scroll->content->pivot = {0.5f, 1.0f};
  return scroll;
}

// A level button: a 100 x 100 tile laid out by its sibling index, four to a row.
GameObject* LevelButton(Transform* parent) {
  const int index = parent->childCount();
  platform::Button* button =
      ButtonNode(parent, "Level",
                 {-150.0f + 100.0f * static_cast<float>(index % 4), -50.0f - 100.0f * static_cast<float>(index / 4)}, {100, 100});
  auto* level = button->gameObject().AddComponent<LevelButtonIndex>();
  level->button = button;
  level->levelNumber = TextNode(&button->transform(), "Number");
  GameObject* fill = Node(&button->transform(), "Stars", {0, 0}, {10, 10});
  level->starsfill = fill->AddComponent<platform::Image>();
  level->starsfill->raycastTarget = false;
  level->lockedLook = Node(&button->transform(), "Lock", {0, 0}, {10, 10});
  return &button->gameObject();
}

// Pointers into the scene that Build makes. They are not owned here and go stale when app_ is
// reset.
struct Scene {
  LevelsPanel* panel = nullptr;
  LevelsButtonDislay* display = nullptr;
};

class LevelsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("tubesort_levels_panel_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    platform::SetPersistentDataPath(dir_.string());
    platform::prefs::Reload();
    platform::SetAudioDevice(nullptr);

    // The catalogue and the star records, as the level writer of the run keeps them.
    for (int i = 0; i < kLevels; ++i) {
      // The levels have no items, because the panel shows levels and does not build a board from
      // them.
      LevelContainers level;
      level.levelNumber = i + 1;
      level.containerCount = 4;
      level.itemCount = 2;
      catalogue_.levels.push_back(level);
      // The fill repeats every five levels as 0, 0.25, 0.5, 0.75 and 1, so a button that reads its
      // neighbour's record shows a wrong value. Index 203 has 203 % 5 = 3, thus 0.75.
      stars_.stars.push_back(StarsData{i + 1, 0.25f * static_cast<float>(i % 5)});
    }

    app_ = std::make_unique<platform::HeadlessApp>();
    // Build runs when the scene is loaded and reads catalogue_, so the catalogue has to be filled
    // before LoadScene.
    app_->engine().RegisterScene(0, "Levels", [this](platform::Scene&) { Build(); });
    app_->engine().LoadScene(0);
    app_->Step();
    ASSERT_NE(LevelWriter::instance, nullptr);
    // Put in after the first frame, once the writer exists, so the records need no star file in
    // the data folder.
    LevelWriter::instance->starsData = stars_;
    platform::ClearLogLines();
  }
  void TearDown() override {
    app_.reset();
    fs::remove_all(dir_);
  }

  void Build() {
    GameObject* canvas = Node(nullptr, "Canvas", {0, 0}, {1080, 1920});
    canvas->AddComponent<platform::Canvas>();
    auto* keeper = platform::CreateGameObject("LevelWriter")->AddComponent<LevelWriterKeeper>();
    keeper->levelsTextAsset = levels_json::WriteLevelsData(catalogue_);
    GameObject* audio = platform::CreateGameObject("Audio");
    auto* manager = audio->AddComponent<AudioManager>();
    manager->sfxAudio = platform::CreateGameObject("Sfx", &audio->transform())->AddComponent<platform::AudioSource>();
    for (SoundName cue : {SoundName::BottomUIBtnClick, SoundName::PanelClose}) {
      auto clip = std::make_shared<platform::AudioClip>();
      clip->name = std::string(SoundNameName(cue));
      manager->sounds.push_back(Sound{cue, clip});
    }

    GameObject* panelObj = Node(&canvas->transform(), "LevelsPanel", {0, 0}, {1080, 1920});
    s_.panel = panelObj->AddComponent<LevelsPanel>();
    SceneContext scene;  // the run's catalogue and sound; no game screens
    scene.run.writer = &keeper->writer();
    scene.run.audio = manager;
    s_.panel->Bind(scene);
    s_.panel->bg = panelObj->AddComponent<platform::Image>();
    s_.panel->completedBG = "done";
    s_.panel->currentBG = "current";
    s_.panel->lockedBG = "locked";
    platform::ScrollRect* list = Scroll(&panelObj->transform(), "Groups", {1000, 1000}, 2000);
    s_.panel->levelSelectorScroll = &list->gameObject();
    s_.panel->selectorScroller = list;
    for (int i = 0; i < kGroups; ++i) {
      platform::Button* b = ButtonNode(&list->content->transform(), "Group" + std::to_string(i + 1),
                                       {0, -150.0f - 300.0f * static_cast<float>(i)}, {900, 250});
      auto* group = b->gameObject().AddComponent<LevelsSelectorButton>();
      group->minLevels = i * 200;
      group->maxLevels = std::min(kLevels, (i + 1) * 200);
      group->buttonCompnent = b;
      group->bg = b->gameObject().GetComponent<platform::Image>();
      group->levelsCountText = TextNode(&b->transform(), "Count");
      group->statusText = TextNode(&b->transform(), "Status");
      group->levelsPanel = s_.panel;
      s_.panel->selectorButtons.push_back(group);
    }

    GameObject* grid = Node(&panelObj->transform(), "Grid", {0, 0}, {1080, 1920});
    s_.display = grid->AddComponent<LevelsButtonDislay>();
    platform::ScrollRect* gridScroll = Scroll(&grid->transform(), "GridScroll", {400, 1000}, 5000);
    s_.display->levelButtonScroller = gridScroll;
    s_.display->content = &gridScroll->content->transform();
    s_.display->levelButtonTemplate = LevelButton;
    s_.panel->levelsButtonDisplay = s_.display;
    grid->SetActive(false);
    panelObj->SetActive(false);
  }

  // The number of levels played is also the zero-based position of the frontier, the furthest
  // level that is open.
  void SetMaxLevelsPlayed(int value) { platform::prefs::SetInt(AppConstant::maxLevelsPlayed, value); }
  // Shows the panel (its OnEnable runs at once).
  void OpenPanel() { s_.panel->gameObject().SetActive(true); }
  // The tap has to be delivered even to a locked button, so that nothing happening afterwards is
  // the button's doing and not a missed tap. The frame then lets the tap take effect.
  void Tap(GameObject& object) {
    ASSERT_TRUE(platform::Input().TapObject(object));
    app_->Step();
  }
  // Leaves out buttons that are destroyed but still attached, as those of the former grid may be
  // until the frame ends.
  std::vector<LevelButtonIndex*> GridButtons() const {
    std::vector<LevelButtonIndex*> out;
    for (Transform* child : s_.display->content->children()) {
      if (!child->gameObject().IsDestroyed()) out.push_back(child->gameObject().GetComponent<LevelButtonIndex>());
    }
    return out;
  }
  // Takes the lines out of the log, so a second call returns just what was written since the
  // first.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const platform::LogLine& l : platform::TakeLogLines()) out.push_back(l.text);
    return out;
  }
  // The clips add up over a test, which is why later checks look at the last one or at the full
  // list.
  std::vector<std::string> Played() const { return platform::HeadlessAudio()->PlayedClips(); }

  LevelWriter& Writer() { return *LevelWriter::instance; }

  fs::path dir_;
  LevelsData catalogue_;
  StarsLevels stars_;
  std::unique_ptr<platform::HeadlessApp> app_;
  Scene s_;
};

TEST_F(LevelsPanelTest, GroupStatusesFollowGroupsOfTwoHundred) {
  struct Case {
    int maxLevelsPlayed;
    int group;
    const char* current;
  };
  for (const Case c : {Case{0, 0, "CURRENT LEVEL 1"}, Case{199, 0, "CURRENT LEVEL 200"}, Case{200, 1, "CURRENT LEVEL 201"},
                       Case{450, 2, "CURRENT LEVEL 451"}}) {
    SCOPED_TRACE(c.maxLevelsPlayed);
    SetMaxLevelsPlayed(c.maxLevelsPlayed);
    OpenPanel();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"selectorIndex " + std::to_string(c.group)}));
    EXPECT_TRUE(s_.panel->levelSelectorScroll->activeSelf());
    EXPECT_FALSE(s_.display->gameObject().activeSelf());
    for (int i = 0; i < kGroups; ++i) {
      LevelsSelectorButton& b = *s_.panel->selectorButtons[static_cast<size_t>(i)];
      const std::string status = i < c.group ? "COMPLETED" : i == c.group ? c.current : "LOCKED";
      EXPECT_EQ(b.statusText->text, status) << i;
      EXPECT_EQ(b.bg->sprite, i < c.group ? "done" : i == c.group ? "current" : "locked") << i;
      EXPECT_EQ(b.buttonCompnent->interactable, i <= c.group) << i;
    }
    EXPECT_EQ(s_.panel->selectorButtons[0]->levelsCountText->text, "1 - 200");
    EXPECT_EQ(s_.panel->selectorButtons[5]->levelsCountText->text, "1001 - 1100");

    // The list scrolls from the top to the current group's share of the list, with an overshoot.
    EXPECT_FLOAT_EQ(s_.panel->selectorScroller->verticalNormalizedPosition(), 1.0f);
    app_->RunFor(0.6);
    const float target = 1.0f - static_cast<float>(c.group) / static_cast<float>(kGroups);
    EXPECT_NEAR(s_.panel->selectorScroller->verticalNormalizedPosition(), target, 1e-4f);
    s_.panel->gameObject().SetActive(false);
    app_->Step();
  }
}

TEST_F(LevelsPanelTest, LockedGroupsDoNotOpenAndAReachedGroupOpensItsGrid) {
  // Position 203 lies in the second group, so the third, which starts at 400, is locked.
  SetMaxLevelsPlayed(203);
  OpenPanel();
  app_->Step();
  platform::ClearLogLines();
  Tap(s_.panel->selectorButtons[2]->gameObject());  // locked
  EXPECT_FALSE(s_.display->gameObject().activeSelf());
  EXPECT_TRUE(Played().empty());

  Tap(s_.panel->selectorButtons[1]->gameObject());
  EXPECT_FALSE(s_.panel->levelSelectorScroll->activeSelf());
  EXPECT_TRUE(s_.display->gameObject().activeSelf());
  EXPECT_EQ(s_.display->minLevels, 200);
  EXPECT_EQ(s_.display->maxLevels, 400);
  EXPECT_EQ(Played(), (std::vector<std::string>{"BottomUIBtnClick"}));
  const std::vector<std::string> lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "loading buttons");

  const std::vector<LevelButtonIndex*> buttons = GridButtons();
  ASSERT_EQ(buttons.size(), 200u);
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The grid begins at the group's lower bound, so button 0 stands for position 200 and shows
    // 201.
    const int k = 200 + static_cast<int>(i);
    // The frontier itself is open: 203 can be played, 204 cannot.
    const bool locked = k > 203;
    SCOPED_TRACE(k);
    EXPECT_EQ(buttons[i]->levelNumber->text, std::to_string(k + 1));
    EXPECT_EQ(buttons[i]->levelIndex, k);
    EXPECT_EQ(buttons[i]->button->interactable, !locked);
    EXPECT_EQ(buttons[i]->lockedLook->activeSelf(), locked);
    // Locked levels show no stars even with a star record.
    EXPECT_FLOAT_EQ(buttons[i]->starsfill->fillAmount, locked ? 0.0f : 0.25f * static_cast<float>(k % 5));
  }

  // Back to the groups and into another group: the grid is made anew.
  s_.display->CloseBtn();
  EXPECT_EQ(Played().back(), "PanelClose");
  EXPECT_FALSE(s_.display->gameObject().activeSelf());
  // The group list was hidden when the grid opened and has to be back before a group can be
  // tapped.
  s_.panel->CloseLevelsButtonDisplay();
  Tap(s_.panel->selectorButtons[0]->gameObject());
  app_->Step();
  ASSERT_EQ(GridButtons().size(), 200u);
  EXPECT_EQ(GridButtons().front()->levelNumber->text, "1");
  // Counts destroyed children too, unlike GridButtons, so 200 shows that the former buttons are
  // really gone.
  EXPECT_EQ(s_.display->content->childCount(), 200);
}

TEST_F(LevelsPanelTest, GridScrollsToTheFrontierOnlyWhenItLiesInsideTheRange) {
  struct Case {
    int maxLevelsPlayed;
    int group;
    const char* line;  // nullptr: no scroll
  };
  for (const Case c : {Case{250, 1, "Move scroller to 0.75"}, Case{201, 1, "Move scroller to 0.995"}, Case{200, 1, nullptr},
                       Case{450, 1, nullptr}, Case{400, 1, nullptr}, Case{0, 0, nullptr}}) {
    SCOPED_TRACE(c.maxLevelsPlayed);
    SetMaxLevelsPlayed(c.maxLevelsPlayed);
    OpenPanel();
    s_.panel->CloseLevelsButtonDisplay();
    app_->Step();
    s_.panel->OpenLevelsButtonDisplay(c.group * 200, c.group * 200 + 200);
    platform::ClearLogLines();
    app_->RunFor(0.35);
    EXPECT_TRUE(Lines().empty());
    app_->RunFor(0.1);
    const std::vector<std::string> lines = Lines();
    if (c.line == nullptr) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{c.line}));
    app_->RunFor(0.6);
    const float target = 1.0f - static_cast<float>(c.maxLevelsPlayed - 200) / 200.0f;
    EXPECT_NEAR(s_.display->levelButtonScroller->verticalNormalizedPosition(), target, 1e-4f);
  }
}

TEST_F(LevelsPanelTest, ALevelTapStoresTheLevelAndALockedOneDoesNothing) {
  SetMaxLevelsPlayed(6);
  platform::prefs::SetInt(AppConstant::currentLevel, 6);
  OpenPanel();
  s_.panel->OpenLevelsButtonDisplay(0, 200);
  app_->Step();
  const std::vector<LevelButtonIndex*> buttons = GridButtons();
  ASSERT_GE(buttons.size(), 8u);

  // Position 7 is past the frontier at 6.
  Tap(buttons[7]->gameObject());  // level 8: locked
  EXPECT_EQ(platform::prefs::GetInt(AppConstant::currentLevel), 6);
  // Calls the handler directly, past the button that would hold the tap back, so the handler has
  // to check the lock itself.
  buttons[7]->OnPointerClick();
  EXPECT_EQ(platform::prefs::GetInt(AppConstant::currentLevel), 6);
  EXPECT_TRUE(Played().empty());

  Tap(buttons[4]->gameObject());  // level 5
  // Levels are stored by zero-based position, so level 5 is kept as 4.
  EXPECT_EQ(platform::prefs::GetInt(AppConstant::currentLevel), 4);
  EXPECT_EQ(platform::prefs::GetInt(AppConstant::maxLevelsPlayed), 6);  // the frontier stays
  // A single click sound in the whole test shows that both tries on the locked level were silent.
  EXPECT_EQ(Played(), (std::vector<std::string>{"BottomUIBtnClick"}));
}

TEST_F(LevelsPanelTest, ButtonsStartTheirCataloguePositionAndARangePastTheCatalogueIsCut) {
  // Numbers that do not match positions (a generated catalogue may repeat them).
  Writer().levelsData.levels[1].levelNumber = 1;
  // Number and position now disagree, which shows which of the two each part of the button uses.
  Writer().levelsData.levels[2].levelNumber = 9;
  // Leaves 197 of the group's 200 levels without a record, so the grid must not read past the end
  // of the list.
  Writer().starsData->stars.resize(3);
  SetMaxLevelsPlayed(2);
  OpenPanel();
  s_.panel->OpenLevelsButtonDisplay(0, 200);
  app_->Step();
  std::vector<LevelButtonIndex*> buttons = GridButtons();
  ASSERT_EQ(buttons.size(), 200u);
  EXPECT_EQ(buttons[1]->levelNumber->text, "1");
  EXPECT_EQ(buttons[1]->levelIndex, 1);
  EXPECT_EQ(buttons[2]->levelNumber->text, "9");
  EXPECT_EQ(buttons[2]->levelIndex, 2);
  // The lock goes by position: 2 is the frontier and open, although the button shows 9.
  EXPECT_TRUE(buttons[2]->button->interactable);
  EXPECT_FLOAT_EQ(buttons[3]->starsfill->fillAmount, 0.0f);  // no star record
  buttons[2]->OnPointerClick();
  // The position is stored, not the number 9 on the button.
  EXPECT_EQ(platform::prefs::GetInt(AppConstant::currentLevel), 2);

  s_.panel->CloseLevelsButtonDisplay();
  app_->Step();
  platform::ClearLogLines();
  // Asks for 200 levels where the catalogue has 100 left; the grid makes those 100 and logs the
  // cut.
  s_.panel->OpenLevelsButtonDisplay(1000, 1200);
  app_->Step();
  EXPECT_EQ(GridButtons().size(), 100u);
  EXPECT_TRUE(platform::LogContains("goes past the catalogue's 1100 levels"));
}

}  // namespace
