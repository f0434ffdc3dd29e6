// The chest panel: nine chests in a 3 x 3 grid over their prize labels, the key icons, the
// claim and watch-ad buttons and the close button.
#include <string>

#include "content/art_paths.h"
#include "content/panels.h"
#include "content/scene_art.h"
#include "content/ui_kit.h"
#include "rewards/chest_panel.h"
#include "rewards/watch_video_button.h"

namespace content {

using platform::GameObject;
using namespace ui_kit;

// The click handler is left empty; presses are for the WatchVideoButton component added at the
// end. That component starts with no panel attached, so a caller that wants a panel served must
// set the link itself, as BuildChestPanel does through chestPanel.
platform::Button* MakeVideoRewardButton(platform::Transform* parent, platform::Vec2 pos, const std::string& caption) {
  platform::Button* watch = MakeButton(parent, "watchAdBtn", pos, {640, 140}, colors::kGreen, "", 0, {});
  MakeIcon(&watch->transform(), "Video", {-250, 0}, {70, 70}, std::string(paths::kVideo));
  MakeText(&watch->transform(), "Text", {40, 0}, {520, 120}, caption, 44, CaptionOn(colors::kGreen), true);
  watch->interactable = false;  // until a video is loaded
  watch->gameObject().AddComponent<WatchVideoButton>();
  return watch;
}

ChestPanel* BuildChestPanel(const SceneCanvases& canvases) {
  GameObject* box = nullptr;
  GameObject* root = MakeModal(canvases.panels, "ChestPanel", {980, 1500}, "OPEN A CHEST", &box);
  box->name = "panel";
  auto* chest = root->AddComponent<ChestPanel>();
  chest->panel = box;
  chest->activekey = scene_art::kKeyActive;
  chest->deActivekey = scene_art::kKeyInactive;
  platform::Transform* b = &box->transform();

  // Key icons, under the title.
  GameObject* keys = MakeNode(b, "chesskeyesObj", {0, 520}, {400, 100});
  for (int i = 0; i < 3; ++i) {
    chest->chesskeyesObj.push_back(MakeIcon(&keys->transform(), "key" + std::to_string(i),
                                            {-110.0f + 110.0f * static_cast<float>(i), 0}, {90, 90}, scene_art::kKeyInactive));
  }

  // The prizes first, so that the chests cover them once gathered.
  GameObject* grid = MakeNode(b, "chestbuttons", {0, 60}, {840, 780});
  GameObject* labels = MakeNode(b, "gemsCountTexts", {0, 60}, {840, 780});
  for (int i = 0; i < 9; ++i) {
    const platform::Vec2 at{-270.0f + 270.0f * static_cast<float>(i % 3), 260.0f - 260.0f * static_cast<float>(i / 3)};
    GameObject* prize = MakeNode(&labels->transform(), "gems" + std::to_string(i), at, {220, 200});
    platform::Text* label = MakeText(&prize->transform(), "Text", {0, -60}, {220, 70}, "+0", 50, colors::kOnPanel, true);
    // The gem shrinks away with its label.
    MakeIcon(&label->transform(), "Gem", {0, 90}, {110, 110}, std::string(paths::kGem))->preserveAspect = true;
    chest->gemsCountTexts.push_back(label);
  }
  grid->transform().SetAsLastSibling();
  for (int i = 0; i < 9; ++i) {
    const platform::Vec2 at{-270.0f + 270.0f * static_cast<float>(i % 3), 260.0f - 260.0f * static_cast<float>(i / 3)};
    platform::Button* button =
        MakeButton(&grid->transform(), "chest" + std::to_string(i), at, {230, 210}, platform::Color(1, 1, 1, 0), "", 0, {});
    button->gameObject().GetComponent<platform::Image>()->raycastTarget = true;
    platform::Image* closed = MakeIcon(&button->transform(), "Closed", {0, 0}, {220, 190}, std::string(paths::kChestClosed));
    closed->preserveAspect = true;
    platform::Image* open = MakeIcon(&button->transform(), "Open", {0, 0}, {220, 190}, std::string(paths::kChestOpen));
    open->preserveAspect = true;
    open->gameObject().SetActive(false);
    button->gameObject().AddComponent<platform::CanvasGroup>();
    button->onClick.AddListener([chest, button] { chest->ChessClick(button); });
    chest->chestbuttons.push_back(button);
  }

  // Claim opens the first chest still closed; the watch-ad button waits for the ads.
  chest->claimBtn = MakeButton(b, "claimBtn", {0, -470}, {460, 140}, colors::kGreen, "CLAIM", 60, [chest] {
    for (platform::Button* c : chest->chestbuttons) {
      if (c->interactable) {
        chest->ChessClick(c);
        return;
      }
    }
  });
  platform::Button* watch = MakeVideoRewardButton(b, {0, -470}, "WATCH: +1 KEY");
  chest->watchAdBtn = &watch->gameObject();
  watch->gameObject().GetComponent<WatchVideoButton>()->chestPanel = chest;
  chest->closeBtn =
      MakeButton(b, "closeBtn", {0, -630}, {340, 100}, colors::kPanelLight, "CLOSE", 42, [chest] { chest->CloseBtn(); });
  return chest;
}

}  // namespace content
