#include "services/in_app_review.h"

#include <memory>

#include "platform/log.h"

void InAppReview::Awake() {
  if (instance != nullptr) return;  // stays in its scene, unused
  instance = this;
  transform().SetParent(nullptr, true);
  platform::DontDestroyOnLoad(&gameObject());
}

void InAppReview::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void InAppReview::RequestAndShow() {
  // The service answers on the main loop, at once or in a later frame; the answers reach this
  // component only while it lives.
  std::weak_ptr<bool> alive = alive_;
  platform::Review().RequestReviewFlow([this, alive](std::optional<platform::ReviewInfo> info, platform::ReviewErrorCode error) {
    if (alive.expired() || error != platform::ReviewErrorCode::NoError || !info) return;
    reviewInfo_ = info;
    platform::Log("Result accuired in app review");
    struct Launch {
      bool inCall = true;  // the launch call has not returned yet
      std::optional<platform::ReviewErrorCode> early;
    };
    auto launch = std::make_shared<Launch>();
    auto finish = [this, alive](platform::ReviewErrorCode code) {
      if (alive.expired()) return;
      platform::Log("Reset in app review");
      reviewInfo_.reset();
      if (code != platform::ReviewErrorCode::NoError) platform::Log(std::string(platform::ReviewErrorCodeName(code)));
    };
    platform::Review().LaunchReviewFlow(*info, [launch, finish](platform::ReviewErrorCode code) {
      if (launch->inCall) {
        launch->early = code;  // finished after the launch's log line
        return;
      }
      finish(code);
    });
    launch->inCall = false;
    platform::Log("Launch in app review");
    if (launch->early) finish(*launch->early);
  });
}

void RequestInAppReview(InAppReview* review) {
  if (review != nullptr) review->RequestAndShow();
}
