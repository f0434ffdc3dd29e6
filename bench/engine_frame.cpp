// Cost of one engine frame for a board-sized scene: 18 tubes with 4 balls each, a few managers,
// tasks waiting on time and frames, a repeated call. Also counts heap allocations per frame in
// the steady state (should be 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/headless/headless_app.h"
#include "platform/scene.h"
#include "platform/tasks.h"

namespace {
std::atomic<long> gAllocations{0};
}

// Counting replacements of the global allocation functions (g++ flags free() of new'd memory,
// which is exactly what a malloc-based replacement does).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace platform;

class Spin : public Component {
 public:
  float angle = 0;
  void Update() override {
    angle += 90.0f * Time().deltaTime;
    transform().localEulerZ = angle;
  }
};

class Ball : public Component {
 public:
  void Update() override { transform().localPosition.y += 0.0f * Time().deltaTime; }
};

class Manager : public Component {
 public:
  int ticks = 0;
  void Start() override {
    StartCoroutine(Pulse(this));
    InvokeRepeating([this] { ++ticks; }, 0.5f, 0.5f);
  }
  static Task Pulse(Manager* self) {
    for (;;) {
      co_await WaitForSeconds{0.25};
      ++self->ticks;
      co_await NextFrame{};
    }
  }
};

void BuildBoard() {
  GameObject* board = CreateGameObject("Board");
  board->AddComponent<Manager>();
  for (int t = 0; t < 18; ++t) {
    GameObject* tube = CreateGameObject("Tube" + std::to_string(t), &board->transform());
    tube->transform().localPosition = {static_cast<float>(t % 9), static_cast<float>(t / 9), 0};
    tube->AddComponent<Spin>();
    for (int b = 0; b < 4; ++b) {
      GameObject* ball = CreateGameObject("Ball", &tube->transform());
      ball->transform().localPosition = {0, 0.5f * static_cast<float>(b), 0};
      ball->AddComponent<Ball>();
    }
  }
  for (const char* name : {"GameManager", "LevelManager", "UiManager"}) CreateGameObject(name)->AddComponent<Manager>();
}

void BM_Frame(benchmark::State& state) {
  HeadlessApp app;
  app.engine().RegisterScene(0, "Game", [](Scene&) { BuildBoard(); });
  app.engine().LoadScene(0);
  app.Step(120);  // warm: starts done, vectors at their size
  const long before = gAllocations.load();
  long frames = 0;
  for (auto _ : state) {
    app.Step(1);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames > 0 ? frames : 1);
  int objects = 0;
  app.engine().ForEachObject([&objects](GameObject&) { ++objects; });
  state.counters["objects"] = objects;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
