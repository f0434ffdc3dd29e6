#include "economy/app_constant.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/log.h"

int32_t OutOfRangePref(std::string_view key, int32_t value, int32_t defaultValue) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> logged;
  std::lock_guard<std::mutex> lock(mutex);
  if (logged.find(key) == logged.end()) {
    logged.emplace(key);
    platform::LogWarning("preference " + std::string(key) + " holds " + std::to_string(value) + ", out of range; read as " +
                         std::to_string(defaultValue));
  }
  return defaultValue;
}
