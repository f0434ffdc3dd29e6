#pragma once
// The local notification service, as the game uses it: cancel every scheduled notification of
// the app; schedule one to show after a delay. The game installs the desktop back end when a
// session bus is there (platform/sdl: a systemd user timer, else a timer in the game shown
// through libnotify); otherwise, and in headless runs, a recorder (platform/sim) keeps what was
// scheduled and when it is due. With none installed nothing is scheduled (said once in the log).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/math.h"

namespace platform {

// The service's stock small icons.
enum class NotificationIcon { Default, Reminder, Gift };

struct LocalNotification {
  std::string title;
  std::string message;
  Color smallIconColor{1, 1, 1, 1};
  NotificationIcon smallIcon = NotificationIcon::Default;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void CancelAllNotifications() = 0;
  // Shows `notification` `delaySeconds` of real time from now.
  virtual void ScheduleNotification(const LocalNotification& notification, double delaySeconds) = 0;
};

// A delay that stands for every reminder's (seconds; "notifications": {"delay_seconds": N} in
// services.json), to try reminders out without waiting the tuned minutes. nullopt: none.
std::optional<double> ReminderDelayOverride();
void SetReminderDelayOverride(std::optional<double> seconds);

NotificationService& Notifications();
// Installs `service` (nullptr: none, unavailable); returns the previous one.
std::unique_ptr<NotificationService> SetNotificationService(std::unique_ptr<NotificationService> service);

}  // namespace platform
