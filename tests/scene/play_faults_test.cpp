// Sequences that once broke play: taps during a move, loads from a locked board, a kill after a
// collected level, a hint asked for and released in one frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "levels/game_manager.h"
#include "levels/power_up_manager.h"
#include "levels/ui_manager.h"
#include "platform/input.h"
#include "platform/json.h"
#include "scene/scene_fixture.h"

namespace {

using platform::Json;

// Do is made public because the lock steps below are lambdas that reach it through a plain
// PlayFaults reference. A test's own class derives from this one, and C++ does not let it use a
// protected member through a reference to the base.
class PlayFaults : public SceneTest {
 public:
  using SceneTest::Do;

 protected:
  // Level 1 of the small catalogue on the game screen, with stock for every booster.
  content::Runner& OnLevelOne() {
    content::Runner& r = Start(Options({{"IsTutorialOn", "0"}}));
    Do("tap PlayBtn");
    Do("wait 0.3");
    for (BoostersType t : {BoostersType::undo, BoostersType::hint, BoostersType::addTube}) {
      // With five of each in stock, a booster press is not turned away for lack of supply.
      GameManager::GM->playerInfo.economy.GetBooster(t)->SetCount(5);
    }
    return r;
  }
};

TEST_F(PlayFaults, ABoosterPressedDuringAMoveLetsNoSecondMoveStart) {
  for (const char* booster : {"UndoBtn", "HintBtn", "AddTubeBtn"}) {
    SCOPED_TRACE(booster);
    content::Runner& r = OnLevelOne();
    const Json before = r.Dump();
    Do("tap tube 0");
    Do("tap tube 2");
    Do(std::string("tap ") + booster);  // hides both stuck-help alerts, as every booster does
    EXPECT_FALSE(r.Dump()["isEnableSelection"].get<bool>()) << "the move still holds the tubes";
    Do("tap tube 1");
    Do("tap tube 3");
    Do("wait 2");  // a hint's shake goes on
    const Json d = r.Dump();
    // An undo pressed during the move takes it back once it has ended.
    EXPECT_EQ(d["moves"], std::string(booster) == "UndoBtn" ? 0 : 1);
    EXPECT_EQ(d["tubes"][1], before["tubes"][1]) << "no second move started";
    EXPECT_EQ(d["tubes"][3], Json::array());
    EXPECT_TRUE(d["isEnableSelection"].get<bool>());
    runner_.reset();
  }
}

TEST_F(PlayFaults, ALoadFromALockedBoardStartsWithTapsAllowed) {
  struct Case {
    const char* name;
    void (*lock)(PlayFaults&);
  };
  const Case cases[] = {
      {"restart mid-move",
       [](PlayFaults& t) {
         t.Do("tap tube 0");
         t.Do("tap tube 2");
         t.Do("tap RestartBtn");
       }},
      {"restart under a stuck alert",
       [](PlayFaults&) {
         UiManager::instance->EnableNoAddTubeAlert(true);
         UiManager::instance->ResetLevel();
       }},
      {"level skipped mid-move",
       [](PlayFaults& t) {
         t.Do("tap tube 0");
         t.Do("tap tube 2");
         GameManager::GM->SkipLevel();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content::Runner& r = OnLevelOne();
    c.lock(*this);
    Do("wait 0.5");
    Json d = r.Dump();
    ASSERT_EQ(d["screen"], "game");
    EXPECT_TRUE(d["isEnableSelection"].get<bool>());
    EXPECT_FALSE(d["isMainMenu"].get<bool>());
    Do("tap tube 0");
    EXPECT_EQ(r.Dump()["selected"], 0) << "the new attempt's tubes answer";
    runner_.reset();
  }
}

// Press and release arrive together, so the release is handled in the very frame that starts the
// hint. It must not count as the press that dismisses it.
TEST_F(PlayFaults, AHintPressedAndReleasedInOneFrameStaysShown) {
  content::Runner& r = OnLevelOne();
  platform::GameObject* hint = platform::FindObject("HintBtn");
  ASSERT_NE(hint, nullptr);
  platform::Vec2 at;
  // Fills in the button's screen position, so the tap can be queued directly and the frames
  // stepped by hand.
  ASSERT_TRUE(platform::Input().ScreenPointOf(*hint, at));
  platform::Input().TapAt(at);  // press and release queued for the same frame
  r.Frames(1);
  r.Frames(3);
  EXPECT_NE(r.Dump()["selected"], nullptr) << "the hint's origin stays lifted";
  Do("tap tube 3");  // the next press ends it
  r.Frames(2);
  // The tap on tube 3 is used up by ending the hint, so that tube is not selected either.
  EXPECT_EQ(r.Dump()["selected"], nullptr);
}

TEST_F(PlayFaults, AKillAfterCollectingALevelKeepsTheNewLevelAndTheReward) {
  const std::string script = dir_ + "/collect.txt";
  std::ofstream(script) << "tap PlayBtn\nwait 0.3\nplay-plan\nwait 1.5\ntap CollectBtn\nwait 1\nwait 100000\n";
  const std::string prefsFile = dir_ + "/prefs.json";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string bin = std::string(TUBESORT_BINARY_DIR) + "/tubesort-headless";
    const std::string catalogue = SmallCatalogue();
    ::execl(bin.c_str(), bin.c_str(), "--data-dir", dir_.c_str(), "--catalogue", catalogue.c_str(), "--pref", "IsTutorialOn=0",
            "--pref", "EulaAccepted=1", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Killed as soon as the store on disk holds the next level: nothing else is saved after it.
  bool stored = false;
  for (int i = 0; i < 400 && !stored; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::ifstream in(prefsFile);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stored =
        text.find("\"currentLevel\"") != std::string::npos && Json::parse(text, nullptr, false).value("currentLevel", 0) == 1;
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(stored) << "the collected level never reached the disk before the kill";

  content::Runner& r = Start(Options({}));
  const Json d = r.Dump();
  EXPECT_EQ(d["level"], 1) << "the next start is at the new level";
  const int gems = d["gems"].get<int>();
  EXPECT_GT(gems, 0);
  EXPECT_FALSE(Has(d["panels"], "LevelCompletePanel")) << "level 1's reward is not offered again";
}

}  // namespace
