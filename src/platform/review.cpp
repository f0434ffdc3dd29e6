#include "platform/review.h"

#include "platform/sim/sim_review.h"

namespace platform {
namespace {

std::unique_ptr<ReviewService>& Installed() {
  static std::unique_ptr<ReviewService> service = std::make_unique<SimReviewService>();
  return service;
}

}  // namespace

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
  }
  return "Unknown";
}

ReviewService& Review() { return *Installed(); }

std::unique_ptr<ReviewService> SetReviewService(std::unique_ptr<ReviewService> service) {
  if (!service) service = std::make_unique<SimReviewService>();
  std::swap(service, Installed());
  return service;
}

bool ApplySimReviewSetting(SimReviewService& review, std::string_view key, std::string_view value, std::string* error) {
  ReviewErrorCode* into = key == "request_error" ? &review.requestError : key == "launch_error" ? &review.launchError : nullptr;
  if (into == nullptr) {
    if (error != nullptr) *error = std::string(key) + ": unknown setting";
    return false;
  }
  for (ReviewErrorCode c : {ReviewErrorCode::NoError, ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::ErrorRequestingFlow,
                            ReviewErrorCode::ErrorLaunchingFlow}) {
    if (ReviewErrorCodeName(c) == value) {
      *into = c;
      return true;
    }
  }
  if (error != nullptr) *error = std::string(key) + ": unknown error code " + std::string(value);
  return false;
}

SimReviewService* SimReview() { return dynamic_cast<SimReviewService*>(&Review()); }

}  // namespace platform
