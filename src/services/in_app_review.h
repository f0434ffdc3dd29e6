#pragma once
// The in-app review prompt through the platform's review service. The first one made is the
// instance and survives scene loads; later ones stay in their scene unused.
#include <memory>
#include <optional>

#include "platform/review.h"
#include "platform/scene.h"

class InAppReview : public platform::Component {
 public:
  static inline InAppReview* instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // Requests a review flow and launches it when granted; every call is a new request.
  void RequestAndShow();

  // The review information of the request in flight.
  const std::optional<platform::ReviewInfo>& reviewInfo() const { return reviewInfo_; }

 private:
  std::optional<platform::ReviewInfo> reviewInfo_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// RequestAndShow of the run's review component, if any.
void RequestInAppReview(InAppReview* review);
