#include "purchases/in_app_manager.h"

#include <string>

#include "ads/ads_manager_sort.h"
#include "economy/app_constant.h"
#include "economy/player_info.h"
#include "economy/wallet.h"
#include "flow/screen_flow.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "presentation/audio_manager.h"
#include "purchases/my_iap_manager.h"
#include "purchases/vip_unsub.h"
#include "presentation/crediting.h"
#include "services/remote_data_holder.h"

namespace {

// The game screen's flying effect of a booster kind (nullptr without a screen flow).
platform::GameObject* Lerp(const SceneContext& scene, BoostersType type) {
  return scene.screens != nullptr ? scene.screens->FlyingEffect(type) : nullptr;
}

platform::GameObject* GemsLerp(const SceneContext& scene) {
  return scene.screens != nullptr ? scene.screens->GemsEffect() : nullptr;
}

void SaveProfile(const SceneContext& scene) {
  if (Wallet* wallet = scene.wallet) wallet->Save();
}

Booster* BoosterOf(const SceneContext& scene, BoostersType type) {
  const Wallet* wallet = scene.wallet;
  return wallet != nullptr ? wallet->GetBooster(type) : nullptr;
}

void AddBoosters(const SceneContext& scene, BoostersType type, int count) {
  if (Booster* b = BoosterOf(scene, type)) b->SetCount(b->Count() + count);
}

void ShowEffect(platform::GameObject* effect) {
  if (effect != nullptr) effect->SetActive(true);
}

void FloatingText(const SceneContext& scene, int amount) {
  if (ScreenFlow* screens = scene.screens) screens->AddBoosterText(amount);
}

void RefreshBooster(const SceneContext& scene, BoostersType type) {
  if (ScreenFlow* screens = scene.screens) screens->UpdateBoosterUI(type);
}

// A booster item: the count, its fly-in, "+N", its display, the profile saved.
void GrantBoosters(const SceneContext& scene, BoostersType type, int count, platform::GameObject* effect) {
  AddBoosters(scene, type, count);
  ShowEffect(effect);
  FloatingText(scene, count);
  RefreshBooster(scene, type);
  SaveProfile(scene);
}

void GrantGems(const SceneContext& scene, int gems) {
  crediting::ChangeGems(scene, gems);
  FloatingText(scene, gems);
  ShowEffect(GemsLerp(scene));
  SaveProfile(scene);
}

// Remove-ads: the stored state the ad manager reads (interstitials stop, no banner at the next
// start), the banner on screen hidden, and every remove-ads button of the screen made
// non-interactive.
void RemoveAds(const SceneContext& scene) {
  prefs_table::RemoveAd.Set(1);
  if (AdsManagerSort* ads = scene.run.ads) ads->HideBanner();
  if (ScreenFlow* screens = scene.screens) screens->DisableRemoveAdButtons();
}

void UnlockEverything(const SceneContext& scene) {
  Wallet* wallet = scene.wallet;
  if (wallet == nullptr || wallet->profile() == nullptr) return;
  Commodities& c = wallet->profile()->economy.commodities;
  for (auto& s : c.skins) s->isLocked = false;
  for (auto& b : c.backgrounds) b->isLocked = false;
  platform::Log("Unlocked every skin and background");
  SaveProfile(scene);
}

}  // namespace

void InAppManager::Start() {
  if (isAd && prefs_table::RemoveAd.Get() == 1) {
    if (auto* b = gameObject().GetComponent<platform::Button>()) b->interactable = false;
  }
}

void InAppManager::PurchaseSucessfull() {
  PlaySound(SoundName::GemCollectSound);
  if (isHint) GrantBoosters(scene, BoostersType::hint, hint, Lerp(scene, BoostersType::hint));
  if (isExtraTube) GrantBoosters(scene, BoostersType::addTube, addTube, Lerp(scene, BoostersType::addTube));
  if (isUndo) GrantBoosters(scene, BoostersType::undo, undo, Lerp(scene, BoostersType::undo));
  if (isSkipLevel) GrantBoosters(scene, BoostersType::skipelevel, skipLevel, Lerp(scene, BoostersType::skipelevel));
  if (isGem) GrantGems(scene, gems);
  if (isAd) {
    prefs_table::RemoveAd.Set(1);
    GrantGems(scene, gems);
    if (ScreenFlow* screens = scene.screens) screens->HideRemoveAdPanel();
    RemoveAds(scene);
    SaveProfile(scene);
  }
  if (isSpecialOffersPanel) {
    crediting::ChangeGems(scene, gems);
    AddBoosters(scene, BoostersType::skipelevel, skipLevel);
    AddBoosters(scene, BoostersType::undo, undo);
    AddBoosters(scene, BoostersType::addTube, addTube);
    AddBoosters(scene, BoostersType::hint, hint);
    for (BoostersType t : {BoostersType::hint, BoostersType::undo, BoostersType::skipelevel, BoostersType::addTube}) {
      RefreshBooster(scene, t);
    }
    StartCoroutine(OfferAnimation(0.9f));
    SaveProfile(scene);
  }
  if (isUnlockEverything) UnlockEverything(scene);
}

