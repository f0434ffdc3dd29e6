// The data folder of the web build: files kept by the page (web/host.js) in memory and in
// IndexedDB. An atomic write is as on disk: the bytes go to a temporary file, then one rename
// puts them in place (one IndexedDB transaction: a reload mid-save finds the old file or the new
// one). A player action's files (FileAction) land in one transaction together, so the page needs
// no journal; and one page owns its storage (a second tab of the game shares it, unlocked).
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/web/web_imports.h"

namespace platform {
namespace {

std::string g_path = "/data";
WriteFaultHook g_faultHook;
SyncFaultHook g_syncHook;
FileStepHook g_stepHook;

bool StepAllowed(FileStep step, const std::string& path) { return !g_stepHook || g_stepHook(step, path); }

// The open action's staged files (the page has one thread).
struct Staged {
  std::string bytes;
  std::vector<std::function<void(bool)>> done;
};
struct OpenAction {
  int depth = 0;
  std::string name;
  std::string folder;
  std::map<std::string, Staged> files;
};
OpenAction g_action;

const Staged* StagedFile(const std::string& path) {
  if (g_action.depth == 0) return nullptr;
  auto it = g_action.files.find(path);
  return it != g_action.files.end() ? &it->second : nullptr;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, std::max<size_t>(slash, 1));
}
std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::string names(4096, '\0');
  for (;;) {
    const int32_t need = web_file_list(folder.data(), folder.size(), names.data(), names.size());
    if (need < 0) return {};
    if (static_cast<size_t>(need) <= names.size()) {
      names.resize(static_cast<size_t>(need));
      break;
    }
    names.assign(static_cast<size_t>(need), '\0');
  }
  std::vector<std::string> out;
  size_t start = 0;
  while (start < names.size()) {
    size_t end = names.find('\n', start);
    if (end == std::string::npos) end = names.size();
    if (end > start) out.push_back(names.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool Rename(const std::string& from, const std::string& to) {
  return web_file_rename(from.data(), from.size(), to.data(), to.size()) == 0;
}
bool Remove(const std::string& path) { return web_file_remove(path.data(), path.size()) == 0; }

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

const std::string& PersistentDataPath() { return g_path; }

void SetPersistentDataPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  g_path = std::move(path);
}

bool FileExists(const std::string& path) {
  return StagedFile(path) != nullptr || web_file_size(path.data(), path.size()) >= 0;
}

bool EntryExists(const std::string& path) {
  if (FileExists(path)) return true;
  char none = 0;  // a folder: the list of the files in it is not empty
  return web_file_list(path.data(), path.size(), &none, 0) > 0;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  if (const Staged* staged = StagedFile(path)) return staged->bytes;
  const int32_t size = web_file_size(path.data(), path.size());
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  const int32_t n = web_file_read(path.data(), path.size(), bytes.data(), bytes.size());
  if (n < 0) return std::nullopt;
  bytes.resize(static_cast<size_t>(n));
  return bytes;
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes, std::string* error) {
  const Staged* staged = StagedFile(path);
  const int32_t size = staged != nullptr ? static_cast<int32_t>(staged->bytes.size()) : web_file_size(path.data(), path.size());
  if (size < 0) {
    if (error != nullptr) *error = "cannot read the file";
    return std::nullopt;
  }
  if (static_cast<size_t>(size) > maxBytes) {
    if (error != nullptr) {
      *error = "file of " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
    }
    return std::nullopt;
  }
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes && error != nullptr) *error = "cannot read the file";
  return bytes;
}

void SetSyncFaultHook(SyncFaultHook hook) { g_syncHook = std::move(hook); }
void SetWriteFaultHook(WriteFaultHook hook) { g_faultHook = std::move(hook); }
void SetFileStepHook(FileStepHook hook) { g_stepHook = std::move(hook); }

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

std::string TempPathFor(const std::string& path) { return path + ".tmp"; }

namespace {

bool WriteDirect(const std::string& path, std::string_view bytes) {
  const std::string tmp = TempPathFor(path);
  if ((g_faultHook && !g_faultHook(0)) || !StepAllowed(FileStep::Write, tmp)) {
    LogWarning("write of " + path + " interrupted");
    return false;
  }
  if (web_file_write(tmp.data(), tmp.size(), bytes.data(), bytes.size()) != 0) {
    LogWarning("cannot write " + path);
    return false;
  }
  if (g_syncHook && !g_syncHook()) {
    LogWarning("cannot sync " + path);
    Remove(tmp);
    return false;
  }
  if (!StepAllowed(FileStep::Rename, path) || !Rename(tmp, path)) {
    LogWarning("cannot replace " + path);
    Remove(tmp);
    return false;
  }
  return true;
}

// The files of an action in one transaction: every one of them lands, or none.
bool CommitFiles(const std::map<std::string, std::string>& files) {
  if (files.empty()) return true;
  std::string list;  // "path\nsize\n" per file, then the bytes one after another
  std::string bytes;
  for (const auto& [path, data] : files) {
    list += path + "\n" + std::to_string(data.size()) + "\n";
    bytes += data;
  }
  return web_file_commit(list.data(), list.size(), bytes.data(), bytes.size()) == 0;
}

}  // namespace

bool WriteFileAtomicNow(const std::string& path, std::string_view bytes) { return WriteDirect(path, bytes); }

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
  if (g_action.depth > 0 && FolderOf(path) == g_action.folder) {
    g_action.files[path].bytes.assign(bytes);
    return true;
  }
  return WriteDirect(path, bytes);
}

