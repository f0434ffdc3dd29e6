// The action commit on its own: what is staged, what a journal holds, what a start does with one.
#include <gtest/gtest.h>

#include <string>

#include "folder_fixture.h"

namespace {

using FileActionTest = FolderTest;

TEST_F(FileActionTest, StagedFilesAreSeenOnTheThreadAndLandTogetherAtTheOutermostCommit) {
  Put("a.txt", "old a");
  {
    platform::FileAction outer("outer");
    ASSERT_TRUE(platform::WriteFileAtomic(Path("a.txt"), "new a"));
    {
      platform::FileAction inner("inner");  // joins
      ASSERT_TRUE(platform::WriteFileAtomic(Path("b.txt"), "new b"));
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(platform::ReadWholeFile(Path("a.txt")), "new a") << "the thread reads what it staged";
    EXPECT_TRUE(platform::FileExists(Path("b.txt")));
    std::string why;
    EXPECT_FALSE(platform::ReadWholeFile(Path("a.txt"), 3, &why)) << "the cap holds for staged bytes too";
    // Not part of the player's state: written at once.
    ASSERT_TRUE(platform::WriteFileAtomicNow(Path("queue.txt"), "now"));
    EXPECT_EQ(CountFiles("queue.txt"), 1);
    EXPECT_EQ(CountFiles("b.txt"), 0) << "nothing staged is on disk before the commit";
    EXPECT_TRUE(outer.Commit());
    // Committed: a later write in the same scope is not staged into an action that is over.
    ASSERT_TRUE(platform::WriteFileAtomic(Path("c.txt"), "after the commit"));
    EXPECT_EQ(Read("c.txt"), "after the commit");
  }
  EXPECT_FALSE(platform::FileAction::Open());
  EXPECT_EQ(Read("a.txt"), "new a");
  EXPECT_EQ(Read("b.txt"), "new b");
  EXPECT_EQ(CountFiles("action.journal"), 0);
}

TEST_F(FileActionTest, AStartFinishesACompleteJournalAndDiscardsAnIncompleteOne) {
  const platform::ActionJournal journal{"spin", {{"PlayerInfo.txt", "profile after"}, {"prefs.json", "{\"a\":1}\n"}}};
  const std::string text = platform::JournalText(journal);
  ASSERT_TRUE(platform::ParseJournal(text));
  for (size_t cut : {size_t{0}, size_t{10}, text.size() / 2, text.size() - 1}) {
    std::string why;
    EXPECT_FALSE(platform::ParseJournal(text.substr(0, cut), &why)) << cut;
    EXPECT_FALSE(why.empty());
  }
  std::string flipped = text;
  flipped[text.find("after")] = 'A';
  EXPECT_FALSE(platform::ParseJournal(flipped));
  EXPECT_FALSE(platform::ParseJournal(platform::JournalText({"x", {{"../escape", "b"}}})));

  // Complete: its files are written, the journal goes.
  Put("PlayerInfo.txt", "profile before");
  Put("action.journal", text);
  EXPECT_TRUE(platform::OpenDataFolder(dir_));
  EXPECT_EQ(Read("PlayerInfo.txt"), "profile after");
  EXPECT_EQ(Read("prefs.json"), "{\"a\":1}\n");
  EXPECT_EQ(CountFiles("action.journal"), 0);
  EXPECT_TRUE(platform::LogContains("finished the interrupted action spin (2 files)"));
  // Incomplete: discarded, the files as they are.
  Put("action.journal", text.substr(0, text.size() - 5));
  Put("PlayerInfo.txt", "profile before");
  EXPECT_TRUE(platform::OpenDataFolder(dir_));
  EXPECT_EQ(Read("PlayerInfo.txt"), "profile before");
  EXPECT_EQ(CountFiles("action.journal"), 0);
  EXPECT_TRUE(platform::LogContains("discarded the journal"));
  platform::CloseDataFolder();
}

TEST_F(FileActionTest, PreferencesOfACommitThatDidNotLandAreSavedAgain) {
  platform::prefs::SetInt("level", 3);
  Put("PlayerInfo.txt", "old");
  platform::SetWriteFaultHook([](size_t) { return false; });  // every write fails
  {
    platform::FileAction action("progress");
    ASSERT_TRUE(platform::WriteFileAtomic(Path("PlayerInfo.txt"), "new"));
    ASSERT_TRUE(platform::prefs::Save());  // staged
    EXPECT_FALSE(action.Commit());
  }
  platform::SetWriteFaultHook(nullptr);
  EXPECT_EQ(Read("PlayerInfo.txt"), "old");
  EXPECT_EQ(Read("prefs.json"), "<missing>");
  ASSERT_TRUE(platform::prefs::Save()) << "still unsaved, so written now";
  platform::prefs::Reload();
  EXPECT_EQ(platform::prefs::GetInt("level"), 3);
}

}  // namespace
