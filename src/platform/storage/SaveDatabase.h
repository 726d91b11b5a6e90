#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/RecordSeal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hw {

// The save database file: records under blob keys, the key derivation's cost and salt, and
// a key check that tells whether a password is the one the records were sealed with.
// Plain SQL on one connection; it knows nothing of encryption. Main thread only.
class SaveDatabase {
public:
    using Entry = std::pair<std::string, std::vector<std::uint8_t>>;

    SaveDatabase() = default;
    ~SaveDatabase();
    SaveDatabase(const SaveDatabase&) = delete;
    SaveDatabase& operator=(const SaveDatabase&) = delete;

    // Creates the file (owner-only) when needed, switches to WAL with full sync and makes
    // the tables. False, with `error` set, when the file cannot be written.
    bool OpenForWriting(const std::filesystem::path& file, std::string& error);
    // Opens an existing file without writing to it (a full disk, a read-only folder).
    bool OpenForReading(const std::filesystem::path& file, std::string& error);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    bool writable() const { return writable_; }

    // The stored key derivation; a new one is written first when there is none and the
    // database is writable. Nothing when neither can be had.
    std::optional<KeyDerivation> KeyDerivationOrCreate(const KeyDerivation& fresh,
                                                       std::string& error);

    // The key check sealed under the right key; nothing when this database has none yet.
    std::optional<std::vector<std::uint8_t>> ReadKeyCheck();
    bool WriteKeyCheck(std::span<const std::uint8_t> sealed);
    // Whether any record is stored, and one of them (for databases made before key checks).
    std::optional<Entry> AnyRecord();

    // Nothing when the key is absent, or when the read failed: then error() says why.
    std::optional<std::vector<std::uint8_t>> Read(std::string_view key);
    // All entries in one transaction: all of them are stored or none.
    bool Store(std::span<const Entry> entries);
    bool Remove(std::string_view key);
    // What the last failed read or write met.
    const std::string& error() const { return error_; }

private:
    bool Prepare(const char* sql, sqlite3_stmt** out);
    bool PrepareStatements();
    bool Step(sqlite3_stmt* s);
    bool Fail(std::string_view what, std::string& error) const;
    void Diag(std::string_view what);
    template <class F>
    bool Write(const char* what, F&& body);

    sqlite3* db_ = nullptr;
    bool writable_ = false;
    std::string error_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
};

}  // namespace hw
