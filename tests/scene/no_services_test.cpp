// The game with no outside service installed: every service is unavailable, the game still goes
// from the splash to its menu, and each service says so once in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "content/game_scene.h"
#include "content/reset_world.h"
#include "levels/game_manager.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/browser.h"
#include "platform/data_folder.h"
#include "platform/game_services.h"
#include "platform/headless/headless_app.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/prefs.h"
#include "platform/purchases.h"
#include "platform/remote_config.h"
#include "platform/review.h"
#include "platform/sim/simulators.h"
#include "scene/scene_fixture.h"

namespace {

class NoServices : public SceneTest {
 protected:
  void TearDown() override {
    platform::SetLogSink(std::move(sink_));
    app_.reset();
    platform::InstallSimulators();
    SceneTest::TearDown();
  }
  // Every service taken away, as a program that installs none has it.
  static void UninstallAll() {
    platform::SetAdService(nullptr);
    platform::SetPurchaseService(nullptr);
    platform::SetAnalyticsService(nullptr);
    platform::SetAppEventsService(nullptr);
    platform::SetAttributionService(nullptr);
    platform::SetProgressionAnalyticsService(nullptr);
    platform::SetRemoteConfigService(nullptr);
    platform::SetReviewService(nullptr);
    platform::SetNotificationService(nullptr);
    platform::SetGameServicesCore(nullptr);
    platform::SetBrowserOpener(nullptr);
  }

  platform::LogSink sink_;
  std::unique_ptr<platform::HeadlessApp> app_;
};

TEST_F(NoServices, TheGameOpensItsMenuAndEachServiceSaysOnceItIsUnavailable) {
  platform::SetPersistentDataPath(dir_);
  content::ResetWorld(1);
  platform::OpenDataFolder(dir_);
  UninstallAll();
  platform::prefs::SetInt("EulaAccepted", 1);
  platform::prefs::SetInt("IsTutorialOn", 0);
  std::map<std::string, int> said;  // the unavailable lines, counted
  sink_ = platform::SetLogSink([&said](const platform::LogLine& line) {
    if (line.text.find("installed") != std::string::npos) ++said[line.text];
  });

  std::string error;
  const std::optional<std::string> catalogue = content::ReadCatalogueFile(SmallCatalogue(), &error);
  ASSERT_TRUE(catalogue) << error;
  app_ = std::make_unique<platform::HeadlessApp>();
  content::GameContentOptions options;
  options.catalogueText = *catalogue;
  content::RegisterGameContent(app_->engine(), options);
  app_->engine().LoadScene(content::kSplashScene);
  bool opened = false;
  for (int frame = 0; frame < 60 * 30 && !opened; ++frame) {
    app_->Step(1);
    const platform::Scene* scene = app_->engine().activeScene();
    opened = scene != nullptr && scene->buildIndex() == content::kGameScene && GameManager::GM != nullptr;
  }
  ASSERT_TRUE(opened) << "the splash waits for services that never answer";
  app_->Step(60 * 10);  // the ad manager's load retries, the store's start
  EXPECT_FALSE(platform::OpenURL("https://example.org/privacy"));

  for (const char* line :
       {"Ads: no ad service installed", "Purchases: no store installed", "Analytics: no analytics service installed",
        "Remote config: no service installed", "Browser: no browser installed"}) {
    int times = 0;
    for (const auto& [text, n] : said) times += text.find(line) != std::string::npos ? n : 0;
    EXPECT_EQ(times, 1) << line << "\n" << ::testing::PrintToString(said);
  }
}

}  // namespace
