#include "platform/analytics.h"

#include "platform/sim/sim_analytics.h"

namespace platform {
namespace {

std::unique_ptr<AnalyticsService>& InstalledAnalytics() {
  static std::unique_ptr<AnalyticsService> service = std::make_unique<RecordingAnalytics>();
  return service;
}

std::unique_ptr<ProgressionAnalyticsService>& InstalledProgression() {
  static std::unique_ptr<ProgressionAnalyticsService> service = std::make_unique<RecordingProgressionAnalytics>();
  return service;
}

}  // namespace

AnalyticsService& Analytics() { return *InstalledAnalytics(); }
ProgressionAnalyticsService& ProgressionAnalytics() { return *InstalledProgression(); }

std::unique_ptr<AnalyticsService> SetAnalyticsService(std::unique_ptr<AnalyticsService> service) {
  if (!service) service = std::make_unique<RecordingAnalytics>();
  std::swap(service, InstalledAnalytics());
  return service;
}

std::unique_ptr<ProgressionAnalyticsService> SetProgressionAnalyticsService(
    std::unique_ptr<ProgressionAnalyticsService> service) {
  if (!service) service = std::make_unique<RecordingProgressionAnalytics>();
  std::swap(service, InstalledProgression());
  return service;
}

RecordingAnalytics* SimAnalytics() { return dynamic_cast<RecordingAnalytics*>(&Analytics()); }
RecordingProgressionAnalytics* SimProgressionAnalytics() {
  return dynamic_cast<RecordingProgressionAnalytics*>(&ProgressionAnalytics());
}

}  // namespace platform
