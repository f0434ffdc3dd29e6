// The store's skin, background and booster pages: tiles, markers, tabs, random unlocks.
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "flow/screen_flow.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "presentation/audio_manager.h"
#include "presentation/crediting.h"
#include "rewards/game_store_panel.h"
#include "rewards/watch_video_button.h"
#include "services/analytic_events_sort.h"
#include "services/remote_data_holder.h"

namespace {

using platform::GameObject;

// Accepts null so that callers can pass optional scene objects unchecked; SetInteractable and
// SetLabel do the same.
void SetActive(GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

void SetInteractable(platform::Button* button, bool interactable) {
  if (button != nullptr) button->interactable = interactable;
}

// The label of a button or of an object with a text below it.
void SetLabel(GameObject* object, const std::string& text) {
  if (object == nullptr) return;
  if (auto* label = object->GetComponentInChildren<platform::Text>(true)) label->text = text;
}

// A locked tile is drawn dimmer than an owned one.
constexpr platform::Color kLockedTint{0.60f, 0.64f, 0.78f, 1.0f};

void ShowEntry(StoreTile& tile, bool locked, const std::string& lockedSprite, const std::string& picture) {
  if (auto* frame = tile.gameObject().GetComponent<platform::Image>())
    frame->color = locked ? kLockedTint : platform::Color(1, 1, 1, 1);
  if (tile.picture != nullptr) {
    tile.picture->SetActive(!locked);
    if (auto* image = tile.picture->GetComponent<platform::Image>()) image->sprite = picture;
  }
  if (tile.lockOverlay != nullptr) {
    tile.lockOverlay->gameObject().SetActive(locked);
    if (locked) tile.lockOverlay->sprite = lockedSprite;
  }
  if (!locked) SetActive(tile.cover, false);
}

// The tiles of a grid in order: page by page, within a page in child order. Objects on a page
// that are not tiles are logged and skipped; a missing page is logged.
template <class Selection>
std::vector<Selection*> Tiles(const std::vector<GameObject*>& pages, const char* grid) {
  std::vector<Selection*> tiles;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i] == nullptr) {
      platform::Log(std::string("Store ") + grid + " page " + std::to_string(i + 1) + " is missing");
      continue;
    }
    for (platform::Transform* child : pages[i]->transform().children()) {
      if (auto* tile = child->gameObject().GetComponent<Selection>()) {
        tiles.push_back(tile);
      } else {
        platform::Log(std::string("Store ") + grid + " page " + pages[i]->name +
                      " holds a non-tile: " + child->gameObject().name);
      }
    }
  }
  return tiles;
}

// Refreshes a grid from the economy's list: the k-th tile shows the k-th entry (its type and
// picture follow the entry), locked entries show the lock, the active entry's tile is activated.
// Tiles beyond the list are hidden, with a log line.
template <class Selection, class Record>
void RefreshGrid(const std::vector<Selection*>& tiles, const std::vector<std::shared_ptr<Record>>& list,
                 const std::shared_ptr<Record>& active, const std::string& lockedSprite, const char* grid,
                 const std::function<void(Selection&, const Record&)>& setType,
                 const std::function<std::string(const Record&)>& picture, const std::function<void(Selection&)>& activate) {
  if (tiles.size() > list.size()) {
    platform::Log(std::string("Store ") + grid + " grid has " + std::to_string(tiles.size()) + " tiles for " +
                  std::to_string(list.size()) + " entries: the extra tiles are hidden");
  }
  for (size_t k = 0; k < tiles.size(); ++k) {
    Selection& tile = *tiles[k];
    const Record* entry = k < list.size() ? list[k].get() : nullptr;
    tile.gameObject().SetActive(entry != nullptr);
    if (entry == nullptr) continue;
    setType(tile, *entry);
    ShowEntry(tile, entry->isLocked, lockedSprite, picture(*entry));
    if (active != nullptr && entry->type == active->type) activate(tile);
  }
}

// One marker object serves a whole grid: it is moved below the active tile, so no earlier tile
// needs clearing.
void MoveMarker(GameObject* marker, platform::Transform& under) {
  if (marker == nullptr) return;
  marker->transform().SetParent(&under, false);
  marker->SetActive(true);
}

}  // namespace

