#include "services/remote_data.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/json.h"
#include "platform/log.h"
#include "services/remote_data_holder.h"

namespace {

TEST(RemoteData, DefaultTextNamesEveryMemberInDeclarationOrder) {
  // The exact text is compared, so reordering, renaming or adding a member shows up here. Whole
  // floats keep their fraction, as in 60.0, which sets them apart from the ints.
  EXPECT_EQ(remote_data_json::Write(RemoteData{}),
            R"({"mainMenu":false,"levelComplete":true,"pause":false,"play":false,"restart":false,)"
            R"("notificationTime":1440,"inter_first_level":2,"inter_first_delay":60.0,"inter_pause_after_RV":90.0,)"
            R"("level_up_gems":50,"level_up_gems_2_stars":37,"level_up_gems_1_star":25,"giftbox_fill_after_levels":10,)"
            R"("spin_wheel_time":24,"gems_undo":25,"gems_hint":35,"gems_addTube":75,"gems_skip":200,"gems_skin_reward":50,)"
            R"("special_undo":5,"special_hint":5,"special_skip":5,"special_addTube":5,"special_gems":400,)"
            R"("jumbo_undo":12,"jumbo_hint":12,"jumbo_skip":12,"jumbo_addTube":12,"jumbo_gems":1000,)"
            R"("mega_undo":25,"mega_hint":25,"mega_skip":25,"mega_addTube":25,"mega_gems":2500,)"
            R"("fistOfGems":800,"potOfGems":2000,"sackOfGems":3000,"chestOfGems":4500,)"
            R"("hint_shop":20,"undo_shop":30,"skipLevel_shop":10,"addTube_shop":10,"gems_skin_unlock":250,)"
            R"("key_in_tube_after_level":50})");
}

// Every number at its bounds is taken; one step outside, or the 32-bit extremes, keeps the value
// current before (not the default) with a log line; a bool given a number keeps its default.
TEST(RemoteData, EveryValueIsCheckedAgainstItsRangeWithTheExtremes) {
  const platform::Json names = platform::Json::parse(remote_data_json::Write(RemoteData{}));
  ASSERT_EQ(names.size(), static_cast<size_t>(kRemoteDataFieldCount));
  // The current record: every number at its upper bound, so "kept" is told apart from "default".
  platform::Json top = platform::Json::object();
  for (const auto& [name, value] : names.items()) {
    if (auto r = remote_data_json::RangeOf(name)) top[name] = r->hi;
  }
  const std::optional<RemoteData> current = remote_data_json::Read(top.dump());
  ASSERT_TRUE(current);
  int checked = 0;
  for (const auto& [name, value] : names.items()) {
    SCOPED_TRACE(name);
    const std::optional<remote_data_json::FieldRange> r = remote_data_json::RangeOf(name);
    if (!r) {
      ASSERT_TRUE(value.is_boolean());
      for (const platform::Json& v : {platform::Json(!value.get<bool>()), platform::Json(2), platform::Json(-2147483648LL)}) {
        std::optional<RemoteData> d = remote_data_json::Read(platform::Json{{name, v}}.dump());
        ASSERT_TRUE(d);
        EXPECT_EQ(platform::Json::parse(remote_data_json::Write(*d))[name], v.is_boolean() ? v : value);
      }
      ++checked;
      continue;
    }
    ASSERT_LT(r->lo, r->hi);
    const bool isFloat = value.is_number_float();
    const double step = isFloat ? 0.5 : 1;
    const struct {
      double v;
      bool taken;
    } extremes[] = {{r->lo, true},
                    {r->hi, true},
                    {r->lo - step, false},
                    {r->hi + step, false},
                    {-2147483648.0, false},
                    {2147483647.0, false},
                    {isFloat ? 3.0e38 : r->hi * 2, false}};
    for (const auto& e : extremes) {
      std::optional<RemoteData> d = remote_data_json::Read(platform::Json{{name, e.v}}.dump());
      ASSERT_TRUE(d);
      platform::TakeLogLines();
      const int kept = remote_data_json::KeepCurrentForOutOfRange(*d, *current);
      const double got = platform::Json::parse(remote_data_json::Write(*d))[name].get<double>();
      EXPECT_EQ(kept, e.taken ? 0 : 1) << e.v;
      EXPECT_EQ(got, e.taken ? e.v : r->hi) << e.v;
      if (!e.taken) {
        bool logged = false;
        for (const auto& l : platform::TakeLogLines()) logged = logged || l.text.find(name + " = ") != std::string::npos;
        EXPECT_TRUE(logged) << e.v;
      }
    }
    // The defaults are inside their ranges.
    EXPECT_GE(value.get<double>(), r->lo);
    EXPECT_LE(value.get<double>(), r->hi);
    ++checked;
  }
  EXPECT_EQ(checked, kRemoteDataFieldCount);
}

TEST(RemoteData, OneMemberChangesThatValueAlone) {
  std::optional<RemoteData> d = remote_data_json::Read(R"({"levelComplete": false})");
  ASSERT_TRUE(d);
  RemoteData expected;
  expected.levelComplete = false;
  EXPECT_EQ(*d, expected);
}

TEST(RemoteData, TextRoundTrips) {
  RemoteData d;
  d.mainMenu = true;
  // 0.1f is really about 0.100000001; the writer must give the short form 0.1 that still reads
  // back as the same float.
  d.inter_first_delay = 0.1f;
  d.inter_pause_after_RV = 12.5f;
  d.gems_skip = -3;
  d.key_in_tube_after_level = 100;
  std::optional<RemoteData> back = remote_data_json::Read(remote_data_json::Write(d));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, d);
  EXPECT_NE(remote_data_json::Write(d).find("\"inter_first_delay\":0.1,"), std::string::npos);
}

