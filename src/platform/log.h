#pragma once
// Debug log at three levels. Game code logs through these; the app decides where lines go.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void LogAt(LogLevel level, std::string_view text);

// Text from a file as it may appear in a log line: quoted, control and non-ASCII bytes escaped
// (\xNN), cut after `maxBytes` bytes with the full length said, so a file cannot forge lines.
std::string QuoteForLog(std::string_view text, size_t maxBytes = 48);

// Where lines go besides the in-memory capture. Default: stderr for warnings and errors only,
// everything when TUBESORT_LOG=all. Returns the previous sink.
using LogSink = std::function<void(const LogLine&)>;
LogSink SetLogSink(LogSink sink);

// Capture of recent lines (bounded), read by tests and the headless runner's dump.
std::vector<LogLine> TakeLogLines();
void ClearLogLines();
bool LogContains(std::string_view fragment);  // among lines not yet taken

}  // namespace platform
