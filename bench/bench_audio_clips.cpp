// Cost of making the game's clips: each recipe of assets/audio synthesised alone, and the
// whole library loaded cold (as the first scene that uses every sound would).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/audio/AudioClips.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/RecipeParser.h"

namespace {

namespace fs = std::filesystem;
// Registers one benchmark per recipe file at run time, so a new JSON file in the audio folder is
// measured without a code change, plus one that loads every named clip. main parses all recipes
// before any timing, and each Synth run renders from its parsed recipe, which keeps file reading
// out of those times.
const fs::path kAssets = fs::path(HW_SOURCE_DIR) / "assets";

void SynthOne(benchmark::State& state, const hw::ClipRecipe& recipe) {
    double seconds = 0;
    for (auto _ : state) {
        hw::ClipResult c = hw::ClipSynth::Render(recipe, 1, "bench");
        if (!c) {
            // The loop may be left early only after SkipWithError, which marks the run as failed.
            state.SkipWithError(c.error.c_str());
            return;
        }
        seconds = c.clip->length();
        benchmark::DoNotOptimize(c.clip->samples().data());
    }
    // A 2 s clip rendered 10 times in 0.5 s of work gives clip_s 2 and x_realtime 2 * 10 / 0.5 =
    // 40.
    state.counters["clip_s"] = seconds;
    // Seconds of sound made per second of work.
    state.counters["x_realtime"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}

void LoadLibraryCold(benchmark::State& state) {
    size_t clips = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Reset on each pass, so that the counters show the totals of one pass and not of all
        // passes together.
        clips = 0;
        seconds = 0;
        for (const std::string& name : hw::AudioClips::Names(kAssets)) {
            hw::ClipResult c = hw::AudioClips::Load(kAssets, name);
            if (!c) {
                state.SkipWithError(c.error.c_str());
                return;
            }
            ++clips;
            seconds += c.clip->length();
        }
    }
    state.counters["clips"] = static_cast<double>(clips);
    state.counters["clip_s"] = seconds;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<hw::ClipRecipe> recipes;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kAssets / "audio"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the table's rows in the same order between
    // runs.
    std::sort(files.begin(), files.end());
    recipes.reserve(files.size());
    for (const fs::path& f : files) {
        hw::RecipeResult r = hw::RecipeParser::ReadFile(f);
        if (!r) {
            fprintf(stderr, "%s\n", r.error.c_str());
            return 1;
        }
        recipes.push_back(std::move(*r.recipe));
        benchmark::RegisterBenchmark(("Synth/" + f.stem().string()).c_str(), SynthOne,
                                     recipes.back())
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("LoadLibraryCold", LoadLibraryCold)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
