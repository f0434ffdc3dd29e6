// The flows around the board: the gift box, the level-complete card, the end of the catalogue, a
// level the game refuses, the spin wheel's labels and the store's sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "platform/headless/headless_audio.h"
#include "platform/scene.h"
#include "scene/scene_fixture.h"

namespace {

using content::Runner;
using platform::Json;

bool Played(const std::string& clip) {
  const std::vector<std::string> played = platform::HeadlessAudio()->PlayedClips();
  return std::find(played.begin(), played.end(), clip) != played.end();
}

class AroundBoard : public SceneTest {};

TEST_F(AroundBoard, StoreButtonsPlayTheStoreClick) {
  Runner& r = Start();
  Do("tap StoreTab");
  r.Wait(0.6);
  Do("tap PowerUpStoreBtn");
  r.Wait(0.3);
  for (const char* button : {"gems1/BuyBtn", "gems4/BuyBtn"}) {
    SCOPED_TRACE(button);
    platform::HeadlessAudio()->ClearEvents();
    std::string error;
    ASSERT_TRUE(r.Tap(button, &error)) << error;
    EXPECT_TRUE(Played("ShopUIBtnClick"));
    r.Wait(3);
  }
}

}  // namespace
