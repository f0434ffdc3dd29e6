// The simulated analytics readiness answer and the service's end: an answer still waiting when
// the service goes is never given (it would run into services that are gone), and the end does
// not wait for the delay.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "platform/sim/sim_analytics.h"

namespace {

TEST(AnalyticsReadiness, AServiceThatGoesFirstNeverAnswersAndDoesNotWaitForTheDelay) {
  std::atomic<bool> answered{false};
  auto service = std::make_unique<platform::RecordingAnalytics>();
  service->readinessDelaySeconds = 30;
  service->CheckReadiness([&](bool, std::string) { answered = true; });
  const auto start = std::chrono::steady_clock::now();
  service.reset();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
  EXPECT_FALSE(answered);
}

TEST(AnalyticsReadiness, AServiceThatStaysAnswersAfterTheDelay) {
  std::atomic<bool> answered{false};
  platform::RecordingAnalytics service;
  service.readinessDelaySeconds = 0.01;
  service.CheckReadiness([&](bool available, std::string) { answered = available; });
  for (int i = 0; i < 500 && !answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(answered);
}

}  // namespace
