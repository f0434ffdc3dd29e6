/*
 * Holds the process's one consent service and maps dialog states to and from names. A simulator
 * fills the slot at first use and whenever null is installed, so Consent() can dereference it
 * unchecked.
 */
#include "platform/consent.h"

#include "platform/sim/sim_consent.h"

namespace platform {
namespace {

std::unique_ptr<ConsentService>& Installed() {
  static std::unique_ptr<ConsentService> service = std::make_unique<SimConsentService>();
  return service;
}

}  // namespace

std::string_view ConsentDialogStateName(ConsentDialogState state) {
  switch (state) {
    case ConsentDialogState::Unknown: return "unknown";
    case ConsentDialogState::Applies: return "applies";
    case ConsentDialogState::DoesNotApply: return "does_not_apply";
  }
  return "unknown";
}

std::optional<ConsentDialogState> ConsentDialogStateFromName(std::string_view name) {
  // Searches the names of the function above, so both directions share one table; the match is
  // exact.
  for (ConsentDialogState s : {ConsentDialogState::Unknown, ConsentDialogState::Applies, ConsentDialogState::DoesNotApply}) {
    if (ConsentDialogStateName(s) == name) return s;
  }
  return std::nullopt;
}

ConsentService& Consent() { return *Installed(); }

std::unique_ptr<ConsentService> SetConsentService(std::unique_ptr<ConsentService> service) {
  if (!service) service = std::make_unique<SimConsentService>();
  // References got earlier from Consent() now belong to the returned pointer and end with it.
  std::swap(service, Installed());
  return service;
}

// Null while another kind of service is installed.
SimConsentService* SimConsent() { return dynamic_cast<SimConsentService*>(&Consent()); }

}  // namespace platform
