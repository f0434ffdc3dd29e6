#include "platform/assets.h"
#include "platform/sim/sim_purchases.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/clock.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/signing.h"

namespace platform {
namespace {

// Holds the one confirmation hook of the process, shared by every SimPurchases. While it is empty,
// InitiatePurchase goes ahead without asking.
PurchaseConfirmation& Confirmation() {
  static PurchaseConfirmation show;
  return show;
}

// The run's store key and a second key a forger would sign with, each made once per process
// when first needed (a 2048-bit key takes a tenth of a second or more: not at start).
const signing::Key& RunKey(bool forger) {
  if (!forger) {
    static const signing::Key store;
    return store;
  }
  static const signing::Key other;
  return other;
}

const char* const kOutcomes[] = {"success",          "cancelled",        "declined", "unavailable",       "duplicate",
                                 "deferred_approve", "deferred_decline", "pending",  "signature_invalid", "unknown"};
const char* const kStores[] = {"GooglePlay", "AppleAppStore"};
// The empty entry lets the setting be switched off again; Deliver acts on the others.
const char* const kTampers[] = {"", "forge", "alter", "other_product", "replay", "not_purchased"};

bool OneOf(std::string_view v, const auto& list) { return std::find(std::begin(list), std::end(list), v) != std::end(list); }

std::optional<bool> BoolText(std::string_view v) {
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  return std::nullopt;
}

// Returns the tick count unscaled, so it relies on DateTime counting in milliseconds; Charge adds
// milliseconds to the result.
int64_t ToMs(DateTime t) { return t.time_since_epoch().count(); }

int64_t SystemMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

constexpr size_t kMaxLedgerBytes = 256 * 1024;
constexpr size_t kMaxLedgerEntries = 1000;
constexpr size_t kMaxIdBytes = 128;
constexpr size_t kMaxReceiptBytes = 16 * 1024;
constexpr int64_t kDayMs = 24LL * 3600 * 1000;

// A subscription's period: a year for the yearly ones, else a month.
int64_t PeriodMs(std::string_view productId) {
  return productId.find("year") != std::string_view::npos ? 365 * kDayMs : 30 * kDayMs;
}

bool Listed(const std::vector<std::string>& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

std::string LedgerPath() { return PersistentDataPath() + "/SimStore.json"; }

// Accepts 1 to 128 ASCII letters, digits, '_', '-' and '.'. This shuts out ',' and '@', which
// separate the parts of the "owned" setting.
bool IdOk(const std::string& s) {
  if (s.empty() || s.size() > kMaxIdBytes) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
  });
}

}  // namespace

// Has no content because only its lifetime matters: alive_ holds the strong reference, and posted
// calls hold weak ones that expire with the store.
struct SimPurchases::Alive {};

void SetPurchaseConfirmation(PurchaseConfirmation show) { Confirmation() = std::move(show); }

std::string DefaultStoreCataloguePath() { return AssetPath("store/IAPProductCatalog.json"); }

// Gives an empty list, with a warning, when the file can't be read or is over 1 MiB.
std::vector<ProductDefinition> DefaultProductCatalog() {
  std::string error;
  std::optional<std::string> text = ReadWholeFile(DefaultStoreCataloguePath(), 1 << 20, &error);
  if (!text) {
    LogWarning("store catalogue not read: " + DefaultStoreCataloguePath());
    return {};
  }
  return ParseStoreCatalogue(*text);
}

