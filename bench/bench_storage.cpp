// Save storage costs: save and load of the player record with the durability the game uses
// (WAL, full sync on every commit), and the key derivation paid once per run at opening.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/SavePassword.h"
#include "platform/storage/SaveStorage.h"
#include "progression/SaveTypePlayer.h"

namespace {

// The bench folder sits beside the working directory's temporary files, on the disk the
// game would use, so that the sync cost is real (not tmpfs).
class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("HW_BENCH_DIR");
        std::string pattern =
            (base ? std::string(base) : std::filesystem::current_path().string()) +
            "/hw-bench-storage-XXXXXX";
        path_ = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

hw::SaveStorageOptions GameOptions() {
    hw::SaveStorageOptions o;
    o.password = hw::kDefaultSavePassword;
    return o;
}

hw::SaveTypePlayer Player(int i) {
    return {._PlayerPosition = {1.5f, 0, static_cast<float>(i)},
            ._BodyRotation = {0, 90, 0},
            ._HeadRotation = {10, 0, 0},
            .HP = 100,
            .Ammunition = i};
}

void BM_SavePlayer(benchmark::State& state) {
    BenchFolder folder;
    hw::SaveStorage storage;
    if (!storage.Open(folder.path(), GameOptions())) state.SkipWithError("open failed");
    int i = 0;
    for (auto _ : state)
        if (!storage.Save("Savegame_1/Player", Player(++i))) state.SkipWithError("save failed");
}
BENCHMARK(BM_SavePlayer)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayer(benchmark::State& state) {
    BenchFolder folder;
    hw::SaveStorage storage;
    if (!storage.Open(folder.path(), GameOptions()) ||
        !storage.Save("Savegame_1/Player", Player(1)))
        state.SkipWithError("set-up failed");
    for (auto _ : state) {
        auto p = storage.Load<hw::SaveTypePlayer>("Savegame_1/Player");
        if (!p) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_LoadPlayer)->Unit(benchmark::kMicrosecond);

// Opening an existing database: dominated by the Argon2id derivation of the record key.
void BM_OpenWithKeyDerivation(benchmark::State& state) {
    BenchFolder folder;
    {
        hw::SaveStorage first;
        if (!first.Open(folder.path(), GameOptions())) state.SkipWithError("open failed");
    }
    for (auto _ : state) {
        hw::SaveStorage storage;
        if (!storage.Open(folder.path(), GameOptions())) state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_OpenWithKeyDerivation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
