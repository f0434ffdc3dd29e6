#pragma once
// The game's single sender of analytics events; one for the whole run.
#include <atomic>
#include <memory>
#include <string_view>

#include "platform/scene.h"

class AnalyticEventsSort : public platform::Component {
 public:
  static inline AnalyticEventsSort* Instance = nullptr;

  bool isDubg = false;

  void Awake() override;
  void OnDestroy() override;

  void Log_level_start_Event(int level);
  void Log_level_complete_Event(int level);
  void Log_Custom_Level_Event(std::string_view custom, int level);
  void Log_Custom_Event(std::string_view powerup);

  bool IsAnalyticsInitialized() const { return _isAnalyticsInitialized->load(); }

 private:
  // Shared with the readiness answer, which may arrive on another thread.
  std::shared_ptr<std::atomic<bool>> _isAnalyticsInitialized = std::make_shared<std::atomic<bool>>(false);
};

// Log_Custom_Event of the live sender, if any.
inline void LogCustomEvent(std::string_view name) {
  if (AnalyticEventsSort::Instance != nullptr) AnalyticEventsSort::Instance->Log_Custom_Event(name);
}
