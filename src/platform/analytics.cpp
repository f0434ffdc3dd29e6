#include "platform/analytics.h"

#include <mutex>

#include "platform/main_loop.h"
#include "platform/unavailable.h"

namespace platform {
namespace {

std::mutex g_mutex;

// No service installed: every call is dropped; the readiness check answers "unavailable".
class UnavailableAnalytics : public AnalyticsService {
 public:
  void CheckReadiness(std::function<void(bool available, std::string status)> answer) override {
    notice_.Say();
    if (answer) PostToMainLoop([answer] { answer(false, "no analytics service installed"); });
  }
  void SetDebugLogLevel(bool /*debug*/) override {}
  void LogEvent(std::string_view /*name*/, const AnalyticsParameters& /*parameters*/) override { notice_.Say(); }

 private:
  UnavailableNotice notice_{"Analytics: no analytics service installed; events are dropped"};
};

class UnavailableAppEvents : public AppEventsService {
 public:
  void Initialize() override { notice_.Say(); }
  bool IsInitialized() const override { return false; }
  void LogAppEvent(std::string_view /*name*/) override { notice_.Say(); }
  void LogPurchase(float /*amount*/, std::string_view /*currency*/, const AnalyticsParameters& /*parameters*/) override {
    notice_.Say();
  }

 private:
  UnavailableNotice notice_{"App events: no service installed; events are dropped"};
};

class UnavailableAttribution : public AttributionService {
 public:
  void ValidateAndSendInAppPurchase(const InAppPurchaseValidation& /*purchase*/) override { notice_.Say(); }

 private:
  UnavailableNotice notice_{"Attribution: no service installed; purchases are not sent"};
};

class UnavailableProgression : public ProgressionAnalyticsService {
 public:
  void DesignEvent(std::string_view /*text*/, std::optional<float> /*value*/) override { notice_.Say(); }
  void ProgressionEvent(ProgressionStatus /*status*/, std::string_view /*text*/) override { notice_.Say(); }

 private:
  UnavailableNotice notice_{"Progression analytics: no service installed; events are dropped"};
};

template <class T, class None>
std::unique_ptr<T>& Slot() {
  static std::unique_ptr<T> service = std::make_unique<None>();
  return service;
}

template <class T, class None>
T& Get() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return *Slot<T, None>();
}

template <class T, class None>
std::unique_ptr<T> Swap(std::unique_ptr<T> service) {
  if (!service) service = std::make_unique<None>();
  std::lock_guard<std::mutex> lock(g_mutex);
  std::swap(service, Slot<T, None>());
  return service;
}

}  // namespace

AnalyticsService& Analytics() { return Get<AnalyticsService, UnavailableAnalytics>(); }
AppEventsService& AppEvents() { return Get<AppEventsService, UnavailableAppEvents>(); }
namespace {
std::string& AttributionKey() {
  static std::string key;
  return key;
}
}  // namespace

const std::string& AttributionPublicKey() { return AttributionKey(); }
void SetAttributionPublicKey(std::string key) { AttributionKey() = std::move(key); }

AttributionService& Attribution() { return Get<AttributionService, UnavailableAttribution>(); }
ProgressionAnalyticsService& ProgressionAnalytics() { return Get<ProgressionAnalyticsService, UnavailableProgression>(); }

std::unique_ptr<AnalyticsService> SetAnalyticsService(std::unique_ptr<AnalyticsService> service) {
  return Swap<AnalyticsService, UnavailableAnalytics>(std::move(service));
}
std::unique_ptr<AppEventsService> SetAppEventsService(std::unique_ptr<AppEventsService> service) {
  return Swap<AppEventsService, UnavailableAppEvents>(std::move(service));
}
std::unique_ptr<AttributionService> SetAttributionService(std::unique_ptr<AttributionService> service) {
  return Swap<AttributionService, UnavailableAttribution>(std::move(service));
}
std::unique_ptr<ProgressionAnalyticsService> SetProgressionAnalyticsService(
    std::unique_ptr<ProgressionAnalyticsService> service) {
  return Swap<ProgressionAnalyticsService, UnavailableProgression>(std::move(service));
}

}  // namespace platform
