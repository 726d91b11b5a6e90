#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "progression/SaveTypeGame.h"
#include "progression/SaveTypePlayer.h"
#include "progression/SaveTypeSettings.h"
#include "storage/StorageTestSupport.h"

namespace hw {
namespace {

using test::DiagCapture;
using test::FastOptions;
using test::TempFolder;

SaveTypePlayer PlayerNumber(int i) {
    float f = static_cast<float>(i);
    return {._PlayerPosition = {f, -f, f * 0.5f}, .HP = i, .Ammunition = i * 3 + 1};
}
SaveTypeGame HeaderNumber(int i) {
    return {._Date = "1.1.2024", ._Time = "12:00", ._Scene = "Level_2", ._Stage = i};
}
SaveBatch SlotNumber(int i) {
    SaveBatch batch;
    batch.Add("Savegame_1/Player", PlayerNumber(i)).Add("Savegame_1/SaveGame", HeaderNumber(i));
    return batch;
}

TEST(SaveStorageBatch, EveryRecordOfABatchIsStoredAndReadsBack) {
    TempFolder folder;
    SaveStorage s;
    ASSERT_TRUE(s.Open(folder.path(), FastOptions()));
    ASSERT_TRUE(s.Save(SlotNumber(7)));
    EXPECT_EQ(s.Load<SaveTypePlayer>("Savegame_1/Player"), PlayerNumber(7));
    EXPECT_EQ(s.Load<SaveTypeGame>("Savegame_1/SaveGame"), HeaderNumber(7));
    ASSERT_TRUE(s.Save(SaveBatch{})) << "an empty batch is a save of nothing";
}

// A child saves whole slots in a stream, reporting each finished save on a pipe, and is
// killed at a random moment. Afterwards the database opens, the slot is one save whole (its
// header and player record of the same number), and no reported save is lost.
TEST(SaveStorageBatch, KillDuringSlotSavesNeverSplitsTheSlotNorLosesAReportedSave) {
    TempFolder folder;
    const SaveStorageOptions options = FastOptions();
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> delayMicros(0, 2000);
    int next = 1;
    for (int run = 0; run < 200; ++run) {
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
                if (!s.Save(SlotNumber(i))) ::_exit(3);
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
        ASSERT_TRUE(s.Open(folder.path(), options)) << "run " << run;
        auto player = s.Load<SaveTypePlayer>("Savegame_1/Player");
        auto header = s.Load<SaveTypeGame>("Savegame_1/SaveGame");
        ASSERT_TRUE(player && header) << "run " << run;
        ASSERT_TRUE(player->HP == reported || player->HP == reported + 1)
            << "run " << run << ": " << player->HP << " after " << reported;
        ASSERT_EQ(header->_Stage, player->HP) << "split slot in run " << run;
        ASSERT_EQ(*player, PlayerNumber(player->HP));
        ASSERT_EQ(*header, HeaderNumber(header->_Stage));
        next = player->HP + 1;
    }
}

TEST(SaveStoragePassword, AWrongPasswordTurnsSavingOffSoTheRealRecordsSurvive) {
    TempFolder folder;
    const SaveTypeSettings real{._Difficulty = 3, ._Graphics = 1};
    {
        SaveStorage s;
        ASSERT_TRUE(s.Open(folder.path(), FastOptions()));
        ASSERT_TRUE(s.Save("Settings", real));
        EXPECT_TRUE(s.CanSave());
    }
    {
        SaveStorage s;
        DiagCapture diag;
        ASSERT_TRUE(s.Open(folder.path(), FastOptions("not the password")));
        EXPECT_FALSE(s.CanSave());
        EXPECT_FALSE(s.Load<SaveTypeSettings>("Settings"));
        // What the game does at quit with its defaults: refused, and said so.
        EXPECT_FALSE(s.Save("Settings", SaveTypeSettings{}));
        EXPECT_FALSE(s.Delete("Settings"));
        std::string log = diag.Take();
        EXPECT_NE(log.find("password does not match"), std::string::npos) << log;
        EXPECT_EQ(log.find("not the password"), std::string::npos) << "password in the log";
    }
    SaveStorage s;
    ASSERT_TRUE(s.Open(folder.path(), FastOptions()));
    EXPECT_TRUE(s.CanSave());
    EXPECT_EQ(s.Load<SaveTypeSettings>("Settings"), real);
}

TEST(SaveStoragePassword, TheKeyCheckIsWrittenByTheFirstOpenSoAnEmptyDatabaseIsCheckedToo) {
    TempFolder folder;
    {
        SaveStorage s;
        ASSERT_TRUE(s.Open(folder.path(), FastOptions()));
    }
    SaveStorage s;
    DiagCapture diag;
    ASSERT_TRUE(s.Open(folder.path(), FastOptions("another")));
    EXPECT_FALSE(s.CanSave());
    EXPECT_FALSE(s.Save("Settings", SaveTypeSettings{}));
    diag.Take();
}

TEST(SaveStorageOpen, BeginOpenDerivesTheKeyAheadAndTheFirstCallWaitsForIt) {
    TempFolder folder;
    {
        SaveStorage s;
        ASSERT_TRUE(s.Open(folder.path(), FastOptions()));
        ASSERT_TRUE(s.Save(SlotNumber(3)));
    }
    SaveStorage s;
    ASSERT_TRUE(s.BeginOpen(folder.path(), FastOptions()));
    EXPECT_EQ(s.Load<SaveTypePlayer>("Savegame_1/Player"), PlayerNumber(3));
    EXPECT_TRUE(s.CanSave());
}

// A file-size limit of zero fails every write the way a full disk does, even for root.
// Run in a child so that the limit stays there.
TEST(SaveStorageOpen, AFullDiskStillLoadsTheSavedGamesAndSaysThatSavingIsOff) {
    TempFolder folder;
    {
        SaveStorage s;
        ASSERT_TRUE(s.Open(folder.path(), FastOptions()));
        ASSERT_TRUE(s.Save(SlotNumber(5)));
    }
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &none) != 0) ::_exit(10);
        // Diagnostics go to standard error here: a capture file could not be written.
        SaveStorage s;
        if (!s.Open(folder.path(), FastOptions())) ::_exit(11);
        if (s.Load<SaveTypePlayer>("Savegame_1/Player") != PlayerNumber(5)) ::_exit(12);
        if (s.CanSave() || s.Save(SlotNumber(6))) ::_exit(13);
        if (s.saveOffReason().find("can only be read") == std::string::npos) ::_exit(14);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 limit, 11 open, 12 load, 13 save on, 14 no report";
    SaveStorage s;
    ASSERT_TRUE(s.Open(folder.path(), FastOptions()));
    EXPECT_EQ(s.Load<SaveTypePlayer>("Savegame_1/Player"), PlayerNumber(5));
}

}  // namespace
}  // namespace hw
