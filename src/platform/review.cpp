#include "platform/review.h"

#include "platform/unavailable.h"

namespace platform {
namespace {

// No service installed: the store is not found.
class UnavailableReview : public ReviewService {
 public:
  void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, ReviewErrorCode)> answer) override {
    notice_.Say();
    if (answer) answer(std::nullopt, ReviewErrorCode::PlayStoreNotFound);
  }
  void LaunchReviewFlow(const ReviewInfo& /*info*/, std::function<void(ReviewErrorCode)> done) override {
    notice_.Say();
    if (done) done(ReviewErrorCode::PlayStoreNotFound);
  }

 private:
  UnavailableNotice notice_{"Review: no review service installed; no review is asked"};
};

std::unique_ptr<ReviewService>& Installed() {
  static std::unique_ptr<ReviewService> service = std::make_unique<UnavailableReview>();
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
  if (!service) service = std::make_unique<UnavailableReview>();
  std::swap(service, Installed());
  return service;
}

}  // namespace platform
