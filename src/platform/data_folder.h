#pragma once
// The persistent data folder: whole-file read, atomic whole-file write, and actions that commit
// the new contents of several files together.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The folder path (no trailing slash). Set once by the app before any game code runs;
// defaults to $TUBESORT_DATA_DIR, else $XDG_DATA_HOME/tubesort, else ~/.local/share/tubesort.
const std::string& PersistentDataPath();
void SetPersistentDataPath(std::string path);

// Makes `folder` this process's data folder: takes its advisory lock, then (when it was taken)
// removes the temporary files of interrupted writes and finishes an interrupted action (see
// FileAction). Called at start, before anything reads the folder. When another process holds
// the lock, this one reads the folder but writes nothing into it (logged once, and
// DataFolderReadOnly() says so); returns false then.
bool OpenDataFolder(const std::string& folder);
// True while the data folder is held by another process and this one does not save.
bool DataFolderReadOnly();
// Lets go of the lock (tests and tools that open several folders one after another).
void CloseDataFolder();

// A regular file is at `path` (a staged one of an open action counts).
bool FileExists(const std::string& path);
// Anything is at `path`: a file, a directory, a FIFO, a device, a link (even a broken one).
bool EntryExists(const std::string& path);
// Reads a regular file whole (a FIFO, a device or a directory is refused).
std::optional<std::string> ReadWholeFile(const std::string& path);
// As above, but a file larger than `maxBytes` is not read: nullopt, with the reason in `error`.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes, std::string* error);

// Writes a temporary file beside `path` (named per process), flushes and syncs it, then renames
// it over `path`. On failure the old file stays as it was and false is returned (with a log
// line). Within a FileAction on this thread, a file of the data folder is staged instead.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// The same, written now even within an action: for files that are no part of the player's state
// (queues, logs, caches), which an action's later commit must not put back as they were.
bool WriteFileAtomicNow(const std::string& path, std::string_view bytes);
// The temporary name WriteFileAtomic uses for `path` in this process.
std::string TempPathFor(const std::string& path);

// Appends `bytes` to the end of `path` (created when missing) and closes it again. False (with a
// log line) on failure. For logs and queues that grow a line at a time.
bool AppendToFile(const std::string& path, std::string_view bytes);

// Moves a file aside (e.g. an unreadable profile) to `path` + suffix, or + suffix + "." + a
// number above every one in use when that exists. Only the newest kKeptAside files of the name
// stay: older ones are removed, with a log line. Returns the new path, or "" on failure.
inline constexpr int kKeptAside = 5;
std::string MoveAside(const std::string& path, std::string_view suffix);
// The same with a copy of `bytes` (a file read with some parts dropped stays in use as it is).
std::string KeepCopyAside(const std::string& path, std::string_view suffix, const std::string& bytes);

// Removes the temporary files ("NAME[.PID].tmp") an interrupted atomic write leaves in `folder`,
// with a log line for each.
void RemoveStaleTempFiles(const std::string& folder);

// One player action's file changes, landing whole or not at all. While an action is open on a
// thread, WriteFileAtomic of a file in the data folder stages its new contents (reads on that
// thread see them); Commit writes a journal of every staged file and syncs it, writes the files
// atomically, then removes the journal. A start that finds a complete journal writes its files
// again (OpenDataFolder); an incomplete one is discarded. An action opened while another is open
// on the thread joins it: only the outermost commits, and once it has, the thread's writes go to
// disk at once again. The destructor commits what is uncommitted.
class FileAction {
 public:
  explicit FileAction(std::string_view name);
  ~FileAction();
  FileAction(const FileAction&) = delete;
  FileAction& operator=(const FileAction&) = delete;

  // Stages the new contents of `path` (replacing an earlier stage of it). `done`, when given, is
  // told whether the outermost commit landed.
  void Stage(const std::string& path, std::string bytes, std::function<void(bool landed)> done = nullptr);
  // The outermost action writes its files; a joined one only returns true. False (logged) when
  // the files could not be written: what was written is finished at the next start.
  bool Commit();
  // An action is open on this thread.
  static bool Open();

 private:
  bool outermost_ = false;
  bool committed_ = false;
};

// The journal of an action in `folder` ("action.journal") and the finishing of one: writes the
// files of a complete journal and removes it; an incomplete one is removed. False when a file
// could not be written (the journal stays for the next try).
inline constexpr std::string_view kJournalName = "action.journal";
bool FinishInterruptedAction(const std::string& folder);
// The journal's text for files (name in the folder -> contents), and its reading: nullopt with
// the reason for a journal that is incomplete or damaged.
struct ActionJournal {
  std::string action;
  std::map<std::string, std::string> files;
};
std::string JournalText(const ActionJournal& journal);
std::optional<ActionJournal> ParseJournal(std::string_view text, std::string* error = nullptr);

// Fault injection for tests: called with the number of bytes written so far before each
// chunk; returning false aborts the write as a crash would (the temporary file is left).
using WriteFaultHook = std::function<bool(size_t bytesWritten)>;
void SetWriteFaultHook(WriteFaultHook hook);
// Fault injection for tests: returning false makes the sync of the temporary file fail.
using SyncFaultHook = std::function<bool()>;
void SetSyncFaultHook(SyncFaultHook hook);
// Fault injection for tests: called before every step that changes the disk (creating a
// temporary file, each write, each sync, a rename, a removal) with the file it touches;
// returning false skips the step and fails it, as a crash at that moment would (a test that
// freezes the disk from then on sees what a kill leaves).
enum class FileStep { Create, Write, Sync, Rename, SyncFolder, Remove };
std::string_view FileStepName(FileStep step);
using FileStepHook = std::function<bool(FileStep step, const std::string& path)>;
void SetFileStepHook(FileStepHook hook);

}  // namespace platform
