// The simulated analytics: the readiness answer and the service's end (an answer still waiting when
// the service goes is never given: it would run into services that are gone; the end does not
// wait for the delay), and the record file kept to a bounded size.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "platform/data_folder.h"
#include "platform/sim/sim_analytics.h"
#include "services_fixture.h"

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

namespace {

class AnalyticsRecordFile : public ServicesTest {};

TEST_F(AnalyticsRecordFile, IsCutToItsNewestLinesPastItsCap) {
  const std::string filler(1000, 'x');
  for (int i = 0; i < 3000; ++i)
    platform::AppendAnalyticsRecord("analytics", "log_event", "e" + std::to_string(i), {{"pad", filler}});
  const std::string text = platform::ReadWholeFile(platform::AnalyticsLogPath()).value_or("");
  EXPECT_LE(text.size(), (1u << 20) + 2000);
  EXPECT_NE(text.find("\"name\":\"e2999\""), std::string::npos) << "the newest line stays";
  EXPECT_EQ(text.find("\"name\":\"e0\""), std::string::npos);
  EXPECT_EQ(text.rfind("{", 0), 0u) << "cut at a line's start";
}

}  // namespace
