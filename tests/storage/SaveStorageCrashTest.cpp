#include <gtest/gtest.h>

#include "progression/SaveTypeGame.h"
#include "progression/SaveTypePlayer.h"
#include "storage/KillDuringSaves.h"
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
