#pragma once
// A recording review service: every request and launch is counted; a request is granted and a
// launch succeeds at once unless told otherwise (the "review" object of services.json, or
// --sim-review KEY=VALUE: request_error=, launch_error= NoError | PlayStoreNotFound |
// ErrorRequestingFlow | ErrorLaunchingFlow).
#include <string>
#include <string_view>

#include "platform/review.h"

namespace platform {

class SimReviewService : public ReviewService {
 public:
  ReviewErrorCode requestError = ReviewErrorCode::NoError;  // the answer to every request
  ReviewErrorCode launchError = ReviewErrorCode::NoError;   // the answer to every launch

  void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, ReviewErrorCode)> answer) override;
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) override;

  int requests() const { return requests_; }
  int launches() const { return launches_; }
  void Clear() { requests_ = launches_ = 0; }

 private:
  int requests_ = 0;
  int launches_ = 0;
};

// Applies one KEY=VALUE setting; false (with the reason) for an unknown key or value.
bool ApplySimReviewSetting(SimReviewService& review, std::string_view key, std::string_view value, std::string* error);

// The installed service when it is the recorder, else nullptr.
SimReviewService* SimReview();

}  // namespace platform
