/*
 * Stores each line in a bounded memory buffer and then hands it to one replaceable sink. LogAt is
 * the single path in: the level shortcuts call it, and the other functions read, empty or
 * reconfigure the same LogState under its mutex. The sink itself runs after that mutex is
 * released, so it may log or change the sink without deadlock.
 */
#include "platform/log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace platform {
namespace {

constexpr size_t kMaxCaptured = 4096;

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> captured;
  LogSink sink;
  // Tells "never set" from "set to an empty function": the first uses DefaultSink, the second
  // silences output while capture goes on.
  bool sinkSet = false;
};

LogState& State() {
  // Built on first use, so logging works even during static initialisation.
  static LogState state;
  return state;
}

void DefaultSink(const LogLine& line) {
  // The variable is read once, at the first line that gets here; later changes to it have no
  // effect.
  static const bool all = [] {
    const char* v = std::getenv("TUBESORT_LOG");
    return v != nullptr && std::string_view(v) == "all";
  }();
  if (!all && line.level == LogLevel::Info) return;
  const char* tag = line.level == LogLevel::Info ? "info" : line.level == LogLevel::Warning ? "warning" : "error";
  std::fprintf(stderr, "[%s] %s\n", tag, line.text.c_str());
}

}  // namespace

void LogAt(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  LogSink sink;
  {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.captured.push_back(line);
    // The 4097th line pushes out the oldest.
    if (s.captured.size() > kMaxCaptured) s.captured.pop_front();
    // Copied under the lock, so a sink being replaced on another thread stays alive for this call,
    // and may still receive this line.
    sink = s.sinkSet ? s.sink : LogSink(DefaultSink);
  }
  if (sink) sink(line);
}

void Log(std::string_view text) { LogAt(LogLevel::Info, text); }
void LogWarning(std::string_view text) { LogAt(LogLevel::Warning, text); }
void LogError(std::string_view text) { LogAt(LogLevel::Error, text); }

LogSink SetLogSink(LogSink sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The default comes back as a real function, so a caller can restore it by passing the result in
  // again.
  LogSink old = s.sinkSet ? s.sink : LogSink(DefaultSink);
  s.sink = std::move(sink);
  s.sinkSet = true;
  return old;
}

std::vector<LogLine> TakeLogLines() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::vector<LogLine> out(s.captured.begin(), s.captured.end());
  s.captured.clear();
  return out;
}

void ClearLogLines() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.captured.clear();
}

bool LogContains(std::string_view fragment) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // An empty fragment matches as soon as one line is held.
  for (const LogLine& l : s.captured) {
    if (l.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

std::string QuoteForLog(std::string_view text, size_t maxBytes) {
  static const char* const kHex = "0123456789abcdef";
  std::string out = "\"";
  for (size_t i = 0; i < text.size() && i < maxBytes; ++i) {
    // Unsigned, or bytes from 0x80 up could turn negative and index outside kHex.
    const auto c = static_cast<unsigned char>(text[i]);
    // Quote and backslash are escaped too, so the closing quote and each \x are unambiguous. A
    // newline, 0x0a, becomes \x0a.
    if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += "\"";
  if (text.size() > maxBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace platform
