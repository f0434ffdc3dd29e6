#pragma once
// A simulated consent side of the ad-mediation service: reports the state it is given and
// records the flags the game sets.
#include <optional>
#include <string>

#include "platform/consent.h"

namespace platform {

class SimConsentService : public ConsentService {
 public:
  ConsentDialogState state = ConsentDialogState::Unknown;
  std::string country = "US";
  // The flags as last set; none until the game sets them.
  std::optional<bool> hasUserConsent, isAgeRestrictedUser, doNotSell;

  ConsentDialogState State() const override { return state; }
  std::string CountryCode() const override { return country; }
  void SetHasUserConsent(bool value) override { hasUserConsent = value; }
  void SetIsAgeRestrictedUser(bool value) override { isAgeRestrictedUser = value; }
  void SetDoNotSell(bool value) override { doNotSell = value; }
};

// The installed service when it is the simulator, else nullptr.
SimConsentService* SimConsent();

}  // namespace platform
