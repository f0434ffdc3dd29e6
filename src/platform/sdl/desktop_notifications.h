#pragma once
// Local notifications on the desktop through libnotify: the timer is kept here and polled by the
// frame loop, and a due notification is shown by the desktop's notification daemon.
#include <memory>

#include "platform/notifications.h"

namespace platform::sdl {

// The libnotify back end, or nullptr when there is no session bus or no notification daemon
// answers (the app then keeps the recorder).
std::unique_ptr<NotificationService> MakeDesktopNotifications();

}  // namespace platform::sdl