platform::Task InAppManager::OfferAnimation(float t) {
  platform::GameObject* backdrop = scene.screens != nullptr ? scene.screens->GemsBackdrop() : nullptr;
  if (backdrop != nullptr) backdrop->SetActive(true);
  FloatingText(scene, gems);
  if (platform::GameObject* g = GemsLerp(scene)) {
    g->SetActive(false);
    g->SetActive(true);
  }
  co_await platform::WaitForSeconds{t};
  const BoostersType effects[] = {BoostersType::hint, BoostersType::undo, BoostersType::skipelevel, BoostersType::addTube};
  const int amounts[] = {hint, undo, skipLevel, addTube};
  for (int i = 0; i < 4; ++i) {
    PlaySound(SoundName::GemCollectSound);
    FloatingText(scene, amounts[i]);
    ShowEffect(Lerp(scene, effects[i]));
    co_await platform::WaitForSeconds{t};
  }
  if (backdrop != nullptr) backdrop->SetActive(false);
}

void InAppManager::Restore() {
  if (isUnlockEverything) UnlockEverything(scene);
  if (!isAd) return;
  platform::Log("Restore Ads");
  RemoveAds(scene);
  SaveProfile(scene);
}

// The holder and the labels are filled from the same values, so the panel shows the amounts that
// PurchaseSucessfull will grant. Either part may be missing.
void FillOffer(InAppManager* holder, const OfferLabels& labels, const OfferContents& c, const char* prefix) {
  if (holder != nullptr) {
    holder->gems = c.gems;
    holder->hint = c.hint;
    holder->undo = c.undo;
    holder->skipLevel = c.skip;
    holder->addTube = c.addTube;
  }
  const std::pair<platform::Text*, int> texts[] = {
      {labels.gems, c.gems}, {labels.hint, c.hint}, {labels.undo, c.undo}, {labels.skip, c.skip}, {labels.addTube, c.addTube}};
  for (const auto& [label, value] : texts) {
    if (label != nullptr) label->text = prefix + std::to_string(value);
  }
}

OfferContents SpecialOfferContents() {
  const auto r = CurrentRemoteData();
  // Filled by position, in the order of OfferContents: gems, hint, undo, skip, addTube. All five
  // are plain numbers, so a swapped pair would still compile; the label lists in the panels' Start
  // rely on order in the same way.
  return {r->special_gems, r->special_hint, r->special_undo, r->special_skip, r->special_addTube};
}
OfferContents JumboOfferContents() {
  const auto r = CurrentRemoteData();
  return {r->jumbo_gems, r->jumbo_hint, r->jumbo_undo, r->jumbo_skip, r->jumbo_addTube};
}
OfferContents MegaOfferContents() {
  const auto r = CurrentRemoteData();
  return {r->mega_gems, r->mega_hint, r->mega_undo, r->mega_skip, r->mega_addTube};
}

void SpecialOfferPanel::Start() {
  FillOffer(specialOffer, {specialGems, specialHint, specialUndo, specialSkip, specialAddTube}, SpecialOfferContents());
}
void JumboOfferPanel::Start() {
  FillOffer(jumboOffer, {jumboGems, jumboHint, jumboUndo, jumboSkip, jumboAddTube}, JumboOfferContents());
}
void MegaOfferPanel::Start() { FillOffer(megaOffer, {megaGems, megaHint, megaUndo, megaSkip, megaAddTube}, MegaOfferContents()); }

void RemoveAdPanel::CloseBtn() {
  PlaySound(SoundName::PanelClose);
  // Switched off before the tween, since an animator that drives the scale would overwrite the
  // tween's values.
  if (auto* a = gameObject().GetComponent<platform::Animator>()) a->SetEnabled(false);
  if (panel == nullptr) {
    gameObject().SetActive(false);
    return;
  }
  platform::GameObject* self = &gameObject();
  // The whole object is hidden only when the 0.25 s shrink has ended; without a panel to shrink it
  // is hidden at once.
  platform::DOScale(panel->transform(), platform::Vec3{0.1f, 0.1f, 0.1f}, 0.25f).OnComplete([self] { self->SetActive(false); });
}

