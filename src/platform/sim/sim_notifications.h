#pragma once
// A recording notification service: keeps the pending notifications with the real time (since
// start) each is due at; cancelling clears them. Nothing is shown.
#include <vector>

#include "platform/notifications.h"

namespace platform {

class SimNotificationService : public NotificationService {
 public:
  struct Pending {
    LocalNotification notification;
    double scheduledAt = 0;  // real time since start when scheduled
    double dueAt = 0;        // scheduledAt + the delay
  };

  void CancelAllNotifications() override {
    pending.clear();
    ++cancels;
  }
  void ScheduleNotification(const LocalNotification& notification, double delaySeconds) override;

  std::vector<Pending> pending;
  int cancels = 0;
};

// The installed service when it is the recorder, else nullptr.
SimNotificationService* SimNotifications();

}  // namespace platform
