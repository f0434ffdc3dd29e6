#pragma once
// A private data folder per test, with the log captured from a clean start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/prefs.h"

class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // In memory where there is such a folder: these tests write and sync thousands of files.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "tubesort-reliability-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    platform::SetPersistentDataPath(dir_);
    platform::SetWriteFaultHook(nullptr);
    platform::SetSyncFaultHook(nullptr);
    platform::prefs::Reload();
    platform::ClearLogLines();
  }
  void TearDown() override {
    platform::SetWriteFaultHook(nullptr);
    platform::SetSyncFaultHook(nullptr);
    platform::prefs::Reload();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const { ASSERT_TRUE(platform::WriteFileAtomic(Path(name), bytes)); }
  std::string TmpName(const std::string& name) const { return platform::TempPathFor(Path(name)).substr(dir_.size() + 1); }
  std::string Read(const std::string& name) const { return platform::ReadWholeFile(Path(name)).value_or("<missing>"); }
  int CountFiles(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) n += e.path().filename().string().rfind(prefix, 0) == 0;
    return n;
  }
  std::string dir_;
};

inline std::string Le32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  std::string s(4, '\0');
  // Lowest byte first on any host: 258 gives the bytes 2, 1, 0, 0.
  for (int k = 0; k < 4; ++k) s[static_cast<size_t>(k)] = static_cast<char>((u >> (8 * k)) & 0xFFu);
  return s;
}
