#pragma once
// The reminder: each time the player leaves the game one local notification is set for
// `notificationTime` minutes later, its text picked at random from `content`; coming back
// cancels it. One for the whole run.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/notifications.h"
#include "platform/scene.h"

class Notifications : public platform::Component {
 public:
  struct Content {
    std::string title;
    std::string message;
  };

  static inline Notifications* Instance = nullptr;

  double minutesAfterPause = 1440;
  platform::NotificationIcon smallIcon = platform::NotificationIcon::Reminder;
  platform::Color notficationColor{1, 1, 1, 1};
  std::vector<Content> content;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  // Quitting is leaving too: the reminder is set (a desktop scheduler keeps it after the game).
  void OnApplicationQuit() override;

 private:
  // Reads the tuning now, so that a remote answer that came after the start applies.
  void ReadMinutes();
  void ScheduleReminder();
};
