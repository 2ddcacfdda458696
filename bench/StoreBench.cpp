// Save-store write rate on the SQLite backend: 10,000 single-key writes, each committed as
// the game makes them (the wallet writes on every change). Goal: at least 20,000 a second.
// Reads are timed beside them to show they never reach the disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Store.h"
#include "platform/sqlite/SqliteBackend.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 10'000;

struct BenchDir {
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "shopfloor-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

// One key rewritten 10,000 times, as the wallet is.
void BM_SqliteSingleKeyWrites(benchmark::State& state) {
    BenchDir dir;
    SqliteStores stores = OpenSqliteStores(dir.path);
    if (stores.result != StoreOpenResult::Opened) {
        state.SkipWithError("cannot open the database");
        return;
    }
    SaveStore save(std::move(stores.save));
    int32_t money = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) save.SetInt("money", ++money);
    }
    state.counters["writes_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kWrites, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SqliteSingleKeyWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 different keys, as a first-run reset and SaveData write many.
void BM_SqliteManyKeyWrites(benchmark::State& state) {
    BenchDir dir;
    SqliteStores stores = OpenSqliteStores(dir.path);
    SaveStore save(std::move(stores.save));
    std::string key;
    int32_t round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kWrites; ++i) {
            key = "key";
            key += std::to_string(i);
            save.SetInt(key, round);
        }
    }
    state.counters["writes_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kWrites, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SqliteManyKeyWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveStoreReads(benchmark::State& state) {
    BenchDir dir;
    SqliteStores stores = OpenSqliteStores(dir.path);
    SaveStore save(std::move(stores.save));
    for (int i = 0; i < 100; ++i) save.SetInt("unlockNum" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(save.GetInt("unlockNum42", 0));
}
BENCHMARK(BM_SaveStoreReads);

}  // namespace
}  // namespace sf