void GameStorePanel::Start() {
  Invoke(
      [this] {
        CheckUnlockedSkins();
        CheckBacgroundUnlocked();
      },
      0.1f);
  const auto tuning = CurrentRemoteData();
  // Both skin pages' video buttons pay what their label says.
  WatchVideoButton* ballWatch = ballWatchAdBtn != nullptr ? ballWatchAdBtn->GetComponent<WatchVideoButton>() : nullptr;
  for (WatchVideoButton* watch : {backgroundWatchAdBtn, ballWatch}) {
    if (watch == nullptr) continue;
    watch->gemsCount = tuning->gems_skin_reward;
    SetLabel(&watch->gameObject(), "+" + std::to_string(tuning->gems_skin_reward));
  }
  SetLabel(randomUnlockSkins, "+" + std::to_string(tuning->gems_skin_unlock));
}

// Repeats the turning sound while a reveal runs. StartReveal zeroes the timer, so the first repeat
// comes after a full interval. The timer is reset to 0 rather than reduced, so any overshoot of a
// frame is dropped.
void GameStorePanel::Update() {
  if (!revealing()) return;
  timer += platform::Time().deltaTime;
  if (timer > kRotationSoundEvery) {
    PlaySound(SoundName::RotationSound);
    timer = 0;
  }
}

void GameStorePanel::CheckUnlockedSkins() {
  const PlayerInfo* player = Profile();
  if (player == nullptr) return;
  if (player->GetLockedSkins(true).empty()) SetInteractable(ballRandomBtn, false);
  RefreshGrid<StoreBallSelection, ItemSkin>(
      Tiles<StoreBallSelection>(ballItems, "skin"), player->economy.commodities.skins, player->GetActiveItemSkin(), lockedSprite,
      "skin", [](StoreBallSelection& t, const ItemSkin& e) { t.ballType = e.type; },
      [](const ItemSkin& e) { return "BallsThumbnails/" + std::string(ShapeTypeName(e.type)); },
      [this](StoreBallSelection& t) { ActivateUiSkinItem(t); });
}

// The background twin of CheckUnlockedSkins, with its own button, pages and marker.
void GameStorePanel::CheckBacgroundUnlocked() {
  const PlayerInfo* player = Profile();
  if (player == nullptr) return;
  if (player->GetLockedBackground(true).empty()) SetInteractable(backgroundRandomBtn, false);
  RefreshGrid<StoreBackgroundSelection, Backgorund>(
      Tiles<StoreBackgroundSelection>(backgroundItems, "background"), player->economy.commodities.backgrounds,
      player->GetActiveBackGround(), lockedSprite, "background",
      [](StoreBackgroundSelection& t, const Backgorund& e) { t.bgType = e.type; },
      [](const Backgorund& e) { return "BackGroundThumbnails/" + std::string(BackgroundTypeName(e.type)); },
      [this](StoreBackgroundSelection& t) { ActivateUiBackground(t); });
}

void GameStorePanel::ActivateUiSkinItem(StoreBallSelection& skinUi) {
  MoveMarker(activeBallStatus, skinUi.transform());
  ScreenFlow* screens = scene().screens;
  if (screens == nullptr || Profile() == nullptr) return;
  Profile()->SetActiveItemSkin(skinUi.ballType);
  screens->ApplySkinChoice();
}

void GameStorePanel::ActivateUiBackground(StoreBackgroundSelection& skinUi) {
  MoveMarker(activeBackgroundStatus, skinUi.transform());
  ScreenFlow* screens = scene().screens;
  if (screens == nullptr || Profile() == nullptr) return;
  Profile()->SetActiveBackGround(skinUi.bgType);
  screens->ApplyBackgroundChoice();
}

