#include <gtest/gtest.h>

#include "progression/SaveTypeGame.h"
#include "progression/SaveTypePlayer.h"
#include "storage/KillDuringSaves.h"
#include "storage/NumberedSaves.h"
#include "storage/StorageTestSupport.h"

namespace hw {
namespace {

using test::HeaderNumber;
using test::PlayerNumber;

// A child saves player record and header in a stream, reporting each finished pair on a
// pipe; it is killed at a random moment. What is stored afterwards must be the last
// reported pair or the one after it, whole.
TEST(SaveStorageCrash, KillDuringSavesLeavesTheOldOrTheNewRecord) {
    test::TempFolder folder;
    auto save = [](SaveStorage& s, int i) {
        return s.Save("Savegame_1/Player", PlayerNumber(i)) &&
               s.Save("Savegame_1/SaveGame", HeaderNumber(i));
    };
    auto check = [](SaveStorage& s, int reported, int run, int& next) {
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
    };
    test::KillDuringSaves(folder.path(), test::FastOptions(), 250, 20240703, 1500, save, check);
}

}  // namespace
}  // namespace hw