bool ApplySimStoreSetting(SimStoreSettings& s, std::string_view key, std::string_view value, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = std::string(key) + ": " + why;
    return false;
  };
  if (key == "outcome" || key.starts_with("outcome.")) {
    if (!OneOf(value, kOutcomes)) return fail("unknown outcome " + std::string(value));
    if (key == "outcome") {
      s.outcome = value;
    } else {
      s.outcomes[std::string(key.substr(8))] = value;
    }
    return true;
  }
  if (key == "init_failure") {
    for (auto r : {InitializationFailureReason::PurchasingUnavailable, InitializationFailureReason::NoProductsAvailable,
                   InitializationFailureReason::AppNotKnown}) {
      if (InitializationFailureReasonName(r) == value) {
        s.initFailure = value;
        return true;
      }
    }
    if (value.empty()) {
      s.initFailure.clear();
      return true;
    }
    return fail("unknown reason " + std::string(value));
  }
  if (key == "owned") {
    s.owned.clear();
    std::string_view rest = value;
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      std::string_view item = rest.substr(0, comma);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      SimOwnedProduct o;
      const size_t at = item.find('@');
      o.productId = item.substr(0, at);
      if (at != std::string_view::npos) {
        std::string_view dates = item.substr(at + 1);
        const size_t at2 = dates.find('@');
        auto purchase = ParseIsoTime(dates.substr(0, at2));
        if (!purchase) return fail("not an ISO-8601 time: " + std::string(dates.substr(0, at2)));
        o.purchaseMs = ToMs(*purchase);
        if (at2 != std::string_view::npos) {
          auto expiry = ParseIsoTime(dates.substr(at2 + 1));
          if (!expiry) return fail("not an ISO-8601 time: " + std::string(dates.substr(at2 + 1)));
          o.expiryMs = ToMs(*expiry);
        }
      }
      if (!IdOk(o.productId)) return fail("not a product id: " + std::string(o.productId));
      s.owned.push_back(std::move(o));
    }
    return true;
  }
  if (key == "deferred_seconds") {
    double d = 0;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, d);
    if (ec != std::errc() || ptr != end) return fail("not a number");
    if (!(d >= 0 && d <= 60)) return fail("out of 0 .. 60");
    s.deferredSeconds = d;
    return true;
  }
  if (key == "tamper") {
    if (!OneOf(value, kTampers)) return fail("unknown tamper " + std::string(value));
    s.tamper = value;
    return true;
  }
  if (key == "lose_answer" || key == "confirm") {
    auto b = BoolText(value);
    if (!b) return fail("not true or false");
    (key == "confirm" ? s.confirm : s.loseAnswer) = *b;
    return true;
  }
  if (key == "catalogue") {
    s.cataloguePath = value;
    return true;
  }
  if (key == "refund" || key == "revoke" || key == "vanish" || key == "cancel") {
    std::vector<std::string>& list = key == "refund"   ? s.refund
                                     : key == "revoke" ? s.revoke
                                     : key == "vanish" ? s.vanish
                                                       : s.cancel;
    list.clear();
    std::string_view rest = value;
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      const std::string id(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      if (!IdOk(id)) return fail("not a product id: " + id);
      list.push_back(id);
    }
    return true;
  }
  if (key == "store") {
    if (!OneOf(value, kStores)) return fail("unknown store " + std::string(value));
    s.store = value;
    return true;
  }
  if (key == "store_clock") {
    auto at = ParseIsoTime(value);
    if (!at) return fail("not an ISO-8601 time: " + std::string(value));
    s.storeClockMs = ToMs(*at);
    return true;
  }
  return fail("unknown setting");
}

// Turns each JSON value into text so that the file goes through the same checks as a single key
// and value: true becomes "true" and 2.5 becomes "2.5". A bad entry is warned about and skipped,
// and the rest still apply.
void ApplySimStoreSettings(SimStoreSettings& settings, const Json& section) {
  if (!section.is_object()) return;
  for (const auto& [key, v] : section.items()) {
    std::string text;
    if (v.is_string()) {
      text = v.get<std::string>();
    } else if (v.is_boolean()) {
      text = v.get<bool>() ? "true" : "false";
    } else if (v.is_number()) {
      text = v.dump();
    } else {
      LogWarning("services.json: store." + key + " has a value of the wrong type; ignored");
      continue;
    }
    std::string error;
    if (!ApplySimStoreSetting(settings, key, text, &error)) LogWarning("services.json: store." + error + "; ignored");
  }
}

