#pragma once
// CPU time of the whole process, all its threads: Google Benchmark's CPU column counts the
// benchmark's own thread only, which leaves out work handed to helper threads.
#include <sys/resource.h>

namespace hw::bench {

inline double ProcessCpuMs() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

}  // namespace hw::bench