// Shows one of the three pages and hides the others. Without a pressed object the page still
// changes, but the tab marker, the fade and the sound are skipped.
void GameStorePanel::SwitchPage(GameObject* page, GameObject* pressed, bool sound) {
  SetActive(ballStore, page == ballStore);
  SetActive(backgroundStore, page == backgroundStore);
  SetActive(powerUpStore, page == powerUpStore);
  if (pressed == nullptr) return;
  if (activePanelStatus != nullptr) activePanelStatus->transform().SetParent(&pressed->transform(), false);
  if (page != nullptr) {
    if (auto* group = page->GetComponent<platform::CanvasGroup>()) {
      // Starts from fully transparent so that the page fades in on each switch, even when it was
      // already open.
      group->alpha = 0;
      platform::DOFade(*group, 1, kTabFade);
    }
  }
  if (sound) PlaySound(SoundName::BottomUIBtnClick);
}

// Silent because it is also called from code, by SendToGemPacks, with powerUpTab standing in for
// the pressed object.
void GameStorePanel::ShowPowerUpPage() { SwitchPage(powerUpStore, powerUpTab, false); }

void GameStorePanel::OpenBallStore() { SwitchPage(ballStore, platform::EventSystem::currentSelectedGameObject()); }
void GameStorePanel::OpenBackgroundStore() { SwitchPage(backgroundStore, platform::EventSystem::currentSelectedGameObject()); }
void GameStorePanel::OpenPowerUpStore(GameObject* Obj) { SwitchPage(powerUpStore, Obj); }

// Handles a tap on a skin tile. The selected object may be a child of the tile, so the tile is
// looked up through its parents.
void GameStorePanel::SetActiveItem() {
  GameObject* selected = platform::EventSystem::currentSelectedGameObject();
  if (selected == nullptr) return;
  auto* tile = selected->GetComponentInParent<StoreBallSelection>();
  const PlayerInfo* player = Profile();
  const auto skin = tile != nullptr && player != nullptr ? player->economy.commodities.GetItemSkin(tile->ballType) : nullptr;
  // A locked skin cannot be made active, and during a reveal the choice is refused because
  // EndReveal is about to activate the new item. The click sound plays in either case.
  if (skin != nullptr && !skin->isLocked && !revealing()) {
    ActivateUiSkinItem(*tile);
    SaveProgress();
  }
  PlaySound(SoundName::SimpleUIBtnClick);
}

// Works like SetActiveItem with the same conditions, but plays no click sound.
void GameStorePanel::SetActiveBackground() {
  GameObject* selected = platform::EventSystem::currentSelectedGameObject();
  if (selected == nullptr) return;
  auto* tile = selected->GetComponentInParent<StoreBackgroundSelection>();
  const PlayerInfo* player = Profile();
  const auto bg = tile != nullptr && player != nullptr ? player->economy.commodities.GetBackground(tile->bgType) : nullptr;
  if (bg != nullptr && !bg->isLocked && !revealing()) {
    ActivateUiBackground(*tile);
    SaveProgress();
  }
}

template <class Selection, class Pred>
static Selection* FindTile(const std::vector<GameObject*>& pages, const char* grid, Pred matches) {
  // Compares the type held by each tile, which RefreshGrid writes, so the search depends on the
  // grid having been refreshed. The first match wins, and null means no tile shows the type.
  for (Selection* tile : Tiles<Selection>(pages, grid)) {
    if (matches(*tile)) return tile;
  }
  return nullptr;
}

StoreBallSelection* GameStorePanel::GetUnlockItem(ShapeType type) const {
  return FindTile<StoreBallSelection>(ballItems, "skin", [type](const StoreBallSelection& t) { return t.ballType == type; });
}

StoreBackgroundSelection* GameStorePanel::GetUnlockbackground(BackgroundType type) const {
  return FindTile<StoreBackgroundSelection>(backgroundItems, "background",
                                            [type](const StoreBackgroundSelection& t) { return t.bgType == type; });
}

void GameStorePanel::ItemUnlockScaleUp(GameObject& obj) {
  // Starts with zero width and height and grows to full size in a quarter of a second.
  obj.transform().localScale = {0, 0, 1};
  platform::DOScale(obj.transform(), 1.0f, 0.25f);
}

void GameStorePanel::ShopUIBtnClickSound() { PlaySound(SoundName::ShopUIBtnClick); }

