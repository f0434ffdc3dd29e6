// The data folder on the desktop: its file calls on POSIX (data_folder_os.h), and the journal
// that finishes an interrupted action at the next start.
#include "platform/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <charconv>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <sys/file.h>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/data_folder_os.h"
#include "platform/log.h"

namespace platform {
using namespace folder_os;

namespace {

std::mutex g_mutex;
std::string g_path;
bool g_pathSet = false;
std::string g_readOnlyFolder;
std::set<std::string> g_refusedLogged;
int g_lockFd = -1;
std::string g_lockedFolder;

std::string DefaultPath() {
  // The first variable that is set and not empty wins; an empty one counts as unset. With none of
  // the three, the folder is relative to the working directory.
  if (const char* d = std::getenv("TUBESORT_DATA_DIR"); d != nullptr && *d != '\0') return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x != nullptr && *x != '\0') return std::string(x) + "/tubesort";
  if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') return std::string(h) + "/.local/share/tubesort";
  return "./tubesort-data";
}

// A folder that refuses writes (read-only, full, missing) is reported once, in one line naming
// it, not once for every file written there; a write that works there again ends the fault.
std::mutex g_faultMutex;
std::map<std::string, std::string> g_folderFaults;  // folder -> the reason reported

void FolderFault(const std::string& path, const std::string& what, int error) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const std::string reason = std::strerror(error);
  {
    std::lock_guard<std::mutex> lock(g_faultMutex);
    auto [it, fresh] = g_folderFaults.emplace(folder, reason);
    if (!fresh && it->second == reason) {
      Log(what + " " + path + ": " + reason);  // already reported
      return;
    }
    it->second = reason;
  }
  LogWarning("the folder " + folder + " takes no writes: " + reason + " (" + what + " " +
             std::filesystem::path(path).filename().string() + " first); what is not saved stays in memory");
}

void FolderWorks(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  std::lock_guard<std::mutex> lock(g_faultMutex);
  g_folderFaults.erase(folder);
}

}  // namespace

const std::string& PersistentDataPath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_pathSet) {
    g_path = DefaultPath();
    g_pathSet = true;
  }
  std::error_code ec;
  if (!std::filesystem::create_directories(g_path, ec) && ec && !std::filesystem::is_directory(g_path)) {
    static std::string reported;
    if (reported != g_path) {
      reported = g_path;
      LogWarning("cannot make the data folder " + g_path + ": " + ec.message() + "; nothing will be saved");
      std::lock_guard<std::mutex> faultLock(g_faultMutex);
      g_folderFaults[g_path] = std::strerror(ENOENT);  // its files' writes are this same fault
    }
  }
  return g_path;
}

// Trailing slashes are cut but a lone "/" stays: "/data//" becomes "/data".
void SetPersistentDataPath(std::string path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  g_path = std::move(path);
  g_pathSet = true;
}

namespace {

// The data folder while another process holds it: nothing is written into it.
bool WritesRefused(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_readOnlyFolder.empty() || ParentOf(path) != g_readOnlyFolder) return false;
  if (g_refusedLogged.insert(NameOf(path)).second) {
    LogWarning("not saved: " + path + " (another game uses the data folder)");
  }
  return true;
}

void SyncFolderOf(const std::string& path) {
  const std::string folder = ParentOf(path);
  if (!StepAllowed(FileStep::SyncFolder, folder)) return;
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Removes a file (a step the fault hook sees) and syncs its folder; false when it stays.
bool RemoveFile(const std::string& path) {
  if (!StepAllowed(FileStep::Remove, path)) return false;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
  SyncFolderOf(path);
  return true;
}

}  // namespace

bool FileExists(const std::string& path) {
  if (StagedBytes(path) != nullptr) return true;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  return StagedBytes(path) != nullptr || ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  return ReadWholeFile(path, std::numeric_limits<size_t>::max(), nullptr);
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
  };
  if (const std::string* staged = StagedBytes(path)) {
    if (staged->size() > maxBytes)
      return fail("file of " + std::to_string(staged->size()) + " bytes, more than the " + std::to_string(maxBytes) + " allowed");
    return *staged;
  }
  // Not blocking on a FIFO; refused below unless it is a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail("cannot read the file");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  const auto size = static_cast<uint64_t>(st.st_size);
  if (size > maxBytes) {
    ::close(fd);
    return fail("file of " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed");
  }
  std::string bytes;
  bytes.resize(static_cast<size_t>(size));
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      // It may have grown since: read on, up to the cap.
      if (bytes.size() >= maxBytes) {
        char probe = 0;
        const ssize_t r = ::read(fd, &probe, 1);
        if (r == 0) break;
        ::close(fd);
        return fail("file grew past the " + std::to_string(maxBytes) + " bytes allowed");
      }
      bytes.resize(std::min<size_t>(maxBytes, std::max<size_t>(bytes.size() * 2, 4096)));
    }
    const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return fail("cannot read the file");
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

