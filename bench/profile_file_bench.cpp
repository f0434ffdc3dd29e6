// The profile file's codec and the tuning record's JSON: time per operation and file size.
#include <benchmark/benchmark.h>

#include "economy/player_info_file.h"
#include "services/remote_data.h"

namespace {

// The profile is made before the loop, so only the encoding is timed. The size reported is that of
// the last encoding.
void BM_EncodeProfile(benchmark::State& state) {
  const PlayerInfo p = InitialPlayerInfo();
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = player_info_file::Encode(p);
    bytes = out->size();
    // Keeps the compiler from dropping a result that nothing else uses.
    benchmark::DoNotOptimize(out);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeProfile);

void BM_DecodeProfile(benchmark::State& state) {
  // Encoded once up front, so the loop times decoding alone.
  const std::string bytes = *player_info_file::Encode(InitialPlayerInfo());
  for (auto _ : state) {
    auto p = player_info_file::Decode(bytes);
    benchmark::DoNotOptimize(p);
  }
  // The total over all iterations, from which the library works out a rate: 1,000 iterations of
  // 200 bytes are 200,000 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeProfile);

void BM_ReadRemoteData(benchmark::State& state) {
  const std::string text = remote_data_json::Write(RemoteData{});
  for (auto _ : state) {
    auto d = remote_data_json::Read(text);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_ReadRemoteData);

}  // namespace

BENCHMARK_MAIN();
