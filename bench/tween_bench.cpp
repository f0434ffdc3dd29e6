// Frame cost of an 18-tube board: ~110 objects (tubes, balls with trails and colliders, a key
// trigger, a HUD canvas), 20 running tweens. Prints the time per frame and the heap
// allocations per frame in the steady state (expected: 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/input.h"
#include "platform/physics2d.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace {

// Builds a fixed scene, starts tweens on some of its balls and times single engine frames under
// the benchmark library. Two variants share the same measurement: one keeps endless yoyo tweens
// running, the other starts a new tween whenever one completes, which exercises tween creation as
// well. The counter below is bumped by the replaced operator new and sampled after the warm-up
// frames and again after the timed loop, so scene building stays out of the per-frame figure.
std::atomic<long long> g_allocations{0};

}  // namespace

// Counting replacements of the global allocation functions.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// The standard array form calls this one by default, so array allocations are counted without a
// replacement of their own.
void* operator new(std::size_t size) {
  // Relaxed order is enough because the counter is a plain total and orders no other data.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace platform;

constexpr int kTubes = 18;
constexpr int kBallsPerTube = 4;
constexpr int kRunningTweens = 20;

// Restarts its bob whenever it ends, as hint balls and shakes do over a level.
class Bobber : public Component {
 public:
  void Bob() {
    // The callback captures this, so the component has to outlive its tween. The target is picked
    // before the flag flips: the first run goes to 0.4, the next to 0, and so on.
    DOLocalMoveY(transform(), up_ ? 0.4f : 0.0f, 0.25f).SetEase(Ease::OutQuad).OnComplete([this] { Bob(); });
    up_ = !up_;
  }

 private:
  bool up_ = true;
};

struct Board {
  // Plain pointers that own nothing, stored tube by tube, so ball b of tube t is at t * 4 + b.
  std::vector<GameObject*> balls;
};

Board BuildBoard() {
  Board board;
  GameObject* cam = CreateGameObject("Main Camera");
  cam->AddComponent<Camera>()->orthographicSize = 10;
  for (int t = 0; t < kTubes; ++t) {
    GameObject* tube = CreateGameObject("Tube");
    // Two rows of nine, centred on x = 0: tube 0 is at -4.8, tube 8 at 4.8, and tube 9 starts the
    // lower row at -4.8 again.
    tube->transform().localPosition = {static_cast<float>(t % 9) * 1.2f - 4.8f, t < 9 ? 3.0f : -3.0f, 0};
    tube->AddComponent<BoxCollider2D>()->size = {1, 4};
    tube->AddComponent<SpriteRenderer>()->sprite = "Tube";
    for (int b = 0; b < kBallsPerTube; ++b) {
      GameObject* ball = CreateGameObject("Ball", &tube->transform());
      // Relative to the tube, so the four balls sit at -1.5, -0.5, 0.5 and 1.5.
      ball->transform().localPosition = {0, -1.5f + static_cast<float>(b), 0};
      ball->AddComponent<SpriteRenderer>()->sprite = "SpriteTypes/CIRCLE/SHAPE";
      ball->AddComponent<CircleCollider2D>()->radius = 0.4f;
      ball->AddComponent<TrailRenderer>();
      board.balls.push_back(ball);
    }
  }
  GameObject* key = CreateGameObject("Key");
  auto* area = key->AddComponent<CircleCollider2D>();
  area->isTrigger = true;
  GameObject* canvas = CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < 8; ++i) {
    GameObject* button = CreateGameObject("Button", &canvas->transform());
    button->AddComponent<RectTransform>();
    button->AddComponent<Image>();
    button->AddComponent<Button>();
  }
  Input();
  return board;
}

void Measure(benchmark::State& state, bool churn) {
  Engine engine;
  Board board = BuildBoard();
  for (int i = 0; i < kRunningTweens; ++i) {
    // Every third ball, up to index 57 of the 72 built; raising the tween count past 24 would run
    // off the end.
    GameObject* ball = board.balls[static_cast<size_t>(i * 3)];
    if (churn) {
      ball->AddComponent<Bobber>()->Bob();
    } else {
      DOLocalMoveY(ball->transform(), 0.4f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
  }
  // 240 frames are four seconds, enough for a 0.25 s bob to restart many times and for a yoyo to
  // run several legs before counting starts.
  for (int i = 0; i < 240; ++i) engine.Frame(1.0f / 60.0f);  // warm up the pools
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    engine.Frame(1.0f / 60.0f);
    ++frames;
  }
  // Taken before the counters are filled in, since adding those entries can allocate.
  const long long allocations = g_allocations.load() - before;
  // Kept as a fraction, so rare allocations still show: 5 over 1000 frames gives 0.005.
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["tweens"] = Tweens().ActiveCount();
}

void BM_BoardFrameLoopingTweens(benchmark::State& state) { Measure(state, false); }
void BM_BoardFrameRestartingTweens(benchmark::State& state) { Measure(state, true); }

BENCHMARK(BM_BoardFrameLoopingTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFrameRestartingTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
