#include "platform/sim/simulators.h"

#include <memory>

#include "platform/sim/sim_ads.h"
#include "platform/sim/sim_analytics.h"
#include "platform/sim/sim_browser.h"
#include "platform/sim/sim_game_services.h"
#include "platform/sim/sim_notifications.h"
#include "platform/sim/sim_purchases.h"
#include "platform/sim/sim_remote_config.h"
#include "platform/sim/sim_review.h"

namespace platform {

void InstallSimulators() {
  SetAdService(std::make_unique<SimAdService>());
  SetPurchaseService(std::make_unique<SimPurchases>(SimStoreSettings{}));
  SetAnalyticsService(std::make_unique<RecordingAnalytics>());
  SetAppEventsService(std::make_unique<SimAppEvents>());
  SetAttributionService(std::make_unique<SimAttribution>());
  SetProgressionAnalyticsService(std::make_unique<RecordingProgressionAnalytics>());
  SetRemoteConfigService(std::make_unique<SimRemoteConfig>());
  SetReviewService(std::make_unique<SimReviewService>());
  SetNotificationService(std::make_unique<SimNotificationService>());
  SetGameServicesCore(std::make_unique<SimGameServicesCore>());
  SetBrowserOpener(RecordingBrowser());
}

}  // namespace platform
