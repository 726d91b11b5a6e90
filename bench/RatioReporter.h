#pragma once
// A console reporter that, after the table, prints how much slower one benchmark is than
// another (medians of the repetitions when --benchmark_repetitions is given): the cost of
// our layer over the library call it wraps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace hw::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string ours, std::string raw, std::string label)
        : ours_(std::move(ours)), raw_(std::move(raw)), label_(std::move(label)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double ours = Median(ours_), raw = Median(raw_);
        if (ours > 0 && raw > 0) std::printf("%s: %.3f\n", label_.c_str(), ours / raw);
    }

private:
    double Median(const std::string& name) {
        std::vector<double>& t = times_[name];
        if (t.empty()) return 0;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    std::string ours_, raw_, label_;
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