TEST(RemoteData, MembersOfTheWrongTypeKeepTheirDefaults) {
  platform::ClearLogLines();
  std::optional<RemoteData> d = remote_data_json::Read(
      R"({"pause": 1, "gems_hint": 40.0, "gems_undo": 30.5, "gems_skip": 3000000000, "notificationTime": "60",)"
      R"( "inter_first_delay": 5, "mega_gems": 9, "unknown": [1, 2]})");
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->pause);        // a number is not a bool
  EXPECT_EQ(d->gems_hint, 40);   // 40.0 is the number 40
  EXPECT_EQ(d->gems_undo, 25);   // a fraction is not an int
  EXPECT_EQ(d->gems_skip, 200);  // outside 32 bits
  EXPECT_EQ(d->notificationTime, 1440);
  EXPECT_EQ(d->inter_first_delay, 5.0f);
  EXPECT_EQ(d->mega_gems, 9);
  EXPECT_TRUE(platform::LogContains("gems_undo has a value of the wrong type"));
}

TEST(RemoteData, TextThatIsNoRecordGivesNone) {
  // "null" and the array are valid JSON but not objects; the last text is an object without its
  // closing brace. None may yield a record of defaults.
  for (const char* text : {"", "not json", "[1, 2]", "null", "{\"pause\": true"}) {
    std::string error;
    EXPECT_FALSE(remote_data_json::Read(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(RemoteDataHolder, ReadersSeeWholeRecordsAsPublished) {
  RemoteDataHolder holder;
  // Holding this pointer across the Publish below keeps the old record alive for the comparison.
  std::shared_ptr<const RemoteData> before = holder.Get();
  EXPECT_EQ(*before, RemoteData{});
  RemoteData next;
  next.levelComplete = false;
  // The defaults for these two differ, 25 and 35. Making them equal before the thread starts
  // matters because the loop may read this record before the writer's first Publish.
  next.gems_hint = next.gems_undo;
  holder.Publish(next);
  EXPECT_FALSE(holder.Get()->levelComplete);
  EXPECT_TRUE(before->levelComplete);  // a record already taken is never edited

  // A writer thread publishing while the main thread reads: every record read is one of those
  // published, never a mix.
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int32_t i = 0; i < 2000; ++i) {
      RemoteData r;
      // Both members carry the same number, so a reader that saw half of one record and half of
      // another would find them unequal.
      r.gems_undo = i;
      r.gems_hint = i;
      holder.Publish(r);
    }
    done = true;
  });
  while (!done) {
    auto r = holder.Get();
    ASSERT_EQ(r->gems_undo, r->gems_hint);
  }
  writer.join();
  // After the join the last record published is the one for i = 1999, and it must be the one held.
  EXPECT_EQ(holder.Get()->gems_undo, 1999);
}

TEST(RemoteDataHolder, TheProcessHolderStartsWithTheDefaults) {
  // Holds only while nothing earlier in the same process has published to the shared holder; the
  // test above uses a local one for that reason.
  EXPECT_EQ(*CurrentRemoteData(), RemoteData{});
  EXPECT_EQ(CurrentRemoteData()->gems_addTube, 75);
}

}  // namespace