namespace {

// Look-ups that never throw: nullopt when the key is missing or holds another kind of value
// (the readers below take no exceptions, so that they read the same where there are none).
const Json* Field(const Json& o, const char* key) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}
std::optional<std::string> TextField(const Json& o, const char* key) {
  const Json* v = Field(o, key);
  if (v == nullptr || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}
// A missing key gives `fallback`; a key of another kind gives nullopt.
std::optional<std::string> TextOr(const Json& o, const char* key, std::string fallback) {
  if (!o.is_object()) return std::nullopt;
  if (Field(o, key) == nullptr) return fallback;
  return TextField(o, key);
}
std::optional<bool> FlagOr(const Json& o, const char* key, bool fallback) {
  const Json* v = Field(o, key);
  if (v == nullptr) return fallback;
  if (!v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}
std::optional<double> NumberField(const Json& o, const char* key) {
  const Json* v = Field(o, key);
  if (v == nullptr || !v->is_number()) return std::nullopt;
  return v->get<double>();
}
// Whole numbers only: a float out of range does not convert.
std::optional<int64_t> WholeField(const Json& o, const char* key) {
  const Json* v = Field(o, key);
  if (v == nullptr || !v->is_number_integer()) return std::nullopt;
  return v->get<int64_t>();
}

std::optional<ProductDefinition> ProductOf(const Json& p) {
  ProductDefinition d;
  std::optional<std::string> id = TextField(p, "id");
  std::optional<std::string> typeName = TextField(p, "type");
  if (!id || !typeName) return std::nullopt;
  d.id = std::move(*id);
  std::optional<ProductType> type = ProductTypeFromName(*typeName);
  if (!IdOk(d.id) || !type) return std::nullopt;
  d.type = *type;
  if (const Json* ids = Field(p, "storeIDs")) {
    for (const Json& s : *ids) {
      std::optional<std::string> store = TextField(s, "store");
      std::optional<std::string> storeId = TextField(s, "id");
      if (!store || !storeId) return std::nullopt;
      d.storeIds.emplace_back(std::move(*store), std::move(*storeId));
    }
  }
  if (const Json* payouts = Field(p, "payouts")) {
    for (const Json& po : *payouts) {
      std::optional<std::string> t = TextOr(po, "t", "");
      std::optional<std::string> st = TextOr(po, "st", "");
      std::optional<std::string> data = TextOr(po, "d", "");
      std::optional<double> q = Field(po, "q") == nullptr ? std::optional<double>(0.0) : NumberField(po, "q");
      if (!t || !st || !data || !q) return std::nullopt;
      d.payouts.push_back({std::move(*t), std::move(*st), *q, std::move(*data)});
    }
  }
  const Json* m = Field(p, "metadata");
  if (m == nullptr) return std::nullopt;
  std::optional<std::string> title = TextField(*m, "title");
  std::optional<std::string> description = TextOr(*m, "description", "");
  std::optional<std::string> priceText = TextField(*m, "priceText");
  std::optional<std::string> currency = TextField(*m, "isoCurrencyCode");
  std::optional<double> price = NumberField(*m, "price");
  if (!title || !description || !priceText || !currency || !price) return std::nullopt;
  d.title = std::move(*title);
  d.description = std::move(*description);
  d.priceText = std::move(*priceText);
  d.isoCurrencyCode = std::move(*currency);
  d.price = *price;
  return d;
}

}  // namespace

std::vector<ProductDefinition> ParseStoreCatalogue(std::string_view text) {
  std::vector<ProductDefinition> out;
  std::string error;
  std::optional<Json> j = ParseJson(text, &error, JsonLimits{.maxBytes = 1 << 20, .maxObjectKeys = 64, .maxDepth = 8});
  if (!j || !j->is_object() || !j->contains("products") || !(*j)["products"].is_array()) {
    LogWarning("store catalogue: not a catalogue (" + (error.empty() ? "wrong shape" : error) + ")");
    return out;
  }
  for (const Json& p : (*j)["products"]) {
    if (std::optional<ProductDefinition> d = ProductOf(p)) {
      out.push_back(std::move(*d));
    } else {
      LogWarning("store catalogue: an entry is not a product; skipped");
    }
  }
  return out;
}

std::optional<SimLedger> ParseSimLedger(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<SimLedger> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  if (text.size() > kMaxLedgerBytes) return fail("too large");
  std::string why;
  std::optional<Json> j = ParseJson(text, &why, JsonLimits{.maxBytes = kMaxLedgerBytes, .maxObjectKeys = 128, .maxDepth = 4});
  if (!j) return fail(why);
  if (!j->is_object()) return fail("not an object");
  SimLedger l;
  const std::optional<int64_t> next = WholeField(*j, "next");
  if (!next) return fail("wrong shape: next is not a whole number");
  l.nextNumber = *next;
  if (l.nextNumber < 1) return fail("bad next number");
  for (const char* list : {"pending", "owned"}) {
    const Json* a = Field(*j, list);
    if (a == nullptr) return fail(std::string("wrong shape: no ") + list);
    if (!a->is_array() || a->size() > kMaxLedgerEntries) return fail(std::string(list) + " is not a bounded list");
    for (const Json& e : *a) {
      SimTransaction t;
      std::optional<std::string> transaction = TextField(e, "transaction");
      std::optional<std::string> product = TextField(e, "product");
      std::optional<int64_t> purchase = WholeField(e, "purchase");
      std::optional<int64_t> expiry = WholeField(e, "expiry");
      const Json* deferred = Field(e, "deferred");
      // Written since renewing subscriptions; older ledgers have neither.
      const std::optional<bool> autoRenewing = FlagOr(e, "auto_renewing", false);
      const std::optional<bool> cancelled = FlagOr(e, "cancelled", false);
      if (!transaction || !product || !purchase || !expiry || deferred == nullptr || !deferred->is_boolean() || !autoRenewing ||
          !cancelled) {
        return fail(std::string("wrong shape: an entry of ") + list);
      }
      t.transactionId = std::move(*transaction);
      t.productId = std::move(*product);
      t.purchaseMs = *purchase;
      t.expiryMs = *expiry;
      t.deferred = deferred->get<bool>();
      t.autoRenewing = *autoRenewing;
      t.cancelled = *cancelled;
      if (!IdOk(t.transactionId) || !IdOk(t.productId)) return fail("bad id");
      (std::string_view(list) == "pending" ? l.pending : l.owned).push_back(std::move(t));
    }
  }
  if (const Json* receipts = Field(*j, "receipts")) {
    if (!receipts->is_object()) return fail("receipts is not an object");
    for (const auto& [product, receipt] : receipts->items()) {
      if (!receipt.is_string()) return fail("wrong shape: a receipt is not text");
      const std::string r = receipt.get<std::string>();
      if (!IdOk(product) || r.empty() || r.size() > kMaxReceiptBytes) return fail("bad receipt entry");
      l.lastReceipts[product] = r;
    }
  }
  return l;
}

std::string SimLedgerText(const SimLedger& l) {
  Json j = Json::object();
  j["next"] = l.nextNumber;
  for (const auto* list : {&l.pending, &l.owned}) {
    Json a = Json::array();
    for (const SimTransaction& t : *list) {
      Json e = {{"transaction", t.transactionId},
                {"product", t.productId},
                {"purchase", t.purchaseMs},
                {"expiry", t.expiryMs},
                {"deferred", t.deferred}};
      if (t.autoRenewing) e["auto_renewing"] = true;
      if (t.cancelled) e["cancelled"] = true;
      a.push_back(std::move(e));
    }
    j[list == &l.pending ? "pending" : "owned"] = std::move(a);
  }
  if (!l.lastReceipts.empty()) j["receipts"] = l.lastReceipts;
  return DumpJson(j);
}

SimPurchases::SimPurchases(SimStoreSettings settings)
    : settings_(std::move(settings)), clockStartMs_(SystemMs()), alive_(std::make_shared<Alive>()) {
  SetStorePublicKeySource([] { return RunKey(false).PublicText(); });
}

SimPurchases::~SimPurchases() = default;

// The store's clock is its own: the device's clock (Now(), which the player or --clock sets)
// does not move it.
int64_t SimPurchases::NowMs() const {
  if (settings_.storeClockMs == 0) return SystemMs();
  return settings_.storeClockMs + (SystemMs() - clockStartMs_);
}

const SimTransaction* SimPurchases::OwnedRecord(std::string_view productId) const {
  for (const auto* list : {&ledger_.owned, &reported_}) {
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
      if (it->productId == productId) return &*it;
    }
  }
  return nullptr;
}

