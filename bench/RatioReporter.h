#pragma once
// A console reporter that, after the table, prints how much slower one benchmark is than
// another, for one pair or several (medians of the repetitions when --benchmark_repetitions
// is given): the cost of our layer over the library call it wraps, or of a scene's part.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace hw::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string ours, raw, label;
    };
    RatioReporter(std::string ours, std::string raw, std::string label)
        : ratios_{{std::move(ours), std::move(raw), std::move(label)}} {}
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios_) {
            const double ours = Median(r.ours), raw = Median(r.raw);
            if (ours > 0 && raw > 0) std::printf("%s: %.3f\n", r.label.c_str(), ours / raw);
        }
    }

private:
    double Median(const std::string& name) {
        std::vector<double>& t = times_[name];
        if (t.empty()) return 0;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    std::vector<Ratio> ratios_;
    std::map<std::string, std::vector<double>> times_;
};

// main() of a benchmark program that reports that ratio.
inline int RunWithRatio(int argc, char** argv, RatioReporter reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace hw::bench
