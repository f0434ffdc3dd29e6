#include "platform/notifications.h"

#include "platform/unavailable.h"

namespace platform {
namespace {

// No service installed: nothing is scheduled.
class UnavailableNotifications : public NotificationService {
 public:
  void CancelAllNotifications() override {}
  void ScheduleNotification(const LocalNotification& /*notification*/, double /*delaySeconds*/) override { notice_.Say(); }

 private:
  UnavailableNotice notice_{"Notifications: no service installed; no reminder is scheduled"};
};

std::unique_ptr<NotificationService>& Installed() {
  static std::unique_ptr<NotificationService> service = std::make_unique<UnavailableNotifications>();
  return service;
}

}  // namespace

NotificationService& Notifications() { return *Installed(); }

std::unique_ptr<NotificationService> SetNotificationService(std::unique_ptr<NotificationService> service) {
  if (!service) service = std::make_unique<UnavailableNotifications>();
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

}  // namespace platform
