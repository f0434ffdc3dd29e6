#pragma once
// The wallet: the one door to the player's profile for everything that grants, pays or shows
// what the player holds. It holds the profile, saves it at the moments progress is made, and
// tells its listeners (the HUD, once per scene) that the profile changed, so a grant changes the
// profile and nothing else.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "economy/player_info.h"

class Wallet {
 public:
  using Listener = std::function<void()>;

  Wallet() = default;
  explicit Wallet(PlayerInfo* profile) : profile_(profile) {}
  Wallet(const Wallet&) = delete;
  Wallet& operator=(const Wallet&) = delete;

  // The profile held (nullptr for a wallet holding none).
  PlayerInfo* profile() const { return profile_; }
  Currency* GetCurrency(CurrencyType type) const;
  Booster* GetBooster(BoostersType type) const;
  // The count of a currency; 0 without a profile or an entry of that type.
  int Count(CurrencyType type) const;

  // Adds `amount` (negative: takes) through the currency's clamping setter and tells the
  // listeners. False, with a warning, without a profile or an entry of that type.
  bool AddCurrency(CurrencyType type, int amount);

  // Progress made or currency changed: the profile and the preferences are committed together
  // (PlayerInfo::SaveProgress), then the listeners are told. A profile file that holds this
  // profile already is not written again, so a win writes it once however many moments save.
  // False when something could not be written.
  bool Save();
  // The scene ends: the profile file alone, written only when it differs.
  bool SaveProfile() const;
  // The listeners are told that the profile changed (a change made straight on a record).
  void Changed();

  // `listener` is called after every change until Unsubscribe with the id returned (never 0).
  uint64_t Subscribe(Listener listener);
  void Unsubscribe(uint64_t id);
  size_t ListenerCount() const { return listeners_.size(); }

  // The wallet of the game scene that is loaded, for the managers that outlive a scene (the ad
  // and purchase managers, the crediting helpers); nullptr between scenes. Panels and screens
  // use the wallet of their scene context instead.
  static Wallet* Loaded() { return loaded_; }
  // The game scene's controller makes its wallet the loaded one, and lets go of it at its end.
  static void SetLoaded(Wallet* wallet) { loaded_ = wallet; }
  static void ForgetLoaded(const Wallet* wallet) {
    if (loaded_ == wallet) loaded_ = nullptr;
  }

 private:
  PlayerInfo* profile_ = nullptr;
  std::vector<std::pair<uint64_t, Listener>> listeners_;
  uint64_t nextId_ = 1;
  static inline Wallet* loaded_ = nullptr;
};
