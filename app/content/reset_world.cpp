#include "content/reset_world.h"

#include "board/container_manager.h"
#include "board/input_lock.h"
#include "economy/player_info.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/ui_manager.h"
#include "purchases/my_iap_manager.h"
#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/sim/sim_browser.h"
#include "platform/sim/simulators.h"
#include "services/gdpr.h"
#include "services/remote_data_holder.h"
#include "services/startup_gate.h"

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
  platform::InstallSimulators();
  platform::SetAdSettings({});
  startup_gate::Reset();
  platform::SetAudioDevice(nullptr);
  CurrentRemoteDataHolder().Publish(RemoteData{});
  platform::ClearOpenedURLs();
  GDPR::SetClickCallback(nullptr);
  GDPR::refuseCallback = nullptr;
}

}  // namespace content
