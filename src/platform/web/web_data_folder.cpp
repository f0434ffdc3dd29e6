// The data folder of the web build: files kept by the page (web/host.js) in memory and in
// IndexedDB. An atomic write is as on disk: the bytes go to a temporary file, then one rename
// puts them in place (one IndexedDB transaction: a reload mid-save finds the old file or the new
// one). A player action's files (FileAction) land in one transaction together, so the page needs
// no journal; and one page owns its storage (a second tab of the game shares it, unlocked).
// The rules above the file calls (staging, actions, files kept aside) are data_folder_common.cpp.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/data_folder.h"
#include "platform/data_folder_os.h"
#include "platform/log.h"
#include "platform/web/web_imports.h"

namespace platform {
using namespace folder_os;

namespace {

std::string g_path = "/data";

bool Rename(const std::string& from, const std::string& to) {
  return web_file_rename(from.data(), from.size(), to.data(), to.size()) == 0;
}
bool Remove(const std::string& path) { return web_file_remove(path.data(), path.size()) == 0; }

}  // namespace

const std::string& PersistentDataPath() { return g_path; }

void SetPersistentDataPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  g_path = std::move(path);
}

bool FileExists(const std::string& path) { return StagedBytes(path) != nullptr || web_file_size(path.data(), path.size()) >= 0; }

bool EntryExists(const std::string& path) {
  if (FileExists(path)) return true;
  char none = 0;  // a folder: the list of the files in it is not empty
  return web_file_list(path.data(), path.size(), &none, 0) > 0;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  if (const std::string* staged = StagedBytes(path)) return *staged;
  const int32_t size = web_file_size(path.data(), path.size());
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  const int32_t n = web_file_read(path.data(), path.size(), bytes.data(), bytes.size());
  if (n < 0) return std::nullopt;
  bytes.resize(static_cast<size_t>(n));
  return bytes;
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes, std::string* error) {
  const std::string* staged = StagedBytes(path);
  const int32_t size = staged != nullptr ? static_cast<int32_t>(staged->size()) : web_file_size(path.data(), path.size());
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

std::string TempPathFor(const std::string& path) { return path + ".tmp"; }

bool folder_os::WriteDirect(const std::string& path, std::string_view bytes) {
  const std::string tmp = TempPathFor(path);
  const WriteFaultHook faultHook = CurrentWriteFaultHook();
  const SyncFaultHook syncHook = CurrentSyncFaultHook();
  if ((faultHook && !faultHook(0)) || !StepAllowed(FileStep::Write, tmp)) {
    LogWarning("write of " + path + " interrupted");
    return false;
  }
  if (web_file_write(tmp.data(), tmp.size(), bytes.data(), bytes.size()) != 0) {
    LogWarning("cannot write " + path);
    return false;
  }
  if (syncHook && !syncHook()) {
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
bool folder_os::CommitFiles(const std::string& name, const std::string&, std::map<std::string, std::string> files) {
  if (files.empty()) return true;
  std::string list;  // "path\nsize\n" per file, then the bytes one after another
  std::string bytes;
  for (const auto& [path, data] : files) {
    list += path + "\n" + std::to_string(data.size()) + "\n";
    bytes += data;
  }
  if (web_file_commit(list.data(), list.size(), bytes.data(), bytes.size()) == 0) return true;
  LogWarning("action " + name + " not saved");
  return false;
}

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

bool folder_os::MoveFileAside(const std::string& from, const std::string& to) {
  if (Rename(from, to)) return true;
  LogWarning("cannot move " + from + " aside");
  return false;
}

bool folder_os::RemoveEntry(const std::string& path) { return Remove(path); }

std::vector<std::string> folder_os::NamesIn(const std::string& folder) {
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

void RemoveStaleTempFiles(const std::string& folder) {
  for (const std::string& name : NamesIn(folder)) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) {
      const std::string p = folder + "/" + name;
      if (Remove(p)) Log("removed the temporary file " + p + " of an interrupted write");
    }
  }
}

}  // namespace platform
