#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "platform/data_folder.h"
#include "platform/log.h"
#include "test_support.h"

namespace {

namespace prefs = platform::prefs;

class PrefsTest : public DataFolderTest {};

TEST_F(PrefsTest, SavedValuesSurviveARestartUnsavedOnesDoNot) {
  prefs::SetInt("level", 7);
  prefs::SetInt("min", INT32_MIN);
  prefs::SetFloat("timer", 0.1f);
  // The smallest positive float comes back as zero if the text form or the parser loses precision.
  prefs::SetFloat("tiny", FLT_TRUE_MIN);
  prefs::SetString("when", "2024-05-01 10:00:00 \u2713");
  ASSERT_TRUE(prefs::Save());
  prefs::SetInt("level", 8);  // not saved
  prefs::Reload();
  EXPECT_EQ(prefs::GetInt("level"), 7);
  EXPECT_EQ(prefs::GetInt("min"), INT32_MIN);
  EXPECT_EQ(prefs::GetFloat("timer"), 0.1f);
  EXPECT_EQ(prefs::GetFloat("tiny"), FLT_TRUE_MIN);
  EXPECT_EQ(prefs::GetString("when"), "2024-05-01 10:00:00 \u2713");
  EXPECT_EQ(prefs::FilePath(), Path("prefs.json"));
}

TEST_F(PrefsTest, ValuesAreTyped) {
  prefs::SetFloat("f", 2.0f);
  prefs::SetString("s", "3");
  EXPECT_EQ(prefs::GetInt("f", -1), -1);  // a float key read as int gives the default
  EXPECT_EQ(prefs::GetInt("s", -1), -1);
  EXPECT_EQ(prefs::GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(prefs::GetString("f", "none"), "none");
  EXPECT_EQ(prefs::GetInt("absent", 5), 5);
  // Afterwards the key reads as an int and no longer as a float: one name holds one value,
  // whichever type was set last.
  prefs::SetInt("f", 4);  // another type replaces the value
  ASSERT_TRUE(prefs::Save());
  prefs::Reload();
  EXPECT_EQ(prefs::GetInt("f"), 4);
  EXPECT_EQ(prefs::GetFloat("f", -1.0f), -1.0f);
}

TEST_F(PrefsTest, DeletionsAreSavedToo) {
  prefs::SetInt("a", 1);
  prefs::SetInt("b", 2);
  ASSERT_TRUE(prefs::Save());
  prefs::DeleteKey("a");
  ASSERT_TRUE(prefs::Save());
  prefs::Reload();
  EXPECT_FALSE(prefs::HasKey("a"));
  EXPECT_TRUE(prefs::HasKey("b"));
  prefs::DeleteAll();
  ASSERT_TRUE(prefs::Save());
  prefs::Reload();
  EXPECT_FALSE(prefs::HasKey("b"));
}

TEST_F(PrefsTest, TornWriteKeepsTheOldFile) {
  prefs::SetInt("coins", 1);
  ASSERT_TRUE(prefs::Save());
  prefs::SetInt("coins", 2);
  // Refuses at the first call, so the new file is never completed.
  platform::SetWriteFaultHook([](size_t) { return false; });
  EXPECT_FALSE(prefs::Save());
  platform::SetWriteFaultHook(nullptr);
  prefs::Reload();  // the crash
  EXPECT_EQ(prefs::GetInt("coins"), 1);

  // Without the crash, a failed write is retried by the next Save.
  prefs::SetInt("coins", 3);
  platform::SetWriteFaultHook([](size_t) { return false; });
  // No value is set between this failure and the next Save, so the store must still regard its
  // contents as unsaved or 3 would never be written.
  EXPECT_FALSE(prefs::Save());
  platform::SetWriteFaultHook(nullptr);
  EXPECT_TRUE(prefs::Save());
  prefs::Reload();
  EXPECT_EQ(prefs::GetInt("coins"), 3);
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  ASSERT_TRUE(platform::WriteFileAtomic(Path("prefs.json"), "{\"level\": 3,"));
  // This first access reads the file; the fixture's Reload left the store unloaded, so no further
  // Reload is needed after writing the damaged text.
  EXPECT_FALSE(prefs::HasKey("level"));
  EXPECT_TRUE(platform::LogContains("preferences file"));
  EXPECT_EQ(platform::ReadWholeFile(Path("prefs.json.bad")).value_or(""), "{\"level\": 3,");
  prefs::SetInt("level", 4);
  ASSERT_TRUE(prefs::Save());
  prefs::Reload();
  EXPECT_EQ(prefs::GetInt("level"), 4);
}

TEST_F(PrefsTest, EntriesOfUnknownShapeAreDroppedOthersKept) {
  ASSERT_TRUE(
      platform::WriteFileAtomic(Path("prefs.json"), R"({"ok": 5, "list": [1], "big": 5000000000, "flag": true, "f": 1.5})"));
  EXPECT_EQ(prefs::GetInt("ok"), 5);
  EXPECT_EQ(prefs::GetFloat("f"), 1.5f);
  EXPECT_FALSE(prefs::HasKey("list"));
  EXPECT_FALSE(prefs::HasKey("big"));
  EXPECT_FALSE(prefs::HasKey("flag"));
  EXPECT_TRUE(platform::LogContains("dropped key \"big\" = \"5000000000\""));
  // The file as it was is kept before the store writes it without them.
  ASSERT_TRUE(prefs::Save());
  EXPECT_NE(platform::ReadWholeFile(Path("prefs.json.bad")).value_or("").find("\"big\": 5000000000"), std::string::npos);
}

TEST_F(PrefsTest, OddValuesOfTheFileKeepTheLevelReached) {
  ASSERT_TRUE(platform::WriteFileAtomic(
      Path("prefs.json"), R"({"currentLevel": 4.0, "maxLevelsPlayed": 2147483648, "AdTimer": 30.0, "neg": -2.0, "half": 2.5})"));
  EXPECT_EQ(prefs::GetInt("currentLevel"), 4);  // a whole-valued float reads as its integer
  EXPECT_EQ(prefs::GetInt("neg"), -2);
  EXPECT_EQ(prefs::GetFloat("AdTimer"), 30.0f);  // and still as the float it is
  EXPECT_EQ(prefs::GetInt("half", -1), -1);
  EXPECT_FALSE(prefs::HasKey("maxLevelsPlayed"));
  EXPECT_TRUE(platform::LogContains("dropped key \"maxLevelsPlayed\""));
  EXPECT_TRUE(platform::LogContains("kept at"));
  // Set by the game, a float stays a float.
  prefs::SetFloat("currentLevel", 5.0f);
  EXPECT_EQ(prefs::GetInt("currentLevel", -1), -1);
}

}  // namespace
