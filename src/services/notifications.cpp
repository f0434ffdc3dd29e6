#include "services/notifications.h"

#include "economy/app_constant.h"
#include "platform/log.h"
#include "platform/random.h"
#include "services/remote_data_holder.h"

void Notifications::Awake() {
  if (Instance == nullptr) {
    Instance = this;
  } else if (Instance != this) {
    platform::Destroy(&gameObject());
  }
  transform().SetParent(nullptr, true);
  platform::DontDestroyOnLoad(&gameObject());
}

void Notifications::Start() { ReadMinutes(); }

void Notifications::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void Notifications::ReadMinutes() { minutesAfterPause = static_cast<double>(CurrentRemoteData()->notificationTime); }

void Notifications::OnApplicationPause(bool paused) {
  // A duplicate waiting to be destroyed must neither cancel nor schedule.
  if (Instance != this) return;
  platform::Notifications().CancelAllNotifications();
  if (paused) ScheduleReminder();
}

void Notifications::OnApplicationQuit() {
  if (Instance != this) return;
  platform::Notifications().CancelAllNotifications();
  ScheduleReminder();
}

void Notifications::ScheduleReminder() {
  if (prefs_table::NotificationsOn.Get() != 1) {
    platform::Log("Notifications are switched off: no reminder");
    return;
  }
  ReadMinutes();
  if (content.empty()) {
    platform::LogWarning("Notifications: no reminder text to choose from; nothing scheduled");
    return;
  }
  if (minutesAfterPause < 0) {
    platform::LogWarning("Notifications: notificationTime " + std::to_string(minutesAfterPause) +
                         " minutes is negative; nothing scheduled");
    return;
  }
  const int r = platform::RandomRange(0, static_cast<int>(content.size()));
  const Content& chosen = content[static_cast<size_t>(r)];
  platform::LocalNotification n;
  n.title = chosen.title;
  n.message = chosen.message;
  n.smallIconColor = notficationColor;
  n.smallIcon = smallIcon;
  if (const std::optional<double> seconds = platform::ReminderDelayOverride()) {
    platform::Notifications().ScheduleNotification(n, *seconds);
    platform::Log("Reminder set for " + std::to_string(*seconds) + " s from now (the services file's delay)");
    return;
  }
  platform::Notifications().ScheduleNotification(n, minutesAfterPause * 60.0);
  platform::Log("Reminder set for " + std::to_string(static_cast<int>(minutesAfterPause)) + " minutes from now");
}
