/*
 * Exercises SaveStorage on real database files in temporary folders: typed records go in under
 * string keys and must come back equal, or be absent with a logged error when their bytes, key,
 * password, type or version do not fit. Most tests share a fixture that opens the storage, fills
 * it with three known records and checks them again after the disturbance, to show that the damage
 * did not spread. ReadStoredBytes and WriteStoredBytes let tests alter what is stored beneath the
 * typed calls, and DiagCapture collects the messages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "platform/storage/SavePassword.h"
#include "progression/SaveTypeGame.h"
#include "progression/SaveTypePlayer.h"
#include "progression/SaveTypeSettings.h"
#include "storage/StorageTestSupport.h"

namespace hw {
namespace {

using test::DiagCapture;
using test::FastOptions;
using test::TempFolder;

SaveTypeSettings SomeSettings() {
    return {._Difficulty = 3, ._Graphics = 1};
}
SaveTypeGame SomeHeader(std::string scene = "Level_3") {
    return {._Date = "3.7.2024", ._Time = "09:05", ._Scene = std::move(scene), ._Stage = 12};
}
// The position and rotation values, such as 30.125 and 359.75, are exact in binary, so a test may
// compare the loaded floats with ==. The hp argument makes records of different saves or slots
// distinguishable.
SaveTypePlayer SomePlayer(int hp = 73) {
    return {._PlayerPosition = {1.5f, -0.25f, 30.125f},
            ._BodyRotation = {0, 271.5f, 0},
            ._HeadRotation = {359.75f, 0, 12},
            .HP = hp,
            .Ammunition = 17};
}

// Opens a fresh database for each test. SaveAll and ExpectAllIntact belong together: the second
// expects exactly what the first stored, so a test that replaces one of those three records must
// save it again before calling it.
class SaveStorageTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(storage.Open(folder.path(), FastOptions())); }
    // Closing first makes the following loads come from the database as a new session finds it,
    // with the key made from the given options. Open is expected to succeed with a wrong password
    // as well.
    void Reopen(const SaveStorageOptions& options) {
        storage.Close();
        ASSERT_TRUE(storage.Open(folder.path(), options));
    }
    // A failed ASSERT here only leaves this helper; the test that called it goes on.
    void SaveAll() {
        ASSERT_TRUE(storage.Save("Settings", SomeSettings()));
        ASSERT_TRUE(storage.Save("Savegame_1/SaveGame", SomeHeader()));
        ASSERT_TRUE(storage.Save("Savegame_1/Player", SomePlayer()));
    }
    void ExpectAllIntact() {
        EXPECT_EQ(storage.Load<SaveTypeSettings>("Settings"), SomeSettings());
        EXPECT_EQ(storage.Load<SaveTypeGame>("Savegame_1/SaveGame"), SomeHeader());
        EXPECT_EQ(storage.Load<SaveTypePlayer>("Savegame_1/Player"), SomePlayer());
    }

    // Declared before storage because members are destroyed in reverse order: the storage goes
    // first, while its folder still exists.
    TempFolder folder;
    SaveStorage storage;
};

TEST_F(SaveStorageTest, EachRecordTypeLoadsBackEqual) {
    SaveAll();
    ExpectAllIntact();
    // Default-made records too (empty strings, zero vectors).
    ASSERT_TRUE(storage.Save("Settings", SaveTypeSettings{}));
    ASSERT_TRUE(storage.Save("Savegame_2/SaveGame", SaveTypeGame{}));
    ASSERT_TRUE(storage.Save("Savegame_2/Player", SaveTypePlayer{}));
    EXPECT_EQ(storage.Load<SaveTypeSettings>("Settings"), SaveTypeSettings{});
    EXPECT_EQ(storage.Load<SaveTypeGame>("Savegame_2/SaveGame"), SaveTypeGame{});
    EXPECT_EQ(storage.Load<SaveTypePlayer>("Savegame_2/Player"), SaveTypePlayer{});
    // Vector3's == is approximate; the stored floats must come back exactly.
    auto p = storage.Load<SaveTypePlayer>("Savegame_1/Player");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->_PlayerPosition.z, 30.125f);
    EXPECT_EQ(p->_HeadRotation.x, 359.75f);
}

// The second half separates "never saved" from "damaged": an absent key gives no record and must
// leave the log empty, whereas an altered record is reported as an error.
TEST_F(SaveStorageTest, SaveReplacesAndAbsentKeysLoadNothingWithoutError) {
    ASSERT_TRUE(storage.Save("Savegame_1/Player", SomePlayer(10)));
    ASSERT_TRUE(storage.Save("Savegame_1/Player", SomePlayer(99)));
    EXPECT_EQ(storage.Load<SaveTypePlayer>("Savegame_1/Player"), SomePlayer(99));

    DiagCapture diag;
    EXPECT_FALSE(storage.Load<SaveTypeGame>("Savegame_3/SaveGame"));
    EXPECT_FALSE(storage.Exists("Savegame_3/SaveGame"));
    storage.Delete("Savegame_3/SaveGame");
    EXPECT_EQ(diag.Take(), "");
}

TEST_F(SaveStorageTest, ExistsAndDeleteFollowTheSlots) {
    for (int slot : {1, 2, 3}) {
        std::string n = std::to_string(slot);
        ASSERT_TRUE(storage.Save("Savegame_" + n + "/SaveGame", SomeHeader("Level_" + n)));
        // The slot number doubles as the player's HP, so a record that turned up under the wrong
        // slot would not compare equal.
        ASSERT_TRUE(storage.Save("Savegame_" + n + "/Player", SomePlayer(slot)));
    }
    EXPECT_FALSE(storage.Exists("Settings"));
    ASSERT_TRUE(storage.Save("Settings", SomeSettings()));
    EXPECT_TRUE(storage.Exists("Settings"));

    // The menus' delete of slot 2: seven keys, five of which were never written.
    for (const char* suffix :
         {"/Doors", "/Enables", "/Events", "/Movings", "/Enemies", "/Player", "/SaveGame"})
        storage.Delete(std::string("Savegame_2") + suffix);
    EXPECT_FALSE(storage.Exists("Savegame_2/SaveGame"));
    EXPECT_FALSE(storage.Load<SaveTypePlayer>("Savegame_2/Player"));
    for (int slot : {1, 3}) {
        std::string n = std::to_string(slot);
        EXPECT_TRUE(storage.Exists("Savegame_" + n + "/SaveGame"));
        EXPECT_EQ(storage.Load<SaveTypeGame>("Savegame_" + n + "/SaveGame"),
                  SomeHeader("Level_" + n));
        EXPECT_EQ(storage.Load<SaveTypePlayer>("Savegame_" + n + "/Player"), SomePlayer(slot));
    }
    // A never-used slot deletes without complaint.
    DiagCapture diag;
    storage.Delete("Savegame_2/SaveGame");
    EXPECT_EQ(diag.Take(), "");
}

// Only the password is set here, so the key derivation runs with the defaults of
// SaveStorageOptions instead of the values from FastOptions. The fixture's own storage then goes
// through the same reopening with FastOptions.
TEST_F(SaveStorageTest, RecordsSurviveReopeningWithTheDefaultKeyDerivation) {
    TempFolder other;
    SaveStorageOptions options;
    options.password = kDefaultSavePassword;
    {
        SaveStorage first;
        ASSERT_TRUE(first.Open(other.path(), options));
        ASSERT_TRUE(first.Save("Savegame_1/Player", SomePlayer()));
    }
    SaveStorage second;
    ASSERT_TRUE(second.Open(other.path(), options));
    EXPECT_EQ(second.Load<SaveTypePlayer>("Savegame_1/Player"), SomePlayer());

    SaveAll();
    Reopen(FastOptions());
    ExpectAllIntact();
}

// Any change to the stored bytes must make the record unreadable, wherever it falls. With n stored
// bytes there are n + 3 alterations, and the index in a failure message tells which one it was: 0
// to n - 1 flip the lowest bit of that byte, n is an empty record, n + 1 lacks the last byte and n
// + 2 has a zero appended. For 100 bytes, alteration 101 is the shortened one.
TEST_F(SaveStorageTest, AlteredRecordIsAbsentAndLoggedWhileOthersStayReadable) {
    SaveAll();
    const std::string key = "Savegame_1/Player";
    auto original = storage.ReadStoredBytes(key);
    ASSERT_TRUE(original);
    std::vector<std::vector<std::uint8_t>> alterations;
    for (std::size_t i = 0; i < original->size(); ++i) {
        auto bytes = *original;
        bytes[i] ^= 0x01;
        alterations.push_back(bytes);
    }
    alterations.push_back({});
    alterations.emplace_back(original->begin(), original->end() - 1);
    auto longer = *original;
    longer.push_back(0);
    alterations.push_back(longer);

    for (std::size_t i = 0; i < alterations.size(); ++i) {
        ASSERT_TRUE(storage.WriteStoredBytes(key, alterations[i]));
        // Made anew for each alteration, so the log checked below holds messages about this one
        // only.
        DiagCapture diag;
        bool loaded = storage.Load<SaveTypePlayer>(key).has_value();
        // Exists has to agree with Load: a row that is present but does not open counts as no
        // record.
        bool exists = storage.Exists(key);
        std::string log = diag.Take();
        EXPECT_FALSE(loaded) << "alteration " << i;
        EXPECT_FALSE(exists) << "alteration " << i;
        EXPECT_NE(log.find("error"), std::string::npos) << "alteration " << i;
        EXPECT_NE(log.find(key), std::string::npos) << "alteration " << i;
    }
    EXPECT_EQ(storage.Load<SaveTypeSettings>("Settings"), SomeSettings());
    EXPECT_EQ(storage.Load<SaveTypeGame>("Savegame_1/SaveGame"), SomeHeader());
    // Saving over a damaged record mends it.
    ASSERT_TRUE(storage.Save(key, SomePlayer()));
    ExpectAllIntact();
}

// The bytes are copied unchanged, so the key they are stored under is the only thing that differs.
// A record is thus bound to its key, and one slot's data cannot be passed off as another's.
TEST_F(SaveStorageTest, RecordMovedToAnotherKeyDoesNotOpen) {
    SaveAll();
    auto bytes = storage.ReadStoredBytes("Savegame_1/Player");
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(storage.WriteStoredBytes("Savegame_2/Player", *bytes));
    DiagCapture diag;
    EXPECT_FALSE(storage.Load<SaveTypePlayer>("Savegame_2/Player"));
    EXPECT_NE(diag.Take().find("Savegame_2/Player"), std::string::npos);
    EXPECT_EQ(storage.Load<SaveTypePlayer>("Savegame_1/Player"), SomePlayer());
}

// With the wrong password each load comes back empty and the log names the key concerned.
// Reopening with the right one afterwards shows that the failed reads left the records as they
// were.
TEST_F(SaveStorageTest, AnotherPasswordReadsNothingAndDestroysNothing) {
    SaveAll();
    Reopen(FastOptions("Wr0ngPassw0rd"));
    {
        DiagCapture diag;
        EXPECT_FALSE(storage.Load<SaveTypeSettings>("Settings"));
        EXPECT_FALSE(storage.Load<SaveTypePlayer>("Savegame_1/Player"));
        EXPECT_FALSE(storage.Exists("Savegame_1/SaveGame"));
        std::string log = diag.Take();
        EXPECT_NE(log.find("\"Settings\""), std::string::npos);
        EXPECT_NE(log.find("\"Savegame_1/Player\""), std::string::npos);
        EXPECT_EQ(log.find("Wr0ngPassw0rd"), std::string::npos) << "password in the log";
    }
    Reopen(FastOptions());
    ExpectAllIntact();
}

// Same type name as the settings record, but a version this build does not know.
struct FutureSettings {
    // The name has to equal that of SaveTypeSettings, so that the version is what tells the two
    // apart when the record is loaded as settings.
    static constexpr const char* TypeName = "SaveTypeSettings";
    static constexpr std::uint32_t Version = 2;
    void Encode(RecordWriter& w) const {
        w.WriteInt(1);
        w.WriteInt(1);
        w.WriteBool(true);
    }
    // Part of what a record type provides; no test here loads a record as FutureSettings.
    static std::optional<FutureSettings> Decode(RecordReader&) { return FutureSettings{}; }
};

TEST_F(SaveStorageTest, RecordOfAnotherTypeOrVersionIsAbsentAndLogged) {
    SaveAll();
    ASSERT_TRUE(storage.Save("Future", FutureSettings{}));
    struct Case {
        const char* key;
        bool loaded;
    };
    // Must exist before the table below, because the three loads run while its entries are being
    // built. One log therefore covers all of them.
    DiagCapture diag;
    const Case cases[] = {
        {"Savegame_1/SaveGame", storage.Load<SaveTypePlayer>("Savegame_1/SaveGame").has_value()},
        {"Settings", storage.Load<SaveTypeGame>("Settings").has_value()},
        {"Future", storage.Load<SaveTypeSettings>("Future").has_value()},
    };
    std::string log = diag.Take();
    for (const Case& c : cases) {
        EXPECT_FALSE(c.loaded) << c.key;
        // The quotes around the key tie each message to its own record, and the wording shows that
        // decoding was what failed.
        EXPECT_NE(log.find(std::string("\"") + c.key + "\" does not decode"), std::string::npos)
            << c.key;
    }
    ExpectAllIntact();
}

// Quotes, path parts, SQL fragments, a zero byte and a very long key must all act as plain names.
// Each key is also saved as the scene of its own header, so two keys that ran together would show
// as a wrong scene.
TEST_F(SaveStorageTest, KeysAreDataWhateverTheyContain) {
    const std::vector<std::string> keys = {
        "it's \"quoted\"",
        "a/b\\c//d",
        "../../../escape",
        "/etc/passwd",
        "'; DROP TABLE records; --",
        "Settings' OR '1'='1",
        "\"); DELETE FROM kdf; --",
        "",
        std::string("nul\0inside", 10),
        "Grüße/☠",
        std::string(2000, 'k'),
    };
    SaveAll();
    for (const auto& key : keys) ASSERT_TRUE(storage.Save(key, SomeHeader(key)));
    // Reopened so that the keys are matched against what reached the database, not against
    // anything held in memory.
    Reopen(FastOptions());
    for (const auto& key : keys) {
        EXPECT_TRUE(storage.Exists(key)) << key;
        EXPECT_EQ(storage.Load<SaveTypeGame>(key), SomeHeader(key)) << key;
    }
    ExpectAllIntact();
    // "nul" alone is another key than "nul\0inside".
    EXPECT_FALSE(storage.Exists("nul"));

    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        files.insert(entry.path().filename().string());
    // The database and the two companion files SQLite keeps in write-ahead mode while it is open;
    // no key may have become a file or folder of its own.
    EXPECT_EQ(files, (std::set<std::string>{"saves.db", "saves.db-wal", "saves.db-shm"}));
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escape"));

    // All keys are deleted before the final check of the three ordinary records, so a key read as
    // SQL that removed more rows than its own would be caught there.
    for (const auto& key : keys) storage.Delete(key);
    for (const auto& key : keys) EXPECT_FALSE(storage.Exists(key)) << key;
    ExpectAllIntact();
}

TEST(SaveStorageFiles, FolderAndFilesAreOwnerOnly) {
    TempFolder root;
    // With this mask new folders would normally get 0755 and files 0644, so the 0700 and 0600
    // expected below must come from the storage itself. The mask belongs to the whole process,
    // which is why it is put back at the end.
    mode_t old = ::umask(022);
    // Neither "data" nor the folder in it exists yet, so Open has to create both.
    std::filesystem::path dir = root.path() / "data" / "HollowWard";
    {
        SaveStorage storage;
        ASSERT_TRUE(storage.Open(dir, FastOptions()));
        ASSERT_TRUE(storage.Save("Settings", SomeSettings()));
        // Uses EXPECT because the ASSERT macros need a function that returns void.
        auto mode = [](const std::filesystem::path& p) {
            struct stat st {};
            EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
            return st.st_mode & 0777;
        };
        EXPECT_EQ(mode(dir), 0700u);
        // Checked while the storage is still open, since SQLite normally removes the -wal and -shm
        // files when the last connection closes.
        for (const char* name : {"saves.db", "saves.db-wal", "saves.db-shm"})
            EXPECT_EQ(mode(dir / name), 0600u) << name;
    }
    ::umask(old);
}

TEST(SaveStorageFiles, UnusableDatabaseFailsToOpenAndEveryCallFailsQuietly) {
    TempFolder root;
    {
        std::ofstream junk(root.path() / SaveStorage::FileName, std::ios::binary);
        // 4096 letters without the header SQLite looks for at the start, so the file exists but is
        // not a database.
        junk << std::string(4096, 'J');
    }
    SaveStorage storage;
    DiagCapture diag;
    bool opened = storage.Open(root.path(), FastOptions());
    // The calls go on after the failed Open on purpose: a storage that is not open must answer
    // false or nothing, without crashing, so the game can carry on without saves.
    bool saved = storage.Save("Settings", SomeSettings());
    bool loaded = storage.Load<SaveTypeSettings>("Settings").has_value();
    bool exists = storage.Exists("Settings");
    storage.Delete("Settings");
    std::string log = diag.Take();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(exists);
    EXPECT_NE(log.find("error"), std::string::npos);
}

}  // namespace
}  // namespace hw
