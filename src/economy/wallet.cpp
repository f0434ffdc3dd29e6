#include "economy/wallet.h"

#include <string>

#include "platform/log.h"

Currency* Wallet::GetCurrency(CurrencyType type) const {
  return profile_ != nullptr ? profile_->economy.GetCurrency(type) : nullptr;
}

Booster* Wallet::GetBooster(BoostersType type) const {
  return profile_ != nullptr ? profile_->economy.GetBooster(type) : nullptr;
}

int Wallet::Count(CurrencyType type) const {
  const Currency* c = GetCurrency(type);
  return c != nullptr ? c->Count() : 0;
}

bool Wallet::AddCurrency(CurrencyType type, int amount) {
  Currency* c = GetCurrency(type);
  if (c == nullptr) {
    platform::LogWarning("No profile to credit " + std::to_string(amount) + " " + std::string(CurrencyTypeName(type)));
    return false;
  }
  c->SetCount(c->Count() + amount);
  Changed();
  return true;
}

bool Wallet::Save() {
  if (profile_ == nullptr) return false;
  const bool saved = PlayerInfo::SaveProgressIfChanged(*profile_);
  Changed();
  return saved;
}

bool Wallet::SaveProfile() const { return profile_ != nullptr && PlayerInfo::SaveIfChanged(*profile_); }

void Wallet::Changed() {
  // A listener may subscribe or unsubscribe while it is told: tell the ones of this moment, each
  // only while it is still subscribed.
  std::vector<uint64_t> ids;
  ids.reserve(listeners_.size());
  for (const auto& [id, listener] : listeners_) ids.push_back(id);
  for (uint64_t id : ids) {
    for (const auto& [held, listener] : listeners_) {
      if (held != id) continue;
      Listener call = listener;
      call();
      break;
    }
  }
}

uint64_t Wallet::Subscribe(Listener listener) {
  const uint64_t id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Wallet::Unsubscribe(uint64_t id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}
