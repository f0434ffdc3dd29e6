/*
 * Keeps scheduled reminders in memory with steady-clock due times and hands each to libnotify once
 * a call to Poll finds it due. ScheduleNotification fills the pending list, Poll takes entries out
 * of it, and handles of shown notifications are kept so that cancelling or destruction can close
 * them. The factory returns nullptr when libnotify is not built in, no session bus is set or
 * notify_init fails, so the caller has to handle a null service.
 */
#include "platform/sdl/desktop_notifications.h"

#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/log.h"

#ifdef TUBESORT_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace platform::sdl {

#ifdef TUBESORT_HAVE_LIBNOTIFY
namespace {

using Clock = std::chrono::steady_clock;

const char* IconName(NotificationIcon icon) {
  switch (icon) {
    case NotificationIcon::Reminder: return "appointment-soon";
    case NotificationIcon::Gift: return "emblem-favorite";
    case NotificationIcon::Default: break;
  }
  return "dialog-information";
}

class DesktopNotifications : public NotificationService {
 public:
  ~DesktopNotifications() override {
    // Closing comes before notify_uninit because it still goes through libnotify.
    CloseShown();
    notify_uninit();
  }

  void CancelAllNotifications() override {
    pending_.clear();
    CloseShown();
  }

  void ScheduleNotification(const LocalNotification& notification, double delaySeconds) override {
    // A negative delay counts as zero, so the notification is due at the next Poll; changes to the
    // wall clock do not move it.
    const auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    pending_.push_back({notification, Clock::now() + delay});
  }

  void Poll() override {
    const Clock::time_point now = Clock::now();
    for (size_t i = 0; i < pending_.size();) {
      if (pending_[i].due > now) {
        ++i;
        continue;
      }
      Show(pending_[i].notification);
      // Erasing moves the next entry into slot i, so i stays put. An entry that failed to show is
      // dropped too, not retried.
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

 private:
  struct Pending {
    LocalNotification notification;
    Clock::time_point due;
  };

  void Show(const LocalNotification& n) {
    NotifyNotification* shown = notify_notification_new(n.title.c_str(), n.message.c_str(), IconName(n.smallIcon));
    GError* error = nullptr;
    if (!notify_notification_show(shown, &error)) {
      LogWarning(std::string("Notifications: the desktop did not show the reminder: ") +
                 (error != nullptr ? error->message : "no reason given"));
      if (error != nullptr) g_error_free(error);
      g_object_unref(G_OBJECT(shown));
      return;
    }
    // On success the reference passes to shown_ and is held until CloseShown releases it.
    shown_.push_back(shown);
  }

  void CloseShown() {
    for (NotifyNotification* n : shown_) {
      notify_notification_close(n, nullptr);
      g_object_unref(G_OBJECT(n));
    }
    shown_.clear();
  }

  std::vector<Pending> pending_;
  std::vector<NotifyNotification*> shown_;
};

}  // namespace

std::unique_ptr<NotificationService> MakeDesktopNotifications() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') {
    Log("Notifications: no session bus; reminders are only recorded");
    return nullptr;
  }
  if (!notify_init("tubesort")) {
    Log("Notifications: libnotify did not start; reminders are only recorded");
    return nullptr;
  }
  return std::make_unique<DesktopNotifications>();
}
#else
std::unique_ptr<NotificationService> MakeDesktopNotifications() {
  Log("Notifications: built without libnotify; reminders are only recorded");
  return nullptr;
}
#endif

}  // namespace platform::sdl
