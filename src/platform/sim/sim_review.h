#pragma once
// A recording review service: every request and launch is counted; a request is granted and a
// launch succeeds at once unless told otherwise.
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

// The installed service when it is the recorder, else nullptr.
SimReviewService* SimReview();

}  // namespace platform