void RemoveAdPanel::SpiralRotation() {
  if (auto* a = gameObject().GetComponent<platform::Animator>()) a->SetEnabled(false);
  if (spiral == nullptr) return;
  // 999 turns of 2.5 s last about 41 minutes.
  platform::DOLocalRotate(spiral->transform(), -359.9f, 2.5f).SetLoops(999);
}

void VIPMembershipPanel::SubscribeSucess() {
  Wallet* wallet = scene.wallet;
  if (wallet == nullptr || wallet->profile() == nullptr) return;
  PlayerInfo& profile = *wallet->profile();
  platform::FileAction action("membership");  // the snapshot, the unlocks and IsSubscribed together
  Commodities& c = profile.economy.commodities;
  // The snapshot of what was locked is taken when a membership starts, never over a running one.
  if (prefs_table::IsSubscribed.Get() == 0) {
    VIPUnsub vip;
    for (const auto& s : c.skins) vip.skinBeforeSubscribe.push_back(*s);
    for (const auto& b : c.backgrounds) vip.backgroundBeforeSubscribe.push_back(*b);
    VIPUnsub::Save(vip);
  }
  prefs_table::RemoveAd.Set(1);
  for (auto& s : c.skins) s->isLocked = false;
  for (auto& b : c.backgrounds) b->isLocked = false;
  for (Booster& b : profile.economy.boosters) b.isUnlimited = true;
  platform::Log("subscription purchased sucessfully");
  prefs_table::IsSubscribed.Set(1);
  if (ScreenFlow* screens = scene.screens) screens->ShowToast("Subscription successful");
  SaveProfile(scene);
  // The reload comes 2 s later, asked for then rather than held back now: a held load blocks
  // every later one, and this panel may be inactive (a membership restored at start, a deferred
  // one approved after the panel closed), where no task of it would ever release it. A delayed
  // call runs on an inactive object too, and dies with the scene if another load came first.
  Invoke(
      [this] {
        platform::Engine& engine = platform::Engine::Current();
        asyncScene = engine.LoadSceneAsync(engine.activeScene()->buildIndex());
      },
      2.0f, "reload");
}

void VIPMembershipPanel::SubscribeRestore() {
  // Without the check, a restore during a running membership would show the toast and reload the
  // scene again.
  if (prefs_table::IsSubscribed.Get() == 0) SubscribeSucess();
}

void VIPMembershipPanel::Unsubscribe() {
  Wallet* wallet = scene.wallet;
  if (prefs_table::IsSubscribed.Get() == 0 || wallet == nullptr || wallet->profile() == nullptr) return;  // nothing was granted
  PlayerInfo& profile = *wallet->profile();
  platform::FileAction action("membership ended");
  std::optional<VIPUnsub> vip = VIPUnsub::Load();
  // A remove-ads bought on its own stays.
  const MyIAPManager* purchases = scene.run.purchases;
  const bool adsBought = purchases != nullptr && purchases->OwnsProduct("buy_pro");
  if (!adsBought) prefs_table::RemoveAd.Set(0);
  Commodities& c = profile.economy.commodities;
  // Skins and backgrounds bought with unlock-everything stay unlocked.
  const bool everythingBought = purchases != nullptr && purchases->OwnsProduct("unlock_everything");
  if (vip && !everythingBought) {
    for (size_t i = 0; i < c.skins.size() && i < vip->skinBeforeSubscribe.size(); ++i) {
      c.skins[i]->isLocked = vip->skinBeforeSubscribe[i].isLocked;
    }
    for (size_t i = 0; i < c.backgrounds.size() && i < vip->backgroundBeforeSubscribe.size(); ++i) {
      c.backgrounds[i]->isLocked = vip->backgroundBeforeSubscribe[i].isLocked;
    }
  }
  for (Booster& b : profile.economy.boosters) b.isUnlimited = false;
  // Cleared, so that a later membership is granted (and restored) again.
  prefs_table::IsSubscribed.Set(0);
  platform::Log("Unsub");
  SaveProfile(scene);
  if (ScreenFlow* screens = scene.screens) screens->UpdatePowerButtonsUI();
}
