#include "platform/sdl/desktop_notifications.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/log.h"
#include "platform/process.h"

#ifdef TUBESORT_HAVE_LIBNOTIFY
#include <dlfcn.h>
#include <libnotify/notify.h>
#endif

namespace platform::sdl {

namespace {

// One reminder at a time: a stable unit name lets a later start (the player back) cancel the
// reminder an earlier run left behind.
constexpr const char* kUnit = "tubesort-reminder";

const char* IconName(NotificationIcon icon) {
  switch (icon) {
    case NotificationIcon::Reminder: return "appointment-soon";
    case NotificationIcon::Gift: return "emblem-favorite";
    case NotificationIcon::Default: break;
  }
  return "dialog-information";
}

std::string SessionBus() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return bus != nullptr ? bus : "";
}

// A reminder the game may no longer be running for: a systemd user timer that shows it through
// the notification service (notify-send) when it comes due.
class SystemdReminders : public NotificationService {
 public:
  void CancelAllNotifications() override {
    // Stopping a transient timer unloads it; one that is not there fails quietly.
    RunProcess({"systemctl", "--user", "stop", std::string(kUnit) + ".timer", std::string(kUnit) + ".service"});
  }

  void ScheduleNotification(const LocalNotification& n, double delaySeconds) override {
    const long seconds = std::max(1L, static_cast<long>(delaySeconds + 0.5));
    ProcessOptions merged;
    merged.mergeErr = true;
    const ProcessResult r =
        RunProcess({"systemd-run", "--user", "--quiet", "--collect", std::string("--unit=") + kUnit,
                    "--on-active=" + std::to_string(seconds) + "s", "--timer-property=AccuracySec=1s",
                    "--timer-property=RemainAfterElapse=no", "--setenv=DBUS_SESSION_BUS_ADDRESS=" + SessionBus(), "notify-send",
                    "--app-name=tubesort", std::string("--icon=") + IconName(n.smallIcon), n.title, n.message},
                   merged);
    if (r.exitCode != 0) {
      LogWarning("Notifications: systemd-run did not take the reminder (" + r.out + ")");
      return;
    }
    Log("Notifications: the reminder is a systemd user timer (" + std::string(kUnit) + ".timer) due in " +
        std::to_string(seconds) + " s");
  }
};

#ifdef TUBESORT_HAVE_LIBNOTIFY
// libnotify, and the GLib it brings (3 MB resident and a dozen libraries to load at every
// start), is opened only where the reminders need it: without a desktop scheduler.
struct LibNotify {
  decltype(&notify_init) init = nullptr;
  decltype(&notify_uninit) uninit = nullptr;
  decltype(&notify_notification_new) create = nullptr;
  decltype(&notify_notification_show) show = nullptr;
  decltype(&notify_notification_close) close = nullptr;
  decltype(&g_object_unref) unref = nullptr;
  decltype(&g_error_free) freeError = nullptr;
};

// Null when the library or one of its functions is not there.
const LibNotify* OpenLibNotify() {
  static const LibNotify* opened = []() -> const LibNotify* {
    void* lib = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return nullptr;
    static LibNotify l;
    bool ok = true;
    const auto load = [lib, &ok](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      ok = ok && fn != nullptr;
    };
    load(l.init, "notify_init");
    load(l.uninit, "notify_uninit");
    load(l.create, "notify_notification_new");
    load(l.show, "notify_notification_show");
    load(l.close, "notify_notification_close");
    load(l.unref, "g_object_unref");
    load(l.freeError, "g_error_free");
    return ok ? &l : nullptr;
  }();
  return opened;
}

// Without a desktop scheduler the reminder is kept here: a thread of its own waits for it and
// shows it through libnotify (every libnotify call is made on that thread), and it dies with the
// game.
class InProcessReminders : public NotificationService {
 public:
  explicit InProcessReminders(const LibNotify& notify) : notify_(notify), thread_([this] { Run(); }) {}
  ~InProcessReminders() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.clear();
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // What shows stays on the desktop after the game.
    for (NotifyNotification* n : shown_) notify_.unref(n);
    notify_.uninit();
  }

  void CancelAllNotifications() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.clear();
      closeShown_ = true;
    }
    wake_.notify_all();
  }

  void ScheduleNotification(const LocalNotification& notification, double delaySeconds) override {
    const auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.push_back({notification, Clock::now() + delay});
    }
    wake_.notify_all();
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Pending {
    LocalNotification notification;
    Clock::time_point due;
  };

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (closeShown_) {
        closeShown_ = false;
        lock.unlock();
        CloseShown();
        lock.lock();
      }
      if (stop_) return;
      std::vector<LocalNotification> due;
      Clock::time_point next = Clock::time_point::max();
      const Clock::time_point now = Clock::now();
      for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].due <= now) {
          due.push_back(pending_[i].notification);
          pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          next = std::min(next, pending_[i].due);
          ++i;
        }
      }
      if (!due.empty()) {
        lock.unlock();
        for (const LocalNotification& n : due) Show(n);
        lock.lock();
        continue;
      }
      if (next == Clock::time_point::max()) {
        wake_.wait(lock);
      } else {
        wake_.wait_until(lock, next);
      }
    }
  }

  void Show(const LocalNotification& n) {
    NotifyNotification* shown = notify_.create(n.title.c_str(), n.message.c_str(), IconName(n.smallIcon));
    GError* error = nullptr;
    if (!notify_.show(shown, &error)) {
      LogWarning(std::string("Notifications: the desktop did not show the reminder: ") +
                 (error != nullptr ? error->message : "no reason given"));
      if (error != nullptr) notify_.freeError(error);
      notify_.unref(shown);
      return;
    }
    Log("Notifications: the reminder was shown");
    shown_.push_back(shown);
  }

  void CloseShown() {
    for (NotifyNotification* n : shown_) {
      notify_.close(n, nullptr);
      notify_.unref(n);
    }
    shown_.clear();
  }

  const LibNotify& notify_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Pending> pending_;
  bool closeShown_ = false;
  bool stop_ = false;
  std::vector<NotifyNotification*> shown_;  // the thread's own
  std::thread thread_;
};
#endif

bool UserSystemdRuns() {
  if (!OnPath("systemd-run") || !OnPath("systemctl") || !OnPath("notify-send")) return false;
  return RunProcess({"systemctl", "--user", "show-environment"}).exitCode == 0;
}

}  // namespace

std::unique_ptr<NotificationService> MakeDesktopNotifications() {
  if (SessionBus().empty()) {
    Log("Notifications: no session bus; reminders are only recorded");
    return nullptr;
  }
  std::unique_ptr<NotificationService> service;
  if (UserSystemdRuns()) {
    Log("Notifications: reminders go to the desktop's scheduler (systemd user timers)");
    service = std::make_unique<SystemdReminders>();
  } else {
#ifdef TUBESORT_HAVE_LIBNOTIFY
    const LibNotify* notify = OpenLibNotify();
    if (notify == nullptr || !notify->init("tubesort")) {
      Log("Notifications: libnotify did not start; reminders are only recorded");
      return nullptr;
    }
    Log("Notifications: no user systemd; a reminder is kept in the game and shows only while it runs");
    service = std::make_unique<InProcessReminders>(*notify);
#else
    Log("Notifications: no user systemd and built without libnotify; reminders are only recorded");
    return nullptr;
#endif
  }
  // Starting the game is coming back: a reminder left by the last run is cancelled.
  service->CancelAllNotifications();
  return service;
}

}  // namespace platform::sdl
