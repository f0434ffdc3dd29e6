#include "platform/game_services.h"

#include "platform/unavailable.h"

namespace platform {
namespace {

// No core installed: the initialisation fails at once.
class UnavailableGameServices : public GameServicesCore {
 public:
  void InitializeAsync(const InitializationOptions& /*options*/, std::function<void(const std::string&)> done) override {
    notice_.Say();
    if (done) done("no game services core installed");
  }

 private:
  UnavailableNotice notice_{"Game services: no core installed; not initialised"};
};

std::unique_ptr<GameServicesCore>& Installed() {
  static std::unique_ptr<GameServicesCore> core = std::make_unique<UnavailableGameServices>();
  return core;
}

}  // namespace

GameServicesCore& GameServices() { return *Installed(); }

std::unique_ptr<GameServicesCore> SetGameServicesCore(std::unique_ptr<GameServicesCore> core) {
  if (!core) core = std::make_unique<UnavailableGameServices>();
  std::swap(core, Installed());
  return core;
}

}  // namespace platform
