#include "platform/sim/sim_notifications.h"

#include "platform/scene.h"

namespace platform {

void SimNotificationService::ScheduleNotification(const LocalNotification& notification, double delaySeconds) {
  const double now = Engine::HasCurrent() ? Time().realtimeSinceStartup : 0.0;
  pending.push_back({notification, now, now + delaySeconds});
}

SimNotificationService* SimNotifications() { return dynamic_cast<SimNotificationService*>(&Notifications()); }

}  // namespace platform
