// Fuzz target of the analytics back end's queue reader ("analytics_queue.jsonl"): every event
// kept makes a batch body the server can read (a JSON object whose "events" are those events,
// each with a text id and name), and the queue as rewritten reads back to the same events.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/analytics_backend.h"
#include "platform/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> events = platform::ReadAnalyticsQueue(text);
  // The batch adds two levels around each event.
  platform::JsonLimits limits;
  limits.maxDepth += 2;
  const auto body = platform::ParseJson(platform::AnalyticsBatchBody(events), nullptr, limits);
  FUZZ_CHECK(body && body->is_object() && body->contains("events"));
  const platform::Json& posted = (*body)["events"];
  FUZZ_CHECK(posted.is_array() && posted.size() == events.size());
  for (const platform::Json& e : posted)
    FUZZ_CHECK(e.is_object() && e.contains("id") && e["id"].is_string() && e.contains("name") && e["name"].is_string());

  const std::string written = platform::AnalyticsQueueText(events);
  size_t bad = 0;
  const std::vector<std::string> again = platform::ReadAnalyticsQueue(written, &bad);
  FUZZ_CHECK(bad == 0);
  FUZZ_CHECK(again == events);
  FUZZ_CHECK(platform::AnalyticsQueueText(again) == written);
  return 0;
}
