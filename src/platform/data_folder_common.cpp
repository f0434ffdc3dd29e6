// The data folder's rules, the same in every build: the fault hooks, the staging and commit of
// a player action's files, and files kept aside. The file calls under them are the build's
// (data_folder_os.h).
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/data_folder.h"
#include "platform/data_folder_os.h"
#include "platform/log.h"

namespace platform {

namespace folder_os {
namespace {

std::mutex g_hookMutex;
WriteFaultHook g_faultHook;
SyncFaultHook g_syncHook;
FileStepHook g_stepHook;

// One staged file of an open action.
struct Staged {
  std::string bytes;
  std::vector<std::function<void(bool)>> done;
};

// The action open on this thread.
struct OpenAction {
  int depth = 0;
  std::string name;
  std::string folder;
  std::map<std::string, Staged> files;  // by path
};
thread_local OpenAction t_action;

}  // namespace

std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool StepAllowed(FileStep step, const std::string& path) {
  FileStepHook hook;
  {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    hook = g_stepHook;
  }
  return !hook || hook(step, path);
}

WriteFaultHook CurrentWriteFaultHook() {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  return g_faultHook;
}

SyncFaultHook CurrentSyncFaultHook() {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  return g_syncHook;
}

const std::string* StagedBytes(const std::string& path) {
  if (t_action.depth == 0) return nullptr;
  auto it = t_action.files.find(path);
  return it != t_action.files.end() ? &it->second.bytes : nullptr;
}

}  // namespace folder_os

using folder_os::t_action;

void SetSyncFaultHook(SyncFaultHook hook) {
  std::lock_guard<std::mutex> lock(folder_os::g_hookMutex);
  folder_os::g_syncHook = std::move(hook);
}

void SetWriteFaultHook(WriteFaultHook hook) {
  std::lock_guard<std::mutex> lock(folder_os::g_hookMutex);
  folder_os::g_faultHook = std::move(hook);
}

void SetFileStepHook(FileStepHook hook) {
  std::lock_guard<std::mutex> lock(folder_os::g_hookMutex);
  folder_os::g_stepHook = std::move(hook);
}

std::string_view FileStepName(FileStep step) {
  switch (step) {
    case FileStep::Create: return "create";
    case FileStep::Write: return "write";
    case FileStep::Sync: return "sync";
    case FileStep::Rename: return "rename";
    case FileStep::SyncFolder: return "sync folder";
    case FileStep::Remove: return "remove";
  }
  return "?";
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
  if (t_action.depth > 0 && folder_os::ParentOf(path) == t_action.folder) {
    t_action.files[path].bytes.assign(bytes);
    return true;
  }
  return folder_os::WriteDirect(path, bytes);
}

bool WriteFileAtomicNow(const std::string& path, std::string_view bytes) { return folder_os::WriteDirect(path, bytes); }

FileAction::FileAction(std::string_view name) {
  outermost_ = t_action.depth == 0;
  if (outermost_) {
    t_action.name = std::string(name);
    t_action.folder = PersistentDataPath();
    t_action.files.clear();
  }
  ++t_action.depth;
}

FileAction::~FileAction() {
  if (!committed_) Commit();
  if (!outermost_) --t_action.depth;  // the outermost closed the thread's action as it committed
}

void FileAction::Stage(const std::string& path, std::string bytes, std::function<void(bool)> done) {
  if (t_action.depth == 0 || folder_os::ParentOf(path) != t_action.folder) {
    const bool ok = folder_os::WriteDirect(path, bytes);
    if (done) done(ok);
    return;
  }
  folder_os::Staged& s = t_action.files[path];
  s.bytes = std::move(bytes);
  if (done) s.done.push_back(std::move(done));
}

bool FileAction::Commit() {
  if (committed_) return true;
  committed_ = true;
  if (!outermost_) return true;
  // Closed: what the thread writes from here goes to disk at once, or into a new action.
  t_action.depth = 0;
  std::map<std::string, folder_os::Staged> staged = std::move(t_action.files);
  t_action.files.clear();
  std::map<std::string, std::string> files;
  for (auto& [path, s] : staged) files.emplace(path, std::move(s.bytes));
  const bool landed = folder_os::CommitFiles(t_action.name, t_action.folder, std::move(files));
  for (auto& [path, s] : staged) {
    for (auto& done : s.done) done(landed);
  }
  return landed;
}

bool FileAction::Open() { return t_action.depth > 0; }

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

// Moves `path` aside, or with `copy` writes those bytes there instead (the file stays).
std::string PutAside(const std::string& path, std::string_view suffix, const std::string* copy) {
  const std::string base = path + std::string(suffix);
  const std::string folder = folder_os::ParentOf(base);
  const std::string baseName = folder_os::NameOf(base);
  std::vector<std::pair<long long, std::string>> kept;
  for (const std::string& name : folder_os::NamesIn(folder)) {
    const long long n = KeptNumber(name, baseName);
    if (n >= 0) kept.emplace_back(n, folder == "/" ? "/" + name : folder + "/" + name);
  }
  std::sort(kept.begin(), kept.end());
  std::string candidate = base;
  if (!kept.empty()) candidate += "." + std::to_string(kept.back().first + 1);
  if (copy != nullptr) {
    if (!folder_os::WriteDirect(candidate, *copy)) return {};
  } else if (!folder_os::MoveFileAside(path, candidate)) {
    return {};
  }
  // The new one and the newest kKeptAside - 1 before it stay.
  const size_t keepOld = static_cast<size_t>(kKeptAside - 1);
  for (size_t i = 0; kept.size() > keepOld && i < kept.size() - keepOld; ++i) {
    if (folder_os::StepAllowed(FileStep::Remove, kept[i].second) && folder_os::RemoveEntry(kept[i].second)) {
      Log("removed the old kept file " + kept[i].second + " (the newest " + std::to_string(kKeptAside) + " stay)");
    }
  }
  return candidate;
}

}  // namespace

std::string MoveAside(const std::string& path, std::string_view suffix) { return PutAside(path, suffix, nullptr); }

std::string KeepCopyAside(const std::string& path, std::string_view suffix, const std::string& bytes) {
  return PutAside(path, suffix, &bytes);
}

}  // namespace platform
