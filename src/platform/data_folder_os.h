#pragma once
// The two halves of the data folder (data_folder.h). Its rules are one copy for every build
// (data_folder_common.cpp): the fault hooks, what an open action stages and hands on to commit,
// and how files are kept aside. Under them, the file calls of the build: POSIX on the desktop
// (data_folder.cpp), the page's storage on the web (web/web_data_folder.cpp).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_folder.h"

namespace platform::folder_os {

// The rules' side (data_folder_common.cpp), for the file calls to use.

// The folder of `path` ("." for a bare name, "/" for a file at the root), and its last name.
std::string ParentOf(const std::string& path);
std::string NameOf(const std::string& path);
// The fault hook of the tests lets this step happen (no hook: it happens).
bool StepAllowed(FileStep step, const std::string& path);
WriteFaultHook CurrentWriteFaultHook();
SyncFaultHook CurrentSyncFaultHook();
// The contents staged for `path` by the action open on this thread, or nullptr.
const std::string* StagedBytes(const std::string& path);

// The file calls' side: one implementation a build.

// Writes `bytes` over `path` now, atomically: the old file or the new one, never a part.
bool WriteDirect(const std::string& path, std::string_view bytes);
// Lands the files of the outermost action `name` (path -> contents, all in `folder`) whole or
// not at all; false, logged, when they did not land now.
bool CommitFiles(const std::string& name, const std::string& folder, std::map<std::string, std::string> files);
// The names of the entries in `folder` (none when it cannot be listed).
std::vector<std::string> NamesIn(const std::string& folder);
// Renames `from` to `to`, the name it is kept aside under; false, logged, when it did not happen.
bool MoveFileAside(const std::string& from, const std::string& to);
// Removes the entry at `path`; true when it was there and is gone.
bool RemoveEntry(const std::string& path);

}  // namespace platform::folder_os
