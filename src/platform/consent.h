#pragma once
// The ad-mediation service's consent side, as start-up uses it: the consent-dialog state the
// service reports at initialisation and the three consent flags the game hands back. The
// simulator (platform/sim) reports what "services.json" says under "consent": {"state":
// "applies" | "does_not_apply" | "unknown", "country": "DE"} and records the flags.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class ConsentDialogState { Unknown, Applies, DoesNotApply };
std::string_view ConsentDialogStateName(ConsentDialogState state);
std::optional<ConsentDialogState> ConsentDialogStateFromName(std::string_view name);

class ConsentService {
 public:
  virtual ~ConsentService() = default;
  virtual ConsentDialogState State() const = 0;
  virtual std::string CountryCode() const = 0;
  virtual void SetHasUserConsent(bool value) = 0;
  virtual void SetIsAgeRestrictedUser(bool value) = 0;
  virtual void SetDoNotSell(bool value) = 0;
};

ConsentService& Consent();
// Installs `service` (nullptr: a fresh simulator, state unknown); returns the previous one.
std::unique_ptr<ConsentService> SetConsentService(std::unique_ptr<ConsentService> service);

}  // namespace platform
