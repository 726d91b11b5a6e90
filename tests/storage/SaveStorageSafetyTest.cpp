#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "progression/SaveTypeGame.h"
#include "progression/SaveTypePlayer.h"
#include "progression/SaveTypeSettings.h"
#include "storage/KillDuringSaves.h"
#include "storage/NumberedSaves.h"
#include "storage/StorageTestSupport.h"

namespace hw {
namespace {

using test::DiagCapture;
using test::FastOptions;
using test::HeaderNumber;
using test::PlayerNumber;
using test::TempFolder;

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
    auto save = [](SaveStorage& s, int i) { return s.Save(SlotNumber(i)); };
    auto check = [](SaveStorage& s, int reported, int run, int& next) {
        auto player = s.Load<SaveTypePlayer>("Savegame_1/Player");
        auto header = s.Load<SaveTypeGame>("Savegame_1/SaveGame");
        ASSERT_TRUE(player && header) << "run " << run;
        ASSERT_TRUE(player->HP == reported || player->HP == reported + 1)
            << "run " << run << ": " << player->HP << " after " << reported;
        ASSERT_EQ(header->_Stage, player->HP) << "split slot in run " << run;
        ASSERT_EQ(*player, PlayerNumber(player->HP));
        ASSERT_EQ(*header, HeaderNumber(header->_Stage));
        next = player->HP + 1;
    };
    test::KillDuringSaves(folder.path(), FastOptions(), 200, 20261225, 2000, save, check);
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
