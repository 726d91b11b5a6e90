#pragma once
// A console reporter that, after the table, prints how much slower one benchmark is than
// another, for one pair or several (medians of the repetitions when --benchmark_repetitions
// is given): the cost of our layer over the library call it wraps, or of a scene's part.
#include <cstdio>
#include <string>
#include <vector>

#include "MedianReporter.h"

namespace hw::bench {

class RatioReporter : public MedianReporter {
public:
    struct Ratio {
        std::string ours, raw, label;
    };
    RatioReporter(std::string ours, std::string raw, std::string label)
        : ratios_{{std::move(ours), std::move(raw), std::move(label)}} {}
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios_) {
            const double ours = Median(r.ours), raw = Median(r.raw);
            if (ours > 0 && raw > 0) std::printf("%s: %.3f\n", r.label.c_str(), ours / raw);
        }
    }

private:
    std::vector<Ratio> ratios_;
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
