#pragma once
// The persistent data folder: whole-file read, atomic whole-file write.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The folder path (no trailing slash). Set once by the app before any game code runs;
// defaults to $TUBESORT_DATA_DIR, else $XDG_DATA_HOME/tubesort, else ~/.local/share/tubesort.
const std::string& PersistentDataPath();
void SetPersistentDataPath(std::string path);

bool FileExists(const std::string& path);
std::optional<std::string> ReadWholeFile(const std::string& path);
// As above, but a file larger than `maxBytes` is not read: nullopt, with the reason in `error`.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes, std::string* error);

// Writes a temporary file beside `path`, flushes and syncs it, then renames it over `path`.
// On failure the old file stays as it was and false is returned (with a log line).
bool WriteFileAtomic(const std::string& path, std::string_view bytes);

// Appends `bytes` to the end of `path` (created when missing) and closes it again. False (with a
// log line) on failure. For logs and queues that grow a line at a time.
bool AppendToFile(const std::string& path, std::string_view bytes);

// Moves a file aside (e.g. an unreadable profile) to `path` + suffix, or + suffix + "." + a
// number above every one in use when that exists. Only the newest kKeptAside files of the name
// stay: older ones are removed, with a log line. Returns the new path, or "" on failure.
inline constexpr int kKeptAside = 5;
std::string MoveAside(const std::string& path, std::string_view suffix);

// Removes the temporary files ("NAME.tmp") an interrupted atomic write leaves in `folder`, with
// a log line for each; called at start, before anything reads the folder.
void RemoveStaleTempFiles(const std::string& folder);

// Fault injection for tests: called with the number of bytes written so far before each
// chunk; returning false aborts the write as a crash would (the temporary file is left).
using WriteFaultHook = std::function<bool(size_t bytesWritten)>;
void SetWriteFaultHook(WriteFaultHook hook);
// Fault injection for tests: returning false makes the sync of the temporary file fail.
using SyncFaultHook = std::function<bool()>;
void SetSyncFaultHook(SyncFaultHook hook);

}  // namespace platform
