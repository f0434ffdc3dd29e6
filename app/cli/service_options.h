#pragma once
// The checks of the service options both the game and the runner take: a bad --sim-ads or
// --sim-store setting is a usage error (exit 2), not a warning the run goes on past.
#include <string>

#include "cli/cli.h"
#include "platform/sim/sim_ads.h"
#include "platform/sim/sim_purchases.h"
#include "platform/sim/sim_review.h"

namespace cli {

// KEY=VALUE that `apply(settings, key, value, &error)` takes.
template <class Settings, class Apply>
CLI::Validator SettingValidator(const std::string& option, Apply apply) {
  return CLI::Validator(
      [=](std::string& kv) -> std::string {
        const size_t eq = kv.find('=');
        if (eq == std::string::npos || eq == 0) return option + " takes KEY=VALUE, not '" + kv + "'";
        Settings scratch;
        std::string error;
        if (!apply(scratch, kv.substr(0, eq), kv.substr(eq + 1), &error)) return error;
        return {};
      },
      "");
}

inline CLI::Validator SimAdsValidator() {
  return SettingValidator<platform::SimAdSettings>(
      "--sim-ads", [](platform::SimAdSettings& s, const std::string& k, const std::string& v, std::string* e) {
        return platform::ApplySimAdSetting(s, k, v, e);
      });
}

inline CLI::Validator SimStoreValidator() {
  return SettingValidator<platform::SimStoreSettings>(
      "--sim-store", [](platform::SimStoreSettings& s, const std::string& k, const std::string& v, std::string* e) {
        return platform::ApplySimStoreSetting(s, k, v, e);
      });
}

inline CLI::Validator SimReviewValidator() {
  return SettingValidator<platform::SimReviewService>(
      "--sim-review", [](platform::SimReviewService& s, const std::string& k, const std::string& v, std::string* e) {
        return platform::ApplySimReviewSetting(s, k, v, e);
      });
}

// Not an empty text: "--data-dir: takes a folder, not an empty text".
inline CLI::Validator NotEmpty(const std::string& what) {
  return CLI::Validator(
      [=](std::string& text) -> std::string { return text.empty() ? "takes " + what + ", not an empty text" : ""; }, "");
}

}  // namespace cli