FileAction::FileAction(std::string_view name) {
  outermost_ = g_action.depth == 0;
  if (outermost_) {
    g_action.name = std::string(name);
    g_action.folder = PersistentDataPath();
    g_action.files.clear();
  }
  ++g_action.depth;
}

FileAction::~FileAction() {
  if (!committed_) Commit();
  if (!outermost_) --g_action.depth;  // the outermost closed the action as it committed
}

void FileAction::Stage(const std::string& path, std::string bytes, std::function<void(bool)> done) {
  if (g_action.depth == 0 || FolderOf(path) != g_action.folder) {
    const bool ok = WriteDirect(path, bytes);
    if (done) done(ok);
    return;
  }
  Staged& s = g_action.files[path];
  s.bytes = std::move(bytes);
  if (done) s.done.push_back(std::move(done));
}

bool FileAction::Commit() {
  if (committed_) return true;
  committed_ = true;
  if (!outermost_) return true;
  g_action.depth = 0;
  std::map<std::string, Staged> staged = std::move(g_action.files);
  g_action.files.clear();
  std::map<std::string, std::string> files;
  for (auto& [path, s] : staged) files.emplace(path, std::move(s.bytes));
  const bool landed = CommitFiles(files);
  if (!landed) LogWarning("action " + g_action.name + " not saved");
  for (auto& [path, s] : staged) {
    for (auto& done : s.done) done(landed);
  }
  return landed;
}

bool FileAction::Open() { return g_action.depth > 0; }

// Actions commit in one transaction here; a journal found (a folder brought from a desktop) is
// not replayed.
bool FinishInterruptedAction(const std::string& folder) {
  const std::string path = folder + "/" + std::string(kJournalName);
  if (FileExists(path)) Remove(path);
  return true;
}

bool OpenDataFolder(const std::string& folder) {
  RemoveStaleTempFiles(folder);
  FinishInterruptedAction(folder);
  return true;
}

bool DataFolderReadOnly() { return false; }
void CloseDataFolder() {}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  std::string whole = ReadWholeFile(path).value_or(std::string());
  whole.append(bytes);
  if (web_file_write(path.data(), path.size(), whole.data(), whole.size()) != 0) {
    LogWarning("cannot append to " + path);
    return false;
  }
  return true;
}

namespace {

// Moves `path` aside, or with `copy` writes that copy aside; the newest kKeptAside stay.
std::string PutAside(const std::string& path, std::string_view suffix, const std::string* copy) {
  const std::string base = path + std::string(suffix);
  const std::string folder = FolderOf(base);
  const std::string baseName = NameOf(base);
  std::vector<std::pair<long long, std::string>> kept;
  for (const std::string& name : FilesIn(folder)) {
    const long long n = KeptNumber(name, baseName);
    if (n >= 0) kept.emplace_back(n, folder + "/" + name);
  }
  std::sort(kept.begin(), kept.end());
  std::string candidate = base;
  if (!kept.empty()) candidate += "." + std::to_string(kept.back().first + 1);
  if (copy != nullptr) {
    if (!WriteDirect(candidate, *copy)) return {};
  } else if (!Rename(path, candidate)) {
    LogWarning("cannot move " + path + " aside");
    return {};
  }
  const size_t keepOld = static_cast<size_t>(kKeptAside - 1);
  for (size_t i = 0; kept.size() > keepOld && i < kept.size() - keepOld; ++i) {
    if (Remove(kept[i].second)) {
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

void RemoveStaleTempFiles(const std::string& folder) {
  for (const std::string& name : FilesIn(folder)) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) {
      const std::string p = folder + "/" + name;
      if (Remove(p)) Log("removed the temporary file " + p + " of an interrupted write");
    }
  }
}

}  // namespace platform
