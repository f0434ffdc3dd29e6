#pragma once
// Reminders on the desktop. Where a systemd user manager runs, a reminder is a transient user
// timer (systemd-run --user) that shows it with notify-send when due, whether the game still runs
// or not; elsewhere the game keeps the timer on a thread of its own and shows it through
// libnotify (it dies with the game). Cancelling stops the timer and closes what was shown.
#include <memory>

#include "platform/notifications.h"

namespace platform::sdl {

// The desktop back end, or nullptr when there is no session bus (the app then keeps the
// recorder). A reminder left by an earlier run is cancelled: starting the game is coming back.
std::unique_ptr<NotificationService> MakeDesktopNotifications();

}  // namespace platform::sdl
