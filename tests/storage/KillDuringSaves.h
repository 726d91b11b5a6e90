#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/storage/SaveStorage.h"

namespace hw::test {

// Kills a saving process at random moments: each run forks a child that opens the storage
// and calls save(storage, i) for i = first, first + 1, ..., reporting each finished save
// on a pipe, until it is killed. check(reopened storage, last reported i, run, next) then
// looks at what was kept and sets the first number of the next run.
template <class Save, class Check>
void KillDuringSaves(const std::filesystem::path& folder, const SaveStorageOptions& options,
                     int runs, unsigned seed, int maxDelayMicros, Save save, Check check) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMicros(0, maxDelayMicros);
    int next = 1;
    for (int run = 0; run < runs; ++run) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int first = next;
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            SaveStorage s;
            if (!s.Open(folder, options)) ::_exit(2);
            for (int i = first;; ++i) {
                if (!save(s, i)) ::_exit(3);
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
            }
        }
        ::close(fds[1]);
        int reported = 0;
        ASSERT_EQ(::read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported))
            << "the child could not save (run " << run << ")";
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself (run " << run << ")";
        for (int i; ::read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i);) reported = i;
        ::close(fds[0]);

        SaveStorage s;
        ASSERT_TRUE(s.Open(folder, options)) << "run " << run;
        check(s, reported, run, next);
        if (testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace hw::test
