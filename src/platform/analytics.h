#pragma once
// The analytics services, as the game uses them:
// - the analytics service (A): a readiness check, a log level, events with parameters;
// - the app-events service (B): initialise, app events, purchases;
// - the attribution service (C): validate and send an in-app purchase;
// - the progression analytics service: design and progression events.
// The program installs the services (the simulators of platform/sim, which append each call as
// one JSON line to "analytics.jsonl" in the data folder, with or without an HTTP back end).
// With none installed a service is unavailable: calls are dropped, said once in the log.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

class AnalyticsService {
 public:
  // Predefined event and parameter names of the analytics service.
  static constexpr const char* kEventLevelStart = "level_start";
  static constexpr const char* kEventLevelEnd = "level_end";
  static constexpr const char* kEventTutorialBegin = "tutorial_begin";
  static constexpr const char* kEventTutorialComplete = "tutorial_complete";
  static constexpr const char* kEventPurchase = "purchase";
  static constexpr const char* kParameterLevel = "level";
  static constexpr const char* kParameterItemId = "item_id";
  static constexpr const char* kParameterItemName = "item_name";
  static constexpr const char* kParameterCurrency = "currency";
  static constexpr const char* kParameterPrice = "price";
  static constexpr const char* kParameterValue = "value";
  static constexpr const char* kParameterSuccess = "success";

  virtual ~AnalyticsService() = default;
  // Asks whether the service is available; `answer` may run on another thread, with true for
  // available, else false and the status.
  virtual void CheckReadiness(std::function<void(bool available, std::string status)> answer) = 0;
  virtual void SetDebugLogLevel(bool debug) = 0;
  virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
};

class AppEventsService {
 public:
  virtual ~AppEventsService() = default;
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void LogAppEvent(std::string_view name) = 0;
  virtual void LogPurchase(float amount, std::string_view currency, const AnalyticsParameters& parameters) = 0;
};

struct InAppPurchaseValidation {
  std::string publicKey;
  std::string signature;
  std::string purchaseData;
  std::string price;
  std::string currency;
  std::vector<std::pair<std::string, std::string>> additionalParameters;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void ValidateAndSendInAppPurchase(const InAppPurchaseValidation& purchase) = 0;
};

// The store public key the attribution service validates purchases with: a setting
// ("attribution": {"public_key": ...} in services.json), never a value in the code. Empty: none
// set (the store key setting stands in).
const std::string& AttributionPublicKey();
void SetAttributionPublicKey(std::string key);

enum class ProgressionStatus { Start, Complete };

class ProgressionAnalyticsService {
 public:
  virtual ~ProgressionAnalyticsService() = default;
  virtual void DesignEvent(std::string_view text, std::optional<float> value) = 0;
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view text) = 0;
};

AnalyticsService& Analytics();
AppEventsService& AppEvents();
AttributionService& Attribution();
ProgressionAnalyticsService& ProgressionAnalytics();
// Install services (nullptr: none, unavailable); return the previous ones.
std::unique_ptr<AnalyticsService> SetAnalyticsService(std::unique_ptr<AnalyticsService> service);
std::unique_ptr<AppEventsService> SetAppEventsService(std::unique_ptr<AppEventsService> service);
std::unique_ptr<AttributionService> SetAttributionService(std::unique_ptr<AttributionService> service);
std::unique_ptr<ProgressionAnalyticsService> SetProgressionAnalyticsService(std::unique_ptr<ProgressionAnalyticsService> service);

}  // namespace platform
