#include "content/panels_purchases.h"

#include "board/input_lock.h"
#include "content/art_paths.h"
#include "content/scene_art.h"
#include "content/ui_kit.h"
#include "levels/main_menu_pages.h"
#include "levels/notice_panels.h"
#include "levels/ui_manager.h"
#include "platform/sim/sim_purchases.h"
#include "presentation/audio_manager.h"
#include "purchases/in_app_manager.h"
#include "purchases/my_iap_manager.h"

using platform::GameObject;
using namespace ui_kit;

namespace content {
namespace {

// The card shows one product; BUY and CANCEL answer the store once.
class PurchaseCard : public platform::Component {
 public:
  platform::Text* title = nullptr;
  platform::Text* price = nullptr;
  // The reply owed to the store. It is empty when no request is waiting.
  std::function<void(bool)> answer;

  // A request that arrives while another is still open declines the older one first, so replacing
  // the callback never leaves a request without a reply. Both labels must be set beforehand, as
  // they are used without a null check.
  void Show(const platform::Product& p, std::function<void(bool)> a) {
    if (answer) answer(false);
    answer = std::move(a);
    title->text = p.metadata.localizedTitle;
    price->text = p.metadata.localizedPriceString;
    gameObject().SetActive(true);
  }
  void Answer(bool buy) {
    gameObject().SetActive(false);
    // The callback leaves the member before it runs. If it leads straight to another Show, that
    // call finds nothing pending, and its new callback and visible card are not undone when this
    // one returns. The explicit nullptr is needed because a moved-from std::function is not
    // guaranteed to be empty.
    std::function<void(bool)> a = std::move(answer);
    answer = nullptr;
    if (a) a(buy);
  }
  // The registered function holds a raw pointer to this card, so it is withdrawn before the card
  // goes. A request still open counts as declined.
  void OnDestroy() override {
    platform::SetPurchaseConfirmation(nullptr);
    if (answer) answer(false);
  }
};

// An offer pop-up's contents: a row of five amounts under their pictures.
OfferLabels MakeOfferRow(platform::Transform* parent, float y) {
  // Icons, names and the returned labels share one order: gems, hint, undo, skip, add tube.
  // Changing it in one place would put amounts under the wrong picture.
  const std::string icons[] = {scene_art::kGem, std::string(paths::kBoosterHint), std::string(paths::kBoosterUndo),
                               std::string(paths::kBoosterSkip), std::string(paths::kBoosterAddTube)};
  const char* names[] = {"Gems", "Hint", "Undo", "Skip", "AddTube"};
  platform::Text* labels[5] = {};
  for (int i = 0; i < 5; ++i) {
    // Centres the row on the parent: i = 0 gives x = -300, i = 2 gives 0 and i = 4 gives 300. The
    // 150 step equals the label width, so neighbouring labels touch without overlapping.
    const float x = (static_cast<float>(i) - 2.0f) * 150.0f;
    MakeIcon(parent, std::string(names[i]) + "Icon", {x, y + 50}, {90, 90}, icons[i]);
    labels[i] = MakeText(parent, names[i], {x, y - 30}, {150, 60}, "", 44, colors::kOnPanel, true);
  }
  return {labels[0], labels[1], labels[2], labels[3], labels[4]};
}

template <class Panel>
Panel* BuildOffer(platform::Transform* panels, UiManager& ui, NoticePanels& notices, const char* title, const char* objectName,
                  const std::string& productId) {
  GameObject* box = nullptr;
  GameObject* offer = MakeModal(panels, title, {900, 1000}, title, &box);
  offer->name = objectName;
  auto* panel = offer->AddComponent<Panel>();
  const OfferLabels labels = MakeOfferRow(&box->transform(), 150);
  GameObject* holderObject = platform::CreateGameObject(objectName == std::string("SpecialOfferPanel") ? "specialOffer"
                                                        : objectName == std::string("JumboOfferPanel") ? "jumboOffer"
                                                                                                       : "megaOffer");
  holderObject->transform().SetParent(&box->transform(), false);
  InAppManager* holder = AddPurchase(*holderObject, &box->transform(), productId, {0, -120}, {520, 140});
  holder->isSpecialOffersPanel = true;
  if constexpr (std::is_same_v<Panel, SpecialOfferPanel>) {
    panel->specialOffer = holder;
    panel->specialGems = labels.gems, panel->specialHint = labels.hint, panel->specialUndo = labels.undo;
    panel->specialSkip = labels.skip, panel->specialAddTube = labels.addTube;
  } else if constexpr (std::is_same_v<Panel, JumboOfferPanel>) {
    panel->jumboOffer = holder;
    panel->jumboGems = labels.gems, panel->jumboHint = labels.hint, panel->jumboUndo = labels.undo;
    panel->jumboSkip = labels.skip, panel->jumboAddTube = labels.addTube;
  } else {
    panel->megaOffer = holder;
    panel->megaGems = labels.gems, panel->megaHint = labels.hint, panel->megaUndo = labels.undo;
    panel->megaSkip = labels.skip, panel->megaAddTube = labels.addTube;
  }
  panel->Start();  // contents from the start, for a purchase delivered before the pop-up shows
  UiManager* u = &ui;
  MakeButton(&box->transform(), "CloseBtn", {0, -330}, {360, 110}, colors::kPanelLight, "CLOSE", 44, [u, offer] {
    u->PlayClosePanelSound();
    u->ClosePanel(offer);
    if (InputLock* lock = u->scene().inputLock) lock->Release(LockReason::OfferPopUp);
  });
  notices.popUpInAppPanels.push_back(offer);
  return panel;
}

}  // namespace

InAppManager* AddPurchase(GameObject& holderObject, platform::Transform* parent, const std::string& productId, platform::Vec2 pos,
                          platform::Vec2 size, IAPButtonDemo** button) {
  auto* holder = holderObject.AddComponent<InAppManager>();
  platform::Button* buy = MakeButton(parent, "BuyBtn", pos, size, colors::kGreen, "BUY", size.y * 0.42f, {});
  auto* iap = buy->gameObject().AddComponent<IAPButtonDemo>();
  iap->productId = productId;
  if (auto* caption = buy->transform().Find("Text")) iap->priceText = caption->gameObject().GetComponent<platform::Text>();
  iap->onPurchaseComplete.AddListener([holder](const platform::Product&) { holder->PurchaseSucessfull(); });
  iap->onPurchaseRestore.AddListener([holder](const platform::Product&) { holder->Restore(); });
  if (button != nullptr) *button = iap;
  return holder;
}

void BuildPurchasePanels(platform::Transform* panels, UiManager& ui, NoticePanels& notices, MainMenuPages& menu) {
  UiManager* u = &ui;
  // Remove ads.
  GameObject* box = nullptr;
  notices.removeAdPanel = MakeModal(panels, "RemoveAdPanel", {860, 900}, "NO ADS", &box);
  auto* removeAd = notices.removeAdPanel->AddComponent<RemoveAdPanel>();
  removeAd->panel = box;
  removeAd->spiral = &MakeIcon(&box->transform(), "spiral", {0, 180}, {300, 300}, std::string(paths::kSunRays),
                               platform::Color(1.0f, 0.78f, 0.35f, 0.9f))
                          ->gameObject();
  MakeIcon(&box->transform(), "NoAdsIcon", {0, 180}, {170, 170}, std::string(paths::kNoAds));
  MakeText(&box->transform(), "Message", {0, 20}, {760, 120}, "Play without advertising.", 46, colors::kOnPanel);
  IAPButtonDemo* buyPro = nullptr;
  InAppManager* adHolder =
      AddPurchase(*notices.removeAdPanel, &box->transform(), "tubesort_buy_pro", {0, -120}, {520, 140}, &buyPro);
  adHolder->isAd = true;
  menu.removeAdButtons.push_back(buyPro->gameObject().GetComponent<platform::Button>());
  MakeButton(&box->transform(), "VIPBtn", {0, -250}, {360, 90}, colors::kBlue, "VIP", 40, [u] {
    u->PlaySimpleButtonClickSound();
    if (GameObject* vip = platform::FindObject("VIPMembershipPanel", true)) u->OpenPanel(vip);
  });
  MakeButton(&box->transform(), "CloseBtn", {0, -360}, {360, 90}, colors::kPanelLight, "CLOSE", 40,
             [removeAd] { removeAd->CloseBtn(); });

  BuildOffer<SpecialOfferPanel>(panels, ui, notices, "SPECIAL OFFER", "SpecialOfferPanel", "offer_special");
  BuildOffer<JumboOfferPanel>(panels, ui, notices, "JUMBO OFFER", "JumboOfferPanel", "offer_jumbo");
  BuildOffer<MegaOfferPanel>(panels, ui, notices, "MEGA OFFER", "MegaOfferPanel", "offer_mega");

  // VIP membership: monthly (purchaseBtn) or yearly.
  GameObject* vipPanel = MakeModal(panels, "VIPMembershipPanel", {900, 1000}, "VIP", &box);
  auto* vip = vipPanel->AddComponent<VIPMembershipPanel>();
  MakeText(&box->transform(), "Message", {0, 200}, {800, 200}, "No ads, every ball and background,\nunlimited boosters", 40,
           colors::kOnPanel);
  // Beside them, unlock-everything: every ball and background for good, through its holder.
  GameObject* unlockHolder = platform::CreateGameObject("unlockEverything");
  unlockHolder->transform().SetParent(&box->transform(), false);
  auto* unlock = unlockHolder->AddComponent<InAppManager>();
  unlock->isUnlockEverything = true;
  const struct {
    const char* id;
    const char* name;
    float y;
    bool membership;
  } plans[] = {{MyIAPManager::MONTHLY, "purchaseBtn", 60, true},
               {MyIAPManager::YEARLY, "yearlyBtn", -80, true},
               {"tubesort_unlock_everything", "unlockEverythingBtn", -220, false}};
  for (const auto& plan : plans) {
    platform::Button* b = MakeButton(&box->transform(), plan.name, {0, plan.y}, {560, 130},
                                     plan.membership ? colors::kGreen : colors::kBlue, "", 48, {});
    auto* iap = b->gameObject().AddComponent<IAPButtonDemo>();
    iap->productId = plan.id;
    platform::Text* title = MakeText(&b->transform(), "Title", {0, 22}, {540, 60}, "", 36, colors::kText, true);
    platform::Text* price = MakeText(&b->transform(), "Price", {0, -28}, {540, 50}, "", 34, colors::kText);
    iap->titleText = title;
    iap->priceText = price;
    if (!plan.membership) {
      iap->onPurchaseComplete.AddListener([unlock](const platform::Product&) { unlock->PurchaseSucessfull(); });
      iap->onPurchaseRestore.AddListener([unlock](const platform::Product&) { unlock->Restore(); });
      continue;
    }
    iap->onPurchaseComplete.AddListener([vip](const platform::Product&) { vip->SubscribeSucess(); });
    iap->onPurchaseRestore.AddListener([vip](const platform::Product&) { vip->SubscribeRestore(); });
    iap->onUnsubscibe.AddListener([vip](const platform::Product&) { vip->Unsubscribe(); });
    if (vip->purchaseBtn == nullptr) vip->purchaseBtn = b;
  }
  MakeButton(&box->transform(), "CloseBtn", {0, -370}, {360, 100}, colors::kPanelLight, "CLOSE", 44, [u, vipPanel] {
    u->PlayClosePanelSound();
    u->ClosePanel(vipPanel);
  });
}

void BuildPurchaseCard(platform::Transform* top) {
  // Far larger than the 1080 x 1920 layout, so the shade still reaches the edges on other screen
  // shapes.
  platform::Image* dim = MakeImage(top, "PurchaseCard", {0, 0}, {2000, 4000}, platform::Color(0, 0, 0, 0.55f));
  auto* card = dim->gameObject().AddComponent<PurchaseCard>();
  platform::Image* box = MakeImage(&dim->transform(), "Card", {0, 0}, {760, 560}, colors::kWhite, scene_art::kPanel);
  MakeText(&box->transform(), "Store", {0, 210}, {700, 60}, "STORE", 36, colors::kOnPanelMuted, true);
  card->title = MakeText(&box->transform(), "Product", {0, 110}, {700, 90}, "", 56, colors::kOnPanel, true);
  card->price = MakeText(&box->transform(), "Price", {0, 10}, {700, 80}, "", 60, colors::kAccent, true);
  MakeButton(&box->transform(), "BUY", {-170, -170}, {300, 130}, colors::kGreen, "BUY", 52, [card] { card->Answer(true); });
  MakeButton(&box->transform(), "CANCEL", {170, -170}, {300, 130}, colors::kPanelLight, "CANCEL", 44,
             [card] { card->Answer(false); });
  dim->gameObject().SetActive(false);
  // Registered last, once the labels Show writes to exist.
  platform::SetPurchaseConfirmation(
      [card](const platform::Product& p, std::function<void(bool)> answer) { card->Show(p, std::move(answer)); });
}

}  // namespace content