std::string TempPathFor(const std::string& path) { return path + "." + std::to_string(::getpid()) + ".tmp"; }

bool folder_os::WriteDirect(const std::string& path, std::string_view bytes) {
  if (WritesRefused(path)) return false;
  const WriteFaultHook hook = CurrentWriteFaultHook();
  const SyncFaultHook syncHook = CurrentSyncFaultHook();
  std::filesystem::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string tmp = TempPathFor(path);
  if (!StepAllowed(FileStep::Create, tmp)) return false;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    FolderFault(path, "cannot write", errno);
    return false;
  }
  size_t written = 0;
  constexpr size_t kChunk = 4096;
  while (written < bytes.size()) {
    if ((hook && !hook(written)) || !StepAllowed(FileStep::Write, tmp)) {
      ::close(fd);
      LogWarning("write of " + path + " interrupted");
      return false;
    }
    size_t n = std::min(kChunk, bytes.size() - written);
    ssize_t r = ::write(fd, bytes.data() + written, n);
    if (r < 0) {
      if (errno == EINTR) continue;
      FolderFault(path, "cannot write", errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    written += static_cast<size_t>(r);
  }
  if (!StepAllowed(FileStep::Sync, tmp)) {
    ::close(fd);
    return false;
  }
  const bool synced = (!syncHook || syncHook()) && ::fsync(fd) == 0;
  const int syncErrno = synced ? 0 : (errno != 0 ? errno : EIO);
  const bool closed = ::close(fd) == 0;  // closed whether or not the sync worked
  if (!synced || !closed) {
    LogWarning("cannot sync " + path + ": " + std::strerror(synced ? errno : syncErrno));
    if (StepAllowed(FileStep::Remove, tmp)) ::unlink(tmp.c_str());
    return false;
  }
  if (!StepAllowed(FileStep::Rename, path)) return false;
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    LogWarning("cannot replace " + path + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  FolderWorks(path);
  if (target.has_parent_path()) SyncFolderOf(path);
  return true;
}

namespace {

uint64_t Fnv1a(std::string_view bytes) {
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

constexpr std::string_view kJournalHeader = "tubesort action journal 1\n";
// The largest journal read back: the largest files an action writes, together.
constexpr size_t kMaxJournalBytes = 64u << 20;

bool ValidJournalName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return c != '/' && c != '\n' && c != '\0'; });
}

// Files left unwritten by a commit that failed: written with the next commit, so that the
// journal kept for the next start never rolls a newer file back.
std::map<std::string, std::string> g_unfinished;  // by path; main thread only

}  // namespace

bool folder_os::CommitFiles(const std::string& name, const std::string& folder, std::map<std::string, std::string> files) {
  for (auto& [path, bytes] : g_unfinished) files.emplace(path, bytes);
  if (files.empty()) return true;
  if (files.size() == 1) {
    const bool ok = WriteDirect(files.begin()->first, files.begin()->second);
    if (ok) g_unfinished.clear();
    return ok;
  }
  ActionJournal journal{name, {}};
  for (const auto& [path, bytes] : files) journal.files.emplace(NameOf(path), bytes);
  const std::string journalPath = folder + "/" + std::string(kJournalName);
  if (!WriteDirect(journalPath, JournalText(journal))) {
    Log("action " + name + " not saved: its journal could not be written");  // the folder's fault is reported once
    return false;
  }
  bool all = true;
  for (const auto& [path, bytes] : files) all = WriteDirect(path, bytes) && all;
  if (!all) {
    // The journal finishes it at the next start; the next commit writes these files again.
    g_unfinished = std::move(files);
    LogWarning("action " + name + " not finished: its journal finishes it at the next start");
    return false;
  }
  g_unfinished.clear();
  return RemoveFile(journalPath);
}

std::string JournalText(const ActionJournal& journal) {
  std::string text(kJournalHeader);
  text += "action " + journal.action + "\n";
  for (const auto& [name, bytes] : journal.files) {
    text += "file " + std::to_string(bytes.size()) + " " + name + "\n";
    text += bytes;
    text += "\n";
  }
  char sum[40];
  std::snprintf(sum, sizeof sum, "end %016llx\n", static_cast<unsigned long long>(Fnv1a(text)));
  return text + sum;
}

