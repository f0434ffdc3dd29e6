#include "platform/notifications.h"

#include "platform/scene.h"
#include "platform/sim/sim_notifications.h"

namespace platform {
namespace {

std::unique_ptr<NotificationService>& Installed() {
  static std::unique_ptr<NotificationService> service = std::make_unique<SimNotificationService>();
  return service;
}

}  // namespace

void SimNotificationService::ScheduleNotification(const LocalNotification& notification, double delaySeconds) {
  const double now = Engine::HasCurrent() ? Time().realtimeSinceStartup : 0.0;
  pending.push_back({notification, now, now + delaySeconds});
}

NotificationService& Notifications() { return *Installed(); }

std::unique_ptr<NotificationService> SetNotificationService(std::unique_ptr<NotificationService> service) {
  if (!service) service = std::make_unique<SimNotificationService>();
  std::swap(service, Installed());
  return service;
}

namespace {
std::optional<double>& DelayOverride() {
  static std::optional<double> seconds;
  return seconds;
}
}  // namespace

std::optional<double> ReminderDelayOverride() { return DelayOverride(); }
void SetReminderDelayOverride(std::optional<double> seconds) { DelayOverride() = seconds; }

SimNotificationService* SimNotifications() { return dynamic_cast<SimNotificationService*>(&Notifications()); }

}  // namespace platform