std::optional<SubscriptionInfo> SimPurchases::GetSubscriptionInfo(std::string_view productId) const {
  const Product* p = WithID(productId);
  if (p == nullptr || p->type != ProductType::Subscription || !p->hasReceipt()) return std::nullopt;
  const SimTransaction* t = OwnedRecord(productId);
  if (t == nullptr) return std::nullopt;
  // The store's record, whichever receipt form the product carries.
  SubscriptionInfo info;
  info.productId = t->productId;
  info.purchaseDateMs = t->purchaseMs;
  info.isAutoRenewing = t->autoRenewing && !t->cancelled;
  info.isCancelled = t->cancelled;
  info.fromStore = true;
  const int64_t now = NowMs();
  int64_t expiry = t->expiryMs;
  if (expiry == 0) expiry = t->purchaseMs + PeriodMs(t->productId);
  // A renewing subscription is renewed period by period up to now.
  if (info.isAutoRenewing && expiry <= now) {
    const int64_t period = PeriodMs(t->productId);
    expiry += ((now - expiry) / period + 1) * period;
  }
  info.expireDateMs = expiry;
  info.isSubscribed = expiry > now;
  return info;
}

void SimPurchases::Refund(std::string_view productId) {
  std::erase_if(ledger_.owned, [&](const SimTransaction& t) { return t.productId == productId; });
  std::erase_if(reported_, [&](const SimTransaction& t) { return t.productId == productId; });
  if (Product* p = Find(productId)) {
    p->receipt.clear();
    p->transactionID.clear();
  }
  SaveLedger();
  Log("SimStore: " + std::string(productId) + " taken back");
}