// The not-enough text is shared, so this method and the two below each hide it as well as stopping
// the attention animation on their own page's buttons.
void GameStorePanel::DisableBallAnimator() {
  SetActive(notEnoughCoinText, false);
  panel_widgets::SetAttentionAnimation(ballWatchAdBtn, false);
}

void GameStorePanel::DisableBackgroundAnimator() {
  SetActive(notEnoughCoinText, false);
  if (backgroundWatchAdBtn != nullptr) panel_widgets::SetAttentionAnimation(&backgroundWatchAdBtn->gameObject(), false);
}

void GameStorePanel::DisableHintAnimator() {
  SetActive(notEnoughCoinText, false);
  panel_widgets::SetAttentionAnimation(powerUpWatchBtn, false);
  panel_widgets::SetAttentionAnimation(powerUpShopBtn, false);
}

// Reached from both random unlocks when the gems do not suffice. Without a ScreenFlow it returns
// at once and the store page does not change either.
void GameStorePanel::SendToGemPacks() {
  ScreenFlow* screens = scene().screens;
  if (screens == nullptr) return;
  screens->HomeButton();
  screens->OpenShop(ScreenFlow::kStorePagePos);
  // The gem packs are on the booster page.
  ShowPowerUpPage();
}

void GameStorePanel::ScrollToTile(const std::vector<GameObject*>& pages, platform::PageScroller* scroller,
                                  const StoreTile& tile) {
  // The direct parent is taken as the page, which fits Tiles, where only direct children of a page
  // are collected.
  const platform::Transform* page = tile.transform().parent();
  if (page == nullptr || scroller == nullptr) return;
  const std::optional<int> number = store_rules::PageNumber(page->gameObject().name);
  if (!number.has_value()) {
    platform::Log("Store page name is not a page number: " + page->gameObject().name);
    return;
  }
  if (*number > static_cast<int>(pages.size())) {
    platform::Log("Store page " + page->gameObject().name + " is beyond the " + std::to_string(pages.size()) + " pages");
    return;
  }
  // Page names count from 1 and the scroller from 0, so page 3 snaps to index 2. With three pages,
  // number 4 has already been logged and refused above.
  scroller->SnapTo(*number - 1);
}

void GameStorePanel::OpenRandomItemSkin() {
  PlayerInfo* player = Profile();
  if (player == nullptr || revealing()) return;
  const auto result = store_rules::UnlockRandomSkin(*player, store_rules::PriceOf(openRandomBallGemsPrice));
  if (result.outcome == store_rules::Unlock::NotEnoughGems) {
    SendToGemPacks();
    return;
  }
  SetInteractable(ballRandomBtn, false);
  if (result.outcome == store_rules::Unlock::NothingLocked) return;
  crediting::ChangeGems(scene_, openRandomBallGemsPrice);
  if (ScreenFlow* screens = scene().screens) screens->SubtractBoosterText(openRandomBallGemsPrice);
  SaveProgress();
  StoreBallSelection* tile = GetUnlockItem(result.unlocked->type);
  if (tile != nullptr) ScrollToTile(ballItems, ballScroller, *tile);
  StartReveal(tile, true, tile != nullptr ? &tile->gameObject() : nullptr);
  LogCustomEvent("buy_item_bg_balls");
}

void GameStorePanel::OpenRandomBackgroundSkin() {
  PlayerInfo* player = Profile();
  if (player == nullptr || revealing()) return;
  const int price = CurrentRemoteData()->gems_skin_unlock;
  const auto result = store_rules::UnlockRandomBackground(*player, price);
  if (result.outcome == store_rules::Unlock::NotEnoughGems) {
    SendToGemPacks();
    return;
  }
  SetInteractable(backgroundRandomBtn, false);
  if (result.outcome == store_rules::Unlock::NothingLocked) return;
  StoreBackgroundSelection* tile = GetUnlockbackground(result.unlocked->type);
  if (tile != nullptr) ScrollToTile(backgroundItems, backgroundScroller, *tile);
  crediting::ChangeGems(scene_, -price);
  if (ScreenFlow* screens = scene().screens) screens->SubtractBoosterText(-price);
  SaveProgress();
  GameObject* lock = tile != nullptr && tile->lockOverlay != nullptr ? &tile->lockOverlay->gameObject() : nullptr;
  StartReveal(tile, false, lock);
  LogCustomEvent("buy_item_bg_skin");
}

