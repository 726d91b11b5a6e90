#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/core/World.h"
#include "platform/storage/SavePassword.h"
#include "platform/storage/SaveStore.h"
#include "progression/SaveTypeSettings.h"
#include "storage/StorageTestSupport.h"

namespace hw {
namespace {

using test::FastOptions;
using test::TempFolder;

constexpr SaveTypeSettings kRecord{._Difficulty = 3, ._Graphics = 1};

// The launch opens the World's storage before anything hands it a password: it must open
// with the password setting, not with none. Read back with a storage of its own.
TEST(SaveStoreTest, TheLaunchsEarlyOpenUsesThePasswordSetting) {
    ::unsetenv(kSavePasswordVariable);
    struct Case {
        const char* what;
        const char* laterPassword;  // handed over after the open; null: none
    };
    for (const Case& c :
         {Case{"early open alone", nullptr}, Case{"a later, other password", "another one 123"}}) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        {
            WorldOptions options;
            options.dataDir = data.path().string();
            World world(options);
            World::Scope scope(world);
            SaveStore& store = world.Module<SaveStore>();
            const SaveStorageOptions fast = FastOptions();
            store.SetKeyDerivationCost(fast.kdfOps, fast.kdfMemoryBytes);
            store.Prepare();
            EXPECT_TRUE(store.KeyPending());
            if (c.laterPassword) store.SetPassword(c.laterPassword);
            ASSERT_TRUE(store.storage().Save("Settings", kRecord)) << store.storage().lastError();
            EXPECT_FALSE(store.KeyPending());
        }
        SaveStorage reader;
        ASSERT_TRUE(reader.Open(data.path(), FastOptions(kDefaultSavePassword)));
        EXPECT_EQ(reader.Load<SaveTypeSettings>("Settings"), kRecord);
    }
}

}  // namespace
}  // namespace hw