// Posts `fn` to the main loop and drops it if the store has been destroyed by then. The check does
// not keep the store alive while `fn` runs, so the store has to be destroyed on the main loop's
// thread.
void SimPurchases::Later(std::function<void()> fn) {
  std::weak_ptr<Alive> alive = alive_;
  PostToMainLoop([alive, fn = std::move(fn)] {
    if (alive.lock()) fn();
  });
}

// Gives null for an unknown id. Posted calls carry the id and look the product up again instead of
// keeping this pointer.
Product* SimPurchases::Find(std::string_view id) {
  for (Product& p : products_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const Product* SimPurchases::WithID(std::string_view id) const {
  for (const Product& p : products_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void SimPurchases::AddProducts(const std::vector<ProductDefinition>& defs) {
  // The store's metadata: the definitions the game passes, completed from the catalogue asset.
  const std::string path = settings_.cataloguePath.empty() ? DefaultStoreCataloguePath() : settings_.cataloguePath;
  std::vector<ProductDefinition> console;
  if (auto text = ReadWholeFile(path, 1 << 20, nullptr)) console = ParseStoreCatalogue(*text);
  for (const ProductDefinition& d : defs) {
    if (Find(d.id) != nullptr) continue;
    if (Listed(settings_.vanish, d.id)) {
      Log("SimStore: " + d.id + " is gone from the catalogue");
      continue;
    }
    const ProductDefinition* meta = &d;
    for (const ProductDefinition& c : console) {
      if (c.id == d.id) meta = &c;
    }
    Product p;
    p.id = d.id;
    p.storeSpecificId = d.id;
    for (const auto& [store, id] : d.storeIds) {
      if (store == "GooglePlay") p.storeSpecificId = id;
    }
    p.type = d.type;
    p.metadata = {meta->title, meta->description, meta->priceText, meta->isoCurrencyCode, meta->price};
    p.availableToPurchase = !meta->priceText.empty();
    products_.push_back(std::move(p));
  }
}

std::string SimPurchases::MakeReceipt(const SimTransaction& t, std::string_view receiptProductId, bool forge) const {
  Json data = Json::object();
  data["orderId"] = t.transactionId;
  data["packageName"] = "com.tubesort.game";
  data["productId"] = receiptProductId;
  data["purchaseTime"] = t.purchaseMs;
  data["purchaseState"] = 0;
  data["purchaseToken"] = "token." + t.transactionId;
  const Product* p = WithID(t.productId);
  if (p != nullptr && p->type == ProductType::Subscription) data["autoRenewing"] = t.autoRenewing && !t.cancelled;
  if (!accountId_.empty()) data["obfuscatedAccountId"] = accountId_;
  const std::string json = DumpJson(data);
  Json payload = {{"json", json}, {"signature", RunKey(forge).Sign(json)}};
  Json receipt = {{"Store", settings_.store}, {"TransactionID", t.transactionId}, {"Payload", DumpJson(payload)}};
  return DumpJson(receipt);
}

// Called after each step that changes a transaction, so a restart carries on from the last one.
void SimPurchases::SaveLedger() { WriteFileAtomic(LedgerPath(), SimLedgerText(ledger_)); }

void SimPurchases::Initialize(StoreListener* listener, std::vector<ProductDefinition> products) {
  listener_ = listener;
  Later([this, products = std::move(products)] {
    if (!settings_.initFailure.empty()) {
      InitializationFailureReason reason = InitializationFailureReason::PurchasingUnavailable;
      for (auto r : {InitializationFailureReason::NoProductsAvailable, InitializationFailureReason::AppNotKnown}) {
        if (InitializationFailureReasonName(r) == settings_.initFailure) reason = r;
      }
      if (listener_ != nullptr) listener_->OnInitializeFailed(reason);
      return;
    }
    AddProducts(products);
    if (products_.empty()) {
      if (listener_ != nullptr) listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
      return;
    }
    if (auto text = ReadWholeFile(LedgerPath(), kMaxLedgerBytes, nullptr)) {
      std::string error;
      if (auto l = ParseSimLedger(*text, &error)) {
        ledger_ = std::move(*l);
      } else {
        LogWarning("SimStore.json is not a store ledger (" + error + "); moved aside");
        MoveAside(LedgerPath(), ".bad");
      }
    }
    // Refunds and revocations: the store no longer owns those.
    for (const auto* list : {&settings_.refund, &settings_.revoke}) {
      for (const std::string& id : *list) {
        if (std::erase_if(ledger_.owned, [&](const SimTransaction& t) { return t.productId == id; }) > 0) {
          Log("SimStore: " + id + (list == &settings_.refund ? " refunded" : " revoked"));
          SaveLedger();
        }
      }
    }
    reported_.clear();
    for (const SimOwnedProduct& o : settings_.owned) {
      if (Listed(settings_.refund, o.productId) || Listed(settings_.revoke, o.productId)) continue;
      // Owned without an expiry: a subscription renewing since its purchase.
      reported_.push_back({"GPA.owned-" + o.productId, o.productId, o.purchaseMs != 0 ? o.purchaseMs : NowMs(), o.expiryMs, false,
                           o.expiryMs == 0, false});
    }
    for (auto* list : {&ledger_.owned, &reported_}) {
      for (SimTransaction& t : *list) {
        if (Listed(settings_.cancel, t.productId)) t.cancelled = true;
      }
    }
    // Owned products carry their receipts from the start.
    for (const auto* list : {&ledger_.owned, &reported_}) {
      for (const SimTransaction& t : *list) {
        if (Product* p = Find(t.productId)) {
          p->transactionID = t.transactionId;
          p->receipt = MakeReceipt(t, t.productId, false);
        }
      }
    }
    initialized_ = true;
    if (listener_ != nullptr) listener_->OnInitialized();
    // Transactions never answered complete come again.
    std::vector<SimTransaction> pending = ledger_.pending;
    for (SimTransaction& t : pending) {
      if (t.deferred) {
        SettleDeferred(t.transactionId, settings_.outcome != "deferred_decline");
      } else {
        Deliver(t, false);
      }
    }
  });
}

void SimPurchases::Detach(StoreListener* listener) {
  // Compares first, so a listener that has already been replaced can't remove its successor.
  if (listener_ == listener) listener_ = nullptr;
}

void SimPurchases::InitiatePurchase(std::string_view productId) {
  const std::string id(productId);
  Product* p = Find(id);
  if (!initialized_ || p == nullptr) {
    Later([this, id] {
      Product unknown;
      unknown.id = id;
      const Product* known = WithID(id);
      if (listener_ != nullptr) {
        listener_->OnPurchaseFailed(known != nullptr ? *known : unknown, initialized_
                                                                             ? PurchaseFailureReason::ProductUnavailable
                                                                             : PurchaseFailureReason::PurchasingUnavailable);
      }
    });
    return;
  }
  if (settings_.confirm && Confirmation()) {
    std::weak_ptr<Alive> alive = alive_;
    Confirmation()(*p, [this, alive, id](bool buy) {
      if (!alive.lock()) return;
      if (buy) {
        Go(id);
      } else if (listener_ != nullptr && WithID(id) != nullptr) {
        listener_->OnPurchaseFailed(*WithID(id), PurchaseFailureReason::UserCancelled);
      }
    });
    return;
  }
  Go(id);
}

void SimPurchases::Go(const std::string& id) {
  auto it = settings_.outcomes.find(id);
  const std::string outcome = it != settings_.outcomes.end() ? it->second : settings_.outcome;
  auto failWith = [this, id](PurchaseFailureReason reason) {
    Later([this, id, reason] {
      if (listener_ != nullptr && WithID(id) != nullptr) listener_->OnPurchaseFailed(*WithID(id), reason);
    });
  };
  if (outcome == "cancelled") return failWith(PurchaseFailureReason::UserCancelled);
  if (outcome == "declined") return failWith(PurchaseFailureReason::PaymentDeclined);
  if (outcome == "unavailable") return failWith(PurchaseFailureReason::ProductUnavailable);
  if (outcome == "duplicate") return failWith(PurchaseFailureReason::DuplicateTransaction);
  if (outcome == "signature_invalid") return failWith(PurchaseFailureReason::SignatureInvalid);
  if (outcome == "unknown") return failWith(PurchaseFailureReason::Unknown);
  const bool waiting = std::any_of(ledger_.pending.begin(), ledger_.pending.end(),
                                   [&](const SimTransaction& t) { return t.productId == id && t.deferred; });
  if (outcome == "pending" || waiting) return failWith(PurchaseFailureReason::ExistingPurchasePending);
  const Product* p = WithID(id);
  if (p->type != ProductType::Consumable) {
    for (const SimTransaction& t : ledger_.owned) {
      if (t.productId == id) return failWith(PurchaseFailureReason::DuplicateTransaction);
    }
  }
  Charge(id, outcome.starts_with("deferred"));
}

void SimPurchases::Charge(const std::string& id, bool deferred) {
  SimTransaction t;
  t.transactionId = "GPA.sim-" + std::to_string(ledger_.nextNumber++);
  t.productId = id;
  t.purchaseMs = NowMs();
  const Product* p = WithID(id);
  if (p->type == ProductType::Subscription) {
    t.expiryMs = t.purchaseMs + PeriodMs(id);
    t.autoRenewing = true;
    t.cancelled = Listed(settings_.cancel, id);
  }
  t.deferred = deferred;
  // Charged: on record before the game hears of it.
  ledger_.pending.push_back(t);
  SaveLedger();
  if (!deferred) {
    Later([this, t] { Deliver(t, true); });
    return;
  }
  Later([this, t] {
    if (listener_ != nullptr && WithID(t.productId) != nullptr) listener_->OnPurchaseDeferred(*WithID(t.productId));
  });
  const bool approve = settings_.outcome != "deferred_decline" &&
                       (settings_.outcomes.count(id) == 0 || settings_.outcomes[id] != "deferred_decline");
  std::weak_ptr<Alive> alive = alive_;
  std::thread([this, alive, id = t.transactionId, approve, seconds = settings_.deferredSeconds,
               pending = PendingAnswer()]() mutable {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    PostToMainLoop([this, alive, id, approve] {
      if (alive.lock()) SettleDeferred(id, approve);
    });
    pending.Release();
  }).detach();
}

void SimPurchases::SettleDeferred(const std::string& transactionId, bool approve) {
  auto it = std::find_if(ledger_.pending.begin(), ledger_.pending.end(),
                         [&](const SimTransaction& t) { return t.transactionId == transactionId; });
  // Nothing happens if the transaction is no longer pending.
  if (it == ledger_.pending.end()) return;
  // Copied because the erase below invalidates `it`, and because Deliver may erase the entry as
  // well.
  SimTransaction t = *it;
  if (!approve) {
    ledger_.pending.erase(it);
    SaveLedger();
    if (listener_ != nullptr && WithID(t.productId) != nullptr) {
      listener_->OnPurchaseFailed(*WithID(t.productId), PurchaseFailureReason::PaymentDeclined);
    }
    return;
  }
  // The flag has to be cleared in the ledger entry too, since ConfirmPendingPurchase passes over
  // deferred ones. Saving before the delivery means a restart delivers the purchase again instead
  // of settling it again.
  it->deferred = false;
  t.deferred = false;
  SaveLedger();
  Deliver(t, true);
}

void SimPurchases::Deliver(SimTransaction t, bool fresh) {
  Product* p = Find(t.productId);
  if (p == nullptr || listener_ == nullptr) return;
  std::string receipt;
  std::string tamper = fresh ? settings_.tamper : std::string();
  // A replay needs an earlier receipt of the product: until there is one it stays armed.
  if (tamper == "replay" && ledger_.lastReceipts.count(t.productId) == 0) tamper.clear();
  if (!tamper.empty()) settings_.tamper.clear();
  if (tamper == "forge") {
    receipt = MakeReceipt(t, t.productId, true);
  } else if (tamper == "other_product") {
    const std::string other = t.productId == "gold50" ? "sub_monthly" : "gold50";
    receipt = MakeReceipt(t, other, false);
  } else if (tamper == "replay") {
    receipt = ledger_.lastReceipts[t.productId];
    Log("SimStore: the receipt of an earlier " + t.productId + " replayed");
  } else {
    receipt = MakeReceipt(t, t.productId, false);
    if (tamper == "alter" || tamper == "not_purchased") {
      // Data changed after signing: the payload's purchase data edited in place.
      auto r = ParseJson(receipt);
      auto payload = ParseJson((*r)["Payload"].get<std::string>());
      auto data = ParseJson((*payload)["json"].get<std::string>());
      if (tamper == "alter") {
        (*data)["purchaseTime"] = t.purchaseMs + 1;
        (*payload)["json"] = DumpJson(*data);
      } else {
        (*data)["purchaseState"] = 1;
        (*payload)["json"] = DumpJson(*data);
        (*payload)["signature"] = RunKey(false).Sign(DumpJson(*data));
      }
      (*r)["Payload"] = DumpJson(*payload);
      receipt = DumpJson(*r);
    }
  }
  if (tamper != "replay") {
    ledger_.lastReceipts[t.productId] = receipt;
    SaveLedger();
  }
  p->receipt = receipt;
  p->transactionID = t.transactionId;
  const Product delivered = *p;
  const PurchaseProcessingResult result = listener_->ProcessPurchase(delivered);
  if (result == PurchaseProcessingResult::Complete && !settings_.loseAnswer) ConfirmPendingPurchase(t.productId);
}

// Finishes the first settled transaction of the product, so of two purchases of one consumable the
// older goes first. With none pending it does nothing.
void SimPurchases::ConfirmPendingPurchase(std::string_view productId) {
  auto it = std::find_if(ledger_.pending.begin(), ledger_.pending.end(),
                         [&](const SimTransaction& t) { return t.productId == productId && !t.deferred; });
  if (it == ledger_.pending.end()) return;
  const Product* p = WithID(productId);
  // A consumable just leaves the ledger and can be bought again; other types move to the owned
  // list, where Go and RestoreTransactions find them.
  if (p != nullptr && p->type != ProductType::Consumable) ledger_.owned.push_back(*it);
  ledger_.pending.erase(it);
  SaveLedger();
}

// Fails until the store is initialised. After that it reports success even when the products were
// already known and nothing was added.
void SimPurchases::FetchAdditionalProducts(std::vector<ProductDefinition> products, std::function<void()> onSuccess,
                                           std::function<void(InitializationFailureReason)> onFailure) {
  Later([this, products = std::move(products), onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
    if (!initialized_) {
      if (onFailure) onFailure(InitializationFailureReason::PurchasingUnavailable);
      return;
    }
    AddProducts(products);
    if (onSuccess) onSuccess();
  });
}

void SimPurchases::RestoreTransactions(std::function<void(bool)> done) {
  Later([this, done = std::move(done)] {
    std::vector<SimTransaction> owned = ledger_.owned;
    owned.insert(owned.end(), reported_.begin(), reported_.end());
    for (const SimTransaction& t : owned) {
      if (Product* p = Find(t.productId)) {
        p->receipt = MakeReceipt(t, t.productId, false);
        p->transactionID = t.transactionId;
        if (listener_ != nullptr) listener_->ProcessPurchase(*p);
      }
    }
    if (done) done(initialized_);
  });
}

// Only logs the change; the ledger and the products stay as they are.
void SimPurchases::UpgradeSubscription(std::string_view oldProductId, std::string_view newProductId) {
  Log("SimStore: subscription " + std::string(oldProductId) + " moved to " + std::string(newProductId));
}

SimPurchases* SimStore() { return dynamic_cast<SimPurchases*>(&Purchases()); }

}  // namespace platform
