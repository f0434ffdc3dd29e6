/*
 * Holds the process-wide ad service, ad settings and presenter, each in a function-local static
 * built on first use, and fetches the placement data from the source the settings select. Nothing
 * here takes a lock, so callers must keep access to this shared state from overlapping.
 */
#include "platform/ads.h"

#include "platform/http.h"
#include "platform/main_loop.h"
#include "platform/sim/sim_ads.h"

namespace platform {
namespace {

std::unique_ptr<AdService>& Installed() {
  static std::unique_ptr<AdService> service = std::make_unique<SimAdService>();
  return service;
}

AdSettings& Settings() {
  static AdSettings settings;
  return settings;
}

std::shared_ptr<AdPresenter>& Presenter() {
  static std::shared_ptr<AdPresenter> presenter;
  return presenter;
}

}  // namespace

AdService& Ads() { return *Installed(); }

// After the swap the parameter holds the previous service, and the caller becomes its owner.
// References obtained earlier from Ads() stay valid only while that returned pointer is kept.
std::unique_ptr<AdService> SetAdService(std::unique_ptr<AdService> service) {
  if (!service) service = std::make_unique<SimAdService>();
  std::swap(service, Installed());
  return service;
}

// Null when the installed service is not a simulator; callers have to check.
SimAdService* SimAds() { return dynamic_cast<SimAdService*>(&Ads()); }

const AdSettings& CurrentAdSettings() { return Settings(); }
void SetAdSettings(AdSettings settings) { Settings() = std::move(settings); }

void SetAdPresenter(std::shared_ptr<AdPresenter> presenter) { Presenter() = std::move(presenter); }
AdPresenter* CurrentAdPresenter() { return Presenter().get(); }

void FetchAdsPlacement(std::function<void(PlacementFetch)> answer) {
  using Result = PlacementFetch::Result;
  const std::string& url = CurrentAdSettings().placementUrl;
  // Without an address and without a simulator, the result keeps its default, ConnectionError.
  if (url.empty()) {
    PlacementFetch fetch;
    if (const SimAdService* sim = SimAds()) {
      fetch.result = sim->settings.placement;
      if (fetch.result == Result::Success) fetch.body = sim->settings.placementBody;
      if (fetch.result != Result::Success) fetch.error = "simulated failure";
    } else {
      fetch.error = "no address for the ad placement data";
    }
    // Posted even though the answer is already known, so it arrives on the main loop as the header
    // promises.
    PostToMainLoop([answer = std::move(answer), fetch = std::move(fetch)] { answer(fetch); });
    return;
  }
  HttpRequest request;
  request.url = url;
  HttpSend(std::move(request), [answer = std::move(answer)](HttpResponse r) {
    PlacementFetch fetch;
    switch (r.error) {
      case HttpError::None:
        // A 204 is a Success; a 404 is a ProtocolError that still carries the body, with "HTTP
        // status 404" as its error.
        fetch.result = r.status >= 200 && r.status < 300 ? Result::Success : Result::ProtocolError;
        fetch.body = std::move(r.body);
        if (fetch.result != Result::Success) fetch.error = "HTTP status " + std::to_string(r.status);
        break;
      case HttpError::TooLarge:
        fetch.result = Result::DataProcessingError;
        fetch.error = r.errorText;
        break;
      default:
        fetch.result = Result::ConnectionError;
        fetch.error = std::string(HttpErrorName(r.error)) + " " + r.errorText;
        break;
    }
    answer(fetch);
  });
}

std::string_view ConsentDialogStateName(ConsentDialogState state) {
  switch (state) {
    case ConsentDialogState::Applies: return "applies";
    case ConsentDialogState::DoesNotApply: return "does_not_apply";
    case ConsentDialogState::Unknown: break;
  }
  return "unknown";
}

}  // namespace platform
