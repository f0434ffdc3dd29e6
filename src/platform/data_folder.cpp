#include "platform/data_folder.h"

#include <map>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::string g_path;
bool g_pathSet = false;
WriteFaultHook g_faultHook;
SyncFaultHook g_syncHook;

std::string DefaultPath() {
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

void SetPersistentDataPath(std::string path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  g_path = std::move(path);
  g_pathSet = true;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes, std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    if (error != nullptr) *error = "cannot read the file";
    return std::nullopt;
  }
  if (size > maxBytes) {
    if (error != nullptr) {
      *error = "file of " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
    }
    return std::nullopt;
  }
  std::optional<std::string> bytes = ReadWholeFile(path);
  // It may have grown since.
  if (bytes && bytes->size() > maxBytes) bytes.reset();
  if (!bytes && error != nullptr) *error = "cannot read the file";
  return bytes;
}

void SetSyncFaultHook(SyncFaultHook hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_syncHook = std::move(hook);
}

void SetWriteFaultHook(WriteFaultHook hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_faultHook = std::move(hook);
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
  WriteFaultHook hook;
  SyncFaultHook syncHook;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    hook = g_faultHook;
    syncHook = g_syncHook;
  }
  std::filesystem::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    FolderFault(path, "cannot write", errno);
    return false;
  }
  size_t written = 0;
  constexpr size_t kChunk = 4096;
  while (written < bytes.size()) {
    if (hook && !hook(written)) {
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
  const bool synced = (!syncHook || syncHook()) && ::fsync(fd) == 0;
  const int syncErrno = synced ? 0 : (errno != 0 ? errno : EIO);
  const bool closed = ::close(fd) == 0;  // closed whether or not the sync worked
  if (!synced || !closed) {
    LogWarning("cannot sync " + path + ": " + std::strerror(synced ? errno : syncErrno));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    LogWarning("cannot replace " + path + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  FolderWorks(path);
  if (target.has_parent_path()) {
    int dfd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  return true;
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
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

namespace {

// The number of a kept file: 0 for `base` itself, N for base + "." + N, -1 for other names.
long long KeptNumber(const std::string& name, const std::string& base) {
  if (name == base) return 0;
  if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.') return -1;
  long long n = 0;
  for (size_t i = base.size() + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || n > 1'000'000'000'000LL) return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n > 0 ? n : -1;
}

}  // namespace

std::string MoveAside(const std::string& path, std::string_view suffix) {
  const std::filesystem::path base(path + std::string(suffix));
  const std::filesystem::path folder = base.has_parent_path() ? base.parent_path() : std::filesystem::path(".");
  const std::string baseName = base.filename().string();
  std::vector<std::pair<long long, std::filesystem::path>> kept;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const long long n = KeptNumber(entry.path().filename().string(), baseName);
    if (n >= 0) kept.emplace_back(n, entry.path());
  }
  std::sort(kept.begin(), kept.end());
  std::string candidate = base.string();
  if (!kept.empty()) candidate += "." + std::to_string(kept.back().first + 1);
  if (::rename(path.c_str(), candidate.c_str()) != 0) {
    LogWarning("cannot move " + path + " aside: " + std::strerror(errno));
    return {};
  }
  // The new one and the newest kKeptAside - 1 before it stay.
  const size_t keepOld = static_cast<size_t>(kKeptAside - 1);
  for (size_t i = 0; kept.size() > keepOld && i < kept.size() - keepOld; ++i) {
    if (std::filesystem::remove(kept[i].second, ec)) {
      Log("removed the old kept file " + kept[i].second.string() + " (the newest " + std::to_string(kKeptAside) + " stay)");
    }
  }
  return candidate;
}

void RemoveStaleTempFiles(const std::string& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::filesystem::path& p = entry.path();
    if (p.extension() == ".tmp" && p.stem() != "" && entry.is_regular_file(ec)) stale.push_back(p);
  }
  for (const auto& p : stale) {
    if (std::filesystem::remove(p, ec)) Log("removed the temporary file " + p.string() + " of an interrupted write");
  }
}

}  // namespace platform
