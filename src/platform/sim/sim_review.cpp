#include "platform/sim/sim_review.h"

#include <string>

#include "platform/log.h"

namespace platform {

void SimReviewService::RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, ReviewErrorCode)> answer) {
  ++requests_;
  Log("[sim review] review flow requested (" + std::string(ReviewErrorCodeName(requestError)) + ")");
  if (!answer) return;
  if (requestError != ReviewErrorCode::NoError) {
    answer(std::nullopt, requestError);
    return;
  }
  // The request count doubles as the id, so the first request after construction or Clear() gets
  // 1.
  answer(ReviewInfo{static_cast<uint64_t>(requests_)}, ReviewErrorCode::NoError);
}

void SimReviewService::LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) {
  ++launches_;
  Log("[sim review] review flow " + std::to_string(info.requestId) + " launched (" +
      std::string(ReviewErrorCodeName(launchError)) + ")");
  if (done) done(launchError);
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
