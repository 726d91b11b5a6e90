#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "progression/SaveTypeGame.h"
#include "progression/SaveTypePlayer.h"
#include "storage/StorageTestSupport.h"

namespace hw {
namespace {

// Record number i of the stream; every field is derived from i so that a record mixed from
// two saves is recognised.
SaveTypePlayer PlayerNumber(int i) {
    float f = static_cast<float>(i);
    return {._PlayerPosition = {f, -f, f * 0.5f},
            ._BodyRotation = {0, f, 0},
            ._HeadRotation = {f, 0, 1},
            .HP = i,
            .Ammunition = i * 3 + 1};
}
SaveTypeGame HeaderNumber(int i) {
    return {
        ._Date = "1.1.2024", ._Time = "12:00", ._Scene = "Level_" + std::to_string(i), ._Stage = i};
}

// A child saves player record and header in a stream, reporting each finished pair on a
// pipe; it is killed at a random moment. What is stored afterwards must be the last
// reported pair or the one after it, whole.
TEST(SaveStorageCrash, KillDuringSavesLeavesTheOldOrTheNewRecord) {
    test::TempFolder folder;
    const SaveStorageOptions options = test::FastOptions();
    std::mt19937 rng(20240703);
    std::uniform_int_distribution<int> delayMicros(0, 1500);
    int next = 1;
    for (int run = 0; run < 250; ++run) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int first = next;
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            SaveStorage s;
            if (!s.Open(folder.path(), options)) ::_exit(2);
            for (int i = first;; ++i) {
                if (!s.Save("Savegame_1/Player", PlayerNumber(i)) ||
                    !s.Save("Savegame_1/SaveGame", HeaderNumber(i)))
                    ::_exit(3);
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
        ASSERT_TRUE(s.Open(folder.path(), options));
        auto player = s.Load<SaveTypePlayer>("Savegame_1/Player");
        auto header = s.Load<SaveTypeGame>("Savegame_1/SaveGame");
        ASSERT_TRUE(player && header) << "run " << run;
        int p = player->HP;
        ASSERT_TRUE(p == reported || p == reported + 1)
            << "run " << run << ": " << p << " after " << reported;
        ASSERT_EQ(*player, PlayerNumber(p)) << "run " << run;
        // The header is saved after the player record of the same number.
        int h = header->_Stage;
        ASSERT_TRUE(h == p || h == p - 1) << "run " << run << ": header " << h << ", player " << p;
        ASSERT_EQ(*header, HeaderNumber(h)) << "run " << run;
        next = p + 1;
    }
}

}  // namespace
}  // namespace hw
