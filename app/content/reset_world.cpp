#include "content/reset_world.h"

#include "ads/startup_gate.h"
#include "board/container_manager.h"
#include "board/input_lock.h"
#include "economy/player_info.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/ui_manager.h"
#include "purchases/my_iap_manager.h"
#include "platform/ads.h"
#include "platform/browser.h"
#include "platform/game_services.h"
#include "platform/notifications.h"
#include "platform/review.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/purchases.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "services/gdpr.h"
#include "services/remote_data_holder.h"

namespace content {

void ResetWorld(uint64_t seed) {
  GameManager::GM = nullptr;
  GameManager::ResetRun();
  ContainerManager::CM = nullptr;
  LevelManager::LM = nullptr;
  LevelManager::ResetRun();
  UiManager::instance = nullptr;
  MyIAPManager::Instance = nullptr;
  MyIAPManager::m_StoreController = nullptr;
  MyIAPManager::m_StoreExtensionProvider = nullptr;
  MyIAPManager::test_product.reset();
  InputLock::ResetRun();
  platform::prefs::Reload();
  PlayerInfo::ForgetUnsaved();
  platform::ClearLogLines();
  platform::ClearResources();
  platform::ResetDeviceSettings();
  platform::SetRandomSeed(seed);
  platform::SetAdService(nullptr);
  platform::SetAdSettings({});
  startup_gate::Reset();
  platform::SetPurchaseService(nullptr);
  platform::SetAnalyticsService(nullptr);
  platform::SetProgressionAnalyticsService(nullptr);
  platform::SetAudioDevice(nullptr);
  CurrentRemoteDataHolder().Publish(RemoteData{});
  platform::SetNotificationService(nullptr);
  platform::SetGameServicesCore(nullptr);
  platform::SetReviewService(nullptr);
  platform::ClearOpenedURLs();
  GDPR::SetClickCallback(nullptr);
  GDPR::refuseCallback = nullptr;
}

}  // namespace content
