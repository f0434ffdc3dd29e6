// The window's notices reach the game: focus and minimising pause and resume it, closing quits;
// the game's device requests (screen awake, frame rate) reach the desktop.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <vector>

#include "platform/device.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

class PauseProbe : public platform::Component {
 public:
  std::vector<bool> notices;
  void OnApplicationPause(bool paused) override { notices.push_back(paused); }
};

void PushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

// A press is kept on the canvas, but a drag under way follows the pointer out of the window (the
// mouse is captured): a scroll or a slider goes as far as the pointer went.
TEST(AppEvents, ADragLeavingTheWindowIsNotCutAtItsEdge) {
  Harness h;
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  h.RunFor(0.3);
  using Phase = platform::sdl::SdlApp::PointerPhase;
  const platform::Vec2 centre{h.app().windowWidth() * 0.5f, h.app().windowHeight() * 0.5f};
  const platform::Vec2 half = platform::ScreenSize() * 0.5f;
  h.app().InjectPointer(Phase::Down, centre);
  h.app().RunFrame();
  EXPECT_NEAR(platform::MousePosition().x, 0, 2);
  h.app().InjectPointer(Phase::Move, {-0.5f * h.app().windowWidth(), centre.y});
  h.app().RunFrame();
  EXPECT_LT(platform::MousePosition().x, -half.x * 1.5f) << "the drag was cut at the window's edge";
  h.app().InjectPointer(Phase::Up, {centre.x, 1.5f * h.app().windowHeight()});
  h.app().RunFrame();
  EXPECT_LT(platform::MousePosition().y, -half.y * 1.25f);
  // A press that starts beyond the edge lands on the edge (on a bar: not at all).
  h.app().InjectPointer(Phase::Down, {centre.x, -40.0f});
  h.app().RunFrame();
  EXPECT_LE(platform::MousePosition().y, half.y + 0.5f);
  h.app().InjectPointer(Phase::Up, {centre.x, -40.0f});
  h.app().RunFrame();
}

TEST(AppEvents, FocusAndMinimisingPauseAndResumeTheGame) {
  Harness h;
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  h.RunFor(0.5);
  auto* probe = platform::CreateGameObject("PauseProbe")->AddComponent<PauseProbe>();
  platform::DontDestroyOnLoad(&probe->gameObject());

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  h.app().RunFrame();
  EXPECT_TRUE(h.app().paused());
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // still paused: no second notice
  h.app().RunFrame();
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  h.app().RunFrame();
  EXPECT_TRUE(h.app().paused()) << "restored but still without focus";
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  h.app().RunFrame();
  EXPECT_FALSE(h.app().paused());
  EXPECT_EQ(probe->notices, (std::vector<bool>{true, false}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(h.app().RunFrame()) << "closing the window ends the loop";
  EXPECT_TRUE(h.app().quitRequested());
}

TEST(AppEvents, AResizedWindowFitsTheCanvasWithBars) {
  Harness h;
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  h.RunFor(0.5);
  h.app().SetWindowSize(760, 960);  // wider: bars of 110 px left and right
  h.RunFor(0.2);
  const platform::Picture shot = h.Screenshot();
  ASSERT_EQ(shot.width, 760);
  ASSERT_EQ(shot.height, 960);
  // The bars are one flat colour; the canvas between them is drawn.
  EXPECT_LT(InkShare(shot, 0, 0, 100, 960, 2.0f), 0.001f);
  EXPECT_LT(InkShare(shot, 660, 0, 100, 960, 2.0f), 0.001f);
  EXPECT_GT(InkShare(shot, 110, 0, 540, 960, 40.0f), 0.05f);
  // A click lands where the canvas now is.
  const platform::Vec2 centre = h.app().CanvasToWindow({0, 0});
  EXPECT_NEAR(centre.x, 380, 1);
  EXPECT_NEAR(centre.y, 480, 1);
}

TEST(AppEvents, ScreenAwakeAndFrameRateRequestsAreHonoured) {
  Harness h;
  ASSERT_TRUE(h.app().ok()) << h.app().error();
  h.app().RunFrame();
  platform::SetKeepScreenAwake(true);
  h.app().RunFrame();
  EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
  platform::SetKeepScreenAwake(false);
  h.app().RunFrame();
  EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
}

TEST(AppEvents, TheGamesFrameRateCapsTheLoop) {
  platform::sdl::AppOptions options;
  options.width = 270;
  options.height = 480;
  options.audio = false;
  options.defaultFrameCap = 0;
  platform::sdl::SdlApp app(options);
  ASSERT_TRUE(app.ok()) << app.error();
  platform::SetTargetFrameRate(20);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) app.RunFrame();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  platform::SetTargetFrameRate(-1);
  EXPECT_GE(seconds, 0.45) << "10 frames at 20 per second take half a second at least";
}

}  // namespace
}  // namespace ui_test
