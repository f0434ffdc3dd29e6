#include "platform/analytics.h"

#include <mutex>

#include "platform/analytics_backend.h"
#include "platform/sim/sim_analytics.h"

namespace platform {
namespace {

std::mutex g_mutex;

template <class T, class Sim>
std::unique_ptr<T>& Slot() {
  static std::unique_ptr<T> service = std::make_unique<Sim>();
  return service;
}

template <class T, class Sim>
T& Get() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return *Slot<T, Sim>();
}

template <class T, class Sim>
std::unique_ptr<T> Swap(std::unique_ptr<T> service) {
  if (!service) service = std::make_unique<Sim>();
  std::lock_guard<std::mutex> lock(g_mutex);
  std::swap(service, Slot<T, Sim>());
  return service;
}

}  // namespace

AnalyticsService& Analytics() { return Get<AnalyticsService, RecordingAnalytics>(); }
AppEventsService& AppEvents() { return Get<AppEventsService, SimAppEvents>(); }
namespace {
std::string& AttributionKey() {
  static std::string key;
  return key;
}
}  // namespace

const std::string& AttributionPublicKey() { return AttributionKey(); }
void SetAttributionPublicKey(std::string key) { AttributionKey() = std::move(key); }

AttributionService& Attribution() { return Get<AttributionService, SimAttribution>(); }
ProgressionAnalyticsService& ProgressionAnalytics() {
  return Get<ProgressionAnalyticsService, RecordingProgressionAnalytics>();
}

std::unique_ptr<AnalyticsService> SetAnalyticsService(std::unique_ptr<AnalyticsService> service) {
  return Swap<AnalyticsService, RecordingAnalytics>(std::move(service));
}
std::unique_ptr<AppEventsService> SetAppEventsService(std::unique_ptr<AppEventsService> service) {
  return Swap<AppEventsService, SimAppEvents>(std::move(service));
}
std::unique_ptr<AttributionService> SetAttributionService(std::unique_ptr<AttributionService> service) {
  return Swap<AttributionService, SimAttribution>(std::move(service));
}
std::unique_ptr<ProgressionAnalyticsService> SetProgressionAnalyticsService(
    std::unique_ptr<ProgressionAnalyticsService> service) {
  return Swap<ProgressionAnalyticsService, RecordingProgressionAnalytics>(std::move(service));
}

RecordingAnalytics* SimAnalytics() {
  AnalyticsService* service = &Analytics();
  if (auto* backend = dynamic_cast<AnalyticsBackend*>(service)) service = &backend->inner();
  return dynamic_cast<RecordingAnalytics*>(service);
}
SimAppEvents* SimAppEventsService() { return dynamic_cast<SimAppEvents*>(&AppEvents()); }
RecordingProgressionAnalytics* SimProgressionAnalytics() {
  return dynamic_cast<RecordingProgressionAnalytics*>(&ProgressionAnalytics());
}

}  // namespace platform