// Animates the cover of the unlocked tile with two tweens, one for its size and one for its turn;
// the end of the turn calls EndReveal.
void GameStorePanel::StartReveal(StoreTile* tile, bool skin, GameObject* rotated) {
  // Set before the null check because EndReveal reads the `skin` flag from it to know which page
  // to finish.
  reveal_ = Reveal{tile, skin, true, 1, 0};
  timer = 0;
  if (tile == nullptr || tile->cover == nullptr) {
    platform::Log(std::string("No store tile to reveal the unlocked ") + (skin ? "skin" : "background") + " on");
    EndReveal();
    return;
  }
  if (rotated != nullptr) rotated->transform().localEulerZ = 0;
  GameObject* cover = tile->cover;
  cover->SetActive(true);
  // The cover grows while it turns about its vertical axis (drawn as its width following the
  // cosine of the turn).
  const auto apply = [this, cover] {
    // At scale 1.5 and a turn of 60 degrees the cosine is 0.5, so the cover is 0.75 wide and 1.5
    // high. At 90 degrees it has no width, and fabs keeps the width positive beyond that, back to
    // full at 180.
    const float width = std::fabs(std::cos(reveal_.turn * 3.14159265f / 180.0f));
    cover->transform().localScale = {reveal_.scale * width, reveal_.scale, 1};
  };
  apply();
  // Both tweens outlive this function, so `apply` is captured by value. Each changes its own field
  // of reveal_ and redraws from both, so neither overwrites the other's part of the scale.
  platform::DOFloat(
      cover, [this] { return reveal_.scale; },
      [this, apply](float v) {
        reveal_.scale = v;
        apply();
      },
      2.0f, kRevealDuration)
      .SetEase(platform::Ease::InOutSine);
  platform::DOFloat(
      cover, [this] { return reveal_.turn; },
      [this, apply](float v) {
        reveal_.turn = v;
        apply();
      },
      180.0f, kTurnDuration)
      .SetEase(platform::Ease::InOutSine)
      .SetLoops(kTurns)
      .OnComplete([this] { EndReveal(); });
}

void GameStorePanel::EndReveal() {
  // Works on a copy so that reveal_ can be cleared first; the activation and refresh below then
  // run with no reveal in progress.
  const Reveal done = reveal_;
  reveal_ = Reveal{};
  if (done.tile != nullptr && done.tile->cover != nullptr) {
    // The growth tween may still be running when the turn ends. It has to be stopped before the
    // scale is reset, or its next step would overwrite the reset.
    platform::KillTweens(*done.tile->cover);
    done.tile->cover->transform().localScale = {1, 1, 1};
  }
  if (done.skin) {
    // Enabled before the refresh on purpose: CheckUnlockedSkins disables it again if that was the
    // last locked skin.
    SetInteractable(ballRandomBtn, true);
    // A dynamic_cast of a null pointer gives null, so a reveal without a tile skips the activation
    // and still refreshes and saves.
    if (auto* tile = dynamic_cast<StoreBallSelection*>(done.tile)) {
      ItemUnlockScaleUp(tile->gameObject());
      ActivateUiSkinItem(*tile);
    }
    // Runs after the activation so that the grid is drawn with the new skin as the active one; it
    // also hides the cover, as the entry is now unlocked.
    CheckUnlockedSkins();
    SaveProgress();
    PlaySound(SoundName::GemCollectSound);
  } else {
    // The same sequence for backgrounds: enable, activate the new item, then let the refresh
    // disable the button if nothing is locked any more.
    SetInteractable(backgroundRandomBtn, true);
    if (auto* tile = dynamic_cast<StoreBackgroundSelection*>(done.tile)) {
      ItemUnlockScaleUp(tile->gameObject());
      ActivateUiBackground(*tile);
    }
    CheckBacgroundUnlocked();
    PlaySound(SoundName::GemCollectSound);
    SaveProgress();
  }
}
