#pragma once
// The ad placement data: a JSON document listing games by bundle id, fetched once per run, with
// a cached copy ("/AdsPlacementData.txt", MS-NRBF) for runs without a connection. While the
// AdsPlacement object lives, the ad manager applies its interstitial start-up and pause rules.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

struct Scenes {
  bool operator==(const Scenes&) const = default;
};
struct RemoteVariables {
  bool operator==(const RemoteVariables&) const = default;
};
struct Game {
  std::string bundleId;
  std::optional<Scenes> scenes;  // absent unless the document has it
  std::optional<RemoteVariables> remoteVariables = RemoteVariables{};
  bool operator==(const Game&) const = default;
};
struct AdsPlacementData {
  std::vector<Game> games{Game{}};
  bool operator==(const AdsPlacementData&) const = default;
};

namespace ads_placement_codec {

// The document's JSON: members absent keep their defaults, unknown members are ignored;
// nullopt (with the reason) when it is not JSON or a member has the wrong type.
std::optional<AdsPlacementData> ReadJson(std::string_view text, std::string* error = nullptr);
// The cache file's bytes, and back (strict: anything else is rejected with the reason).
std::optional<std::string> WriteCache(const AdsPlacementData& data, std::string* error = nullptr);
std::optional<AdsPlacementData> ReadCache(std::string_view bytes, std::string* error = nullptr);

}  // namespace ads_placement_codec

class AdsPlacement : public platform::Component {
 public:
  static inline AdsPlacement* Instance = nullptr;
  static constexpr const char* kCacheFile = "/AdsPlacementData.txt";

  std::string url;  // the address; empty: the ad settings' address (else the simulator)
  std::optional<AdsPlacementData> data;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The entry of one game; a bundle id not listed replaces `data` with the defaults.
  const Game* GetGameData(std::string_view bundleId);
  // Whether the download has ended (whatever its outcome).
  bool done() const { return done_; }
  static std::string CachePath();

 private:
  void Download();
  bool done_ = false;
  bool started_ = false;
  std::shared_ptr<AdsPlacement*> aliveToken_;  // cleared when this goes
};
