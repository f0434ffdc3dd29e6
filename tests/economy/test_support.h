#pragma once
// A private data folder per test, and the text form of a profile that the cross-check program
// prints too.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "economy/player_info.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/prefs.h"

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tubesort-economy-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    platform::SetPersistentDataPath(dir_);
    platform::SetWriteFaultHook(nullptr);
    // Must follow the path change, so that preferences cached from the previous folder are dropped
    // and later reads use the new one.
    platform::prefs::Reload();
    platform::ClearLogLines();
  }
  void TearDown() override {
    // A test that stops at a failed assertion may leave its hook installed, which would make later
    // saves fail.
    platform::SetWriteFaultHook(nullptr);
    platform::prefs::Reload();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

inline std::string ProfileText(const PlayerInfo& p) {
  std::string s;
  auto bit = [](bool b) { return b ? "1" : "0"; };
  const auto& skins = p.economy.commodities.skins;
  const auto& backgrounds = p.economy.commodities.backgrounds;
  auto entry = [](const auto& list, const auto& record) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == record) return std::to_string(i);
    }
    return std::string("-1");
  };
  if (!p.activeItemSkin) {
    s += "active skin|null\n";
  } else {
    const ItemSkin& a = *p.activeItemSkin;
    s += "active skin|" + a.name + "|" + bit(a.isLocked) + "|" + std::string(ShapeTypeName(a.type)) + "|entry " +
         entry(skins, p.activeItemSkin) + "\n";
  }
  if (!p.activeBackGround) {
    s += "active background|null\n";
  } else {
    const Backgorund& a = *p.activeBackGround;
    s += "active background|" + a.name + "|" + bit(a.isLocked) + "|" + std::string(BackgroundTypeName(a.type)) + "|entry " +
         entry(backgrounds, p.activeBackGround) + "\n";
  }
  for (const Currency& c : p.economy.currencies) {
    s += "currency|" + c.name + "|" + std::string(CurrencyTypeName(c.type)) + "|" + std::to_string(c.maxCount) + "|" +
         std::to_string(c.Count()) + "\n";
  }
  for (const Booster& b : p.economy.boosters) {
    s += "booster|" + b.name + "|" + std::string(BoostersTypeName(b.type)) + "|" + std::to_string(b.maxCount) + "|" +
         bit(b.isUnlimited) + "|" + std::to_string(b.Count()) + "\n";
  }
  for (const auto& k : skins) s += "skin|" + k->name + "|" + bit(k->isLocked) + "|" + std::string(ShapeTypeName(k->type)) + "\n";
  for (const auto& g : backgrounds)
    s += "background|" + g->name + "|" + bit(g->isLocked) + "|" + std::string(BackgroundTypeName(g->type)) + "\n";
  return s;
}
