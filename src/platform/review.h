#pragma once
// The in-app review service, as the game uses it: ask the store for a review flow, then launch
// it. Whether the store actually shows a prompt is its own decision. The program installs the
// service (a recorder, platform/sim, today); with none installed the store is not found.
//
// Answers run on the main loop (at once or in a later frame), never on another thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {

enum class ReviewErrorCode : int32_t {
  NoError = 0,
  PlayStoreNotFound,
  ErrorRequestingFlow,
  ErrorLaunchingFlow,
};
std::string_view ReviewErrorCodeName(ReviewErrorCode code);

// What a granted request hands over for the launch.
struct ReviewInfo {
  uint64_t requestId = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  // `answer` gets the flow's information, or none and the error.
  virtual void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, ReviewErrorCode)> answer) = 0;
  // `done` gets NoError once the flow has finished (shown or not), else the error.
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) = 0;
};

// The installed service (unavailable until the program installs one).
ReviewService& Review();
// Installs `service` (nullptr: none, unavailable); returns the previous one.
std::unique_ptr<ReviewService> SetReviewService(std::unique_ptr<ReviewService> service);

}  // namespace platform
