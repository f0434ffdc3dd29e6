// The ad placement data: fetched from a loopback server, the cache read back when offline, a bad
// document or a corrupt cache leaving what is there, and the look-up by bundle id.
#include "ads/ads_placement.h"
#include "ads_fixture.h"
#include "platform/data_folder.h"
#include "services/services_fixture.h"

namespace {

// The loopback server of the service tests, answering one document.
class Server {
 public:
  // The handler keeps its own copy of the body, since it answers requests long after the
  // constructor has returned. The route is set before the server runs.
  explicit Server(std::string body) {
    loopback_.server().Get("/placement.json", [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/json");
    });
    loopback_.Run();
  }
  std::string Url() const { return loopback_.Url("/placement.json"); }

 private:
  LoopbackServer loopback_;
};

// Stands for being offline in these tests.
std::string ClosedPlacementUrl() { return ClosedUrl("/placement.json"); }

// The ids are out of alphabetical order, so a reader that sorted them would be noticed. The second
// game lacks scenes and carries an unknown member, which must not spoil the document.
constexpr const char* kDocument =
    R"({"games":[{"bundleId":"com.b","scenes":{"x":1},"remoteVariables":{}},{"bundleId":"com.a","extra":2}]})";

class PlacementTest : public AdsRunTest {
 protected:
  // Lets the request go out, waits for the answer and then runs two frames so the main loop can
  // deliver it. Call it again after each Start, as the instance belongs to the current run.
  AdsPlacement& placement() {
    run().Wait(0.1);
    platform::WaitForServiceAnswers(10);
    run().Frames(2);
    return *AdsPlacement::Instance;
  }
  std::string CachePath() const { return dir_ + AdsPlacement::kCacheFile; }
  std::vector<std::string> BundleIds(const AdsPlacementData& d) {
    std::vector<std::string> out;
    for (const Game& g : d.games) out.push_back(g.bundleId);
    return out;
  }
};

TEST_F(PlacementTest, DownloadedThenReadFromTheCacheWhenOffline) {
  {
    Server server(kDocument);
    content::RunnerOptions o = Options();
    o.adsPlacementUrl = server.Url();
    ASSERT_TRUE(Start(o));
    AdsPlacement& p = placement();
    ASSERT_TRUE(p.data.has_value());
    EXPECT_EQ(BundleIds(*p.data), (std::vector<std::string>{"com.b", "com.a"}));
    EXPECT_TRUE(p.data->games[0].scenes.has_value());
    EXPECT_FALSE(p.data->games[1].scenes.has_value());
    EXPECT_TRUE(std::filesystem::exists(CachePath()));
    EXPECT_EQ(LogCount("AdsPlacementData saved at  :  " + CachePath()), 1);
  }
  // A copy, because the next Start ends the run that owns this data.
  const AdsPlacementData downloaded = *AdsPlacement::Instance->data;
  content::RunnerOptions o = Options();
  o.adsPlacementUrl = ClosedPlacementUrl();
  ASSERT_TRUE(Start(o));
  AdsPlacement& p = placement();
  ASSERT_TRUE(p.data.has_value());
  EXPECT_EQ(*p.data, downloaded);
  EXPECT_EQ(LogCount("AdsPlacementData loaded from  :  "), 1);

  // A bundle id not listed gives a default game and discards the data.
  ASSERT_NE(p.GetGameData("com.a"), nullptr);
  EXPECT_EQ(p.GetGameData("com.a")->bundleId, "com.a");
  // Asked for last: the unknown id replaces the two games with one default game, so com.a could
  // not be found afterwards.
  const Game* none = p.GetGameData("com.zzz");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->bundleId, "");
  EXPECT_EQ(p.data->games.size(), 1u);
}

TEST_F(PlacementTest, BadDocumentOrCorruptCacheLeavesWhatIsThere) {
  ASSERT_TRUE(
      platform::WriteFileAtomic(CachePath(), *ads_placement_codec::WriteCache(*ads_placement_codec::ReadJson(kDocument))));
  const std::string good = *platform::ReadWholeFile(CachePath());
  for (const char* body : {"{not json", R"({"games": 3})", R"({"games":[{"bundleId": 7}]})"}) {
    SCOPED_TRACE(body);
    Server server(body);
    content::RunnerOptions o = Options();
    o.adsPlacementUrl = server.Url();
    ASSERT_TRUE(Start(o));
    EXPECT_FALSE(placement().data.has_value());
    EXPECT_EQ(*platform::ReadWholeFile(CachePath()), good) << "the cache is untouched";
  }
  // A corrupt cache is rejected when offline: no data, a log line.
  std::string bad = good;
  bad[bad.size() / 2] ^= 0x5A;
  bad.resize(bad.size() - 3);
  ASSERT_TRUE(platform::WriteFileAtomic(CachePath(), bad));
  content::RunnerOptions o = Options();
  o.adsPlacementUrl = ClosedPlacementUrl();
  ASSERT_TRUE(Start(o));
  EXPECT_FALSE(placement().data.has_value());
  EXPECT_EQ(LogCount("AdsPlacementData cache at"), 1);
}

TEST_F(PlacementTest, TheSimulatorAnswersWithoutAnAddress) {
  // No placement address is set, so the data comes from the simulator. The second start makes it
  // report a failure instead.
  ASSERT_TRUE(Start(Options()));
  ASSERT_TRUE(placement().data.has_value());
  EXPECT_EQ(placement().data->games.at(0).bundleId, "com.tubesort.game");
  ASSERT_TRUE(Start(Options({"placement=protocol_error"})));
  EXPECT_FALSE(placement().data.has_value());
}

TEST(PlacementCodec, CacheRoundTripAndDefaults) {
  AdsPlacementData d;
  // The second game has no remoteVariables while a default one has them, so the cache must keep
  // absent apart from default.
  d.games = {Game{"com.x", Scenes{}, RemoteVariables{}}, Game{"", std::nullopt, std::nullopt}, Game{}};
  const auto bytes = ads_placement_codec::WriteCache(d);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(ads_placement_codec::ReadCache(*bytes), d);
  // One byte short is enough for the cache to be refused as a whole.
  EXPECT_FALSE(ads_placement_codec::ReadCache(bytes->substr(0, bytes->size() - 1)).has_value());
  // Members absent from the document take the defaults; "games" absent: one default game.
  EXPECT_EQ(ads_placement_codec::ReadJson("{}")->games, std::vector<Game>{Game{}});
  // An empty object in the list equals a default game, which has remoteVariables but no scenes.
  const Game g = ads_placement_codec::ReadJson(R"({"games":[{}]})")->games.at(0);
  EXPECT_EQ(g, Game{});
  EXPECT_TRUE(g.remoteVariables.has_value());
  EXPECT_FALSE(g.scenes.has_value());
}

}  // namespace