std::optional<ActionJournal> ParseJournal(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ActionJournal> {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
  };
  if (text.substr(0, kJournalHeader.size()) != kJournalHeader) return fail("no journal header");
  constexpr size_t kEndLine = 21;  // "end " + 16 hex digits + "\n"
  if (text.size() < kJournalHeader.size() + kEndLine) return fail("incomplete");
  const std::string_view body = text.substr(0, text.size() - kEndLine);
  const std::string_view end = text.substr(text.size() - kEndLine);
  char sum[40];
  std::snprintf(sum, sizeof sum, "end %016llx\n", static_cast<unsigned long long>(Fnv1a(body)));
  if (end != sum) return fail("incomplete or damaged (no matching end line)");
  ActionJournal journal;
  size_t at = kJournalHeader.size();
  auto line = [&](std::string_view& out) {
    const size_t nl = body.find('\n', at);
    if (nl == std::string_view::npos) return false;
    out = body.substr(at, nl - at);
    at = nl + 1;
    return true;
  };
  std::string_view l;
  if (!line(l) || l.substr(0, 7) != "action ") return fail("no action line");
  journal.action = std::string(l.substr(7));
  while (at < body.size()) {
    if (!line(l) || l.substr(0, 5) != "file ") return fail("a file entry without its line");
    const std::string_view rest = l.substr(5);
    const size_t space = rest.find(' ');
    if (space == std::string_view::npos) return fail("a file line without a name");
    size_t size = 0;
    const auto [p, ec] = std::from_chars(rest.data(), rest.data() + space, size);
    if (ec != std::errc() || p != rest.data() + space) return fail("a file line without a size");
    const std::string name(rest.substr(space + 1));
    if (!ValidJournalName(name)) return fail("a file name that is not in the folder");
    if (size > body.size() - at || body.size() - at - size < 1 || body[at + size] != '\n') return fail("a file entry cut short");
    if (!journal.files.emplace(name, std::string(body.substr(at, size))).second) return fail("a file twice");
    at += size + 1;
  }
  return journal;
}

bool FinishInterruptedAction(const std::string& folder) {
  const std::string path = folder + "/" + std::string(kJournalName);
  if (!FileExists(path)) return true;
  std::string error;
  std::optional<ActionJournal> journal;
  if (std::optional<std::string> text = ReadWholeFile(path, kMaxJournalBytes, &error)) journal = ParseJournal(*text, &error);
  if (!journal) {
    Log("discarded the journal of an action that did not finish writing it (" + error + ")");
    return RemoveFile(path);
  }
  bool all = true;
  for (const auto& [name, bytes] : journal->files) all = WriteDirect(folder + "/" + name, bytes) && all;
  if (!all) {
    LogWarning("the interrupted action " + journal->action + " could not be finished; its journal stays");
    return false;
  }
  Log("finished the interrupted action " + journal->action + " (" + std::to_string(journal->files.size()) + " files)");
  return RemoveFile(path);
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  if (WritesRefused(path) || !StepAllowed(FileStep::Write, path)) return false;
  std::filesystem::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    FolderFault(path, "cannot append to", errno);
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t r = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (r < 0) {
      if (errno == EINTR) continue;
      LogWarning("cannot append to " + path + ": " + std::strerror(errno));
      ::close(fd);
      return false;
    }
    written += static_cast<size_t>(r);
  }
  return ::close(fd) == 0;
}

std::vector<std::string> folder_os::NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  return names;
}

bool folder_os::MoveFileAside(const std::string& from, const std::string& to) {
  if (WritesRefused(from) || !StepAllowed(FileStep::Rename, to)) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) {
    LogWarning("cannot move " + from + " aside: " + std::strerror(errno));
    return false;
  }
  return true;
}

bool folder_os::RemoveEntry(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

void RemoveStaleTempFiles(const std::string& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::filesystem::path& p = entry.path();
    if (p.extension() == ".tmp" && p.stem() != "" && entry.is_regular_file(ec)) stale.push_back(p);
  }
  for (const auto& p : stale) {
    if (StepAllowed(FileStep::Remove, p.string()) && std::filesystem::remove(p, ec))
      Log("removed the temporary file " + p.string() + " of an interrupted write");
  }
}

bool OpenDataFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_lockFd >= 0 && g_lockedFolder != folder) {
      ::close(g_lockFd);
      g_lockFd = -1;
      g_lockedFolder.clear();
    }
  }
  if (g_lockFd < 0) {
    const std::string lockPath = folder + "/tubesort.lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      std::lock_guard<std::mutex> lock(g_mutex);
      g_readOnlyFolder = folder;
      g_refusedLogged.clear();
      LogWarning("Another game is using the data folder " + folder + ": this one plays without saving");
      return false;
    }
    // A folder that cannot hold a lock file is used unlocked (the write errors say why).
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lockFd = fd;
    g_lockedFolder = folder;
  }
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_readOnlyFolder.clear();
  }
  RemoveStaleTempFiles(folder);
  FinishInterruptedAction(folder);
  return true;
}

bool DataFolderReadOnly() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return !g_readOnlyFolder.empty();
}

void CloseDataFolder() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_lockFd >= 0) ::close(g_lockFd);
  g_lockFd = -1;
  g_lockedFolder.clear();
  g_readOnlyFolder.clear();
}

}  // namespace platform
