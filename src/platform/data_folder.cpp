#include "platform/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/log.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::string g_path;
bool g_pathSet = false;
WriteFaultHook g_faultHook;

std::string DefaultPath() {
  if (const char* d = std::getenv("TUBESORT_DATA_DIR"); d != nullptr && *d != '\0') return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x != nullptr && *x != '\0') return std::string(x) + "/tubesort";
  if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') return std::string(h) + "/.local/share/tubesort";
  return "./tubesort-data";
}

}  // namespace

const std::string& PersistentDataPath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_pathSet) {
    g_path = DefaultPath();
    g_pathSet = true;
  }
  std::error_code ec;
  std::filesystem::create_directories(g_path, ec);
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

void SetWriteFaultHook(WriteFaultHook hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_faultHook = std::move(hook);
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
  WriteFaultHook hook;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    hook = g_faultHook;
  }
  std::filesystem::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogWarning("cannot write " + path + ": " + std::strerror(errno));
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
      LogWarning("cannot write " + path + ": " + std::strerror(errno));
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    written += static_cast<size_t>(r);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    LogWarning("cannot sync " + path + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    LogWarning("cannot replace " + path + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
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
    LogWarning("cannot append to " + path + ": " + std::strerror(errno));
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

std::string MoveAside(const std::string& path, std::string_view suffix) {
  std::string base = path + std::string(suffix);
  std::string candidate = base;
  for (int i = 1; FileExists(candidate) && i < 1000; ++i) candidate = base + "." + std::to_string(i);
  if (::rename(path.c_str(), candidate.c_str()) != 0) {
    LogWarning("cannot move " + path + " aside: " + std::strerror(errno));
    return {};
  }
  return candidate;
}

}  // namespace platform
