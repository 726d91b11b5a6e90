#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/RecordReader.h"
#include "platform/storage/SaveBatch.h"
#include "platform/storage/SaveRecord.h"

namespace hw {

struct SaveStorageOptions {
    // The encryption password; it is used to derive the key and then forgotten.
    std::string password;
    // Argon2id cost written into a new database; an existing one keeps the cost it was made
    // with, so that its key can be derived again.
    unsigned long long kdfOps = 3;
    std::size_t kdfMemoryBytes = std::size_t{32} << 20;
};

// The game's save storage: whole records under string keys in one database in the app data
// folder, each record encrypted and authenticated. Keys are plain data of any content.
// A record that does not authenticate (altered, or sealed under another password) or does not
// decode counts as absent and is reported as an error on the diagnostic channel.
// Saving is off for the whole run, with one diagnostic, when the password does not match the
// database (so the real records are never overwritten) or when the database can only be read
// (a full disk): saves then return false and saved games still load.
// Every call is synchronous; a save is durable once it returns. Main thread only.
class SaveStorage {
public:
    SaveStorage();
    ~SaveStorage();
    SaveStorage(const SaveStorage&) = delete;
    SaveStorage& operator=(const SaveStorage&) = delete;

    // Creates the folder (owner-only) and the database if needed and derives the record key.
    // The settings are set once: opening again while open keeps the first ones (and returns
    // true for the same folder). False, with a diagnostic, when the database cannot be used.
    bool Open(const std::filesystem::path& folder, const SaveStorageOptions& options);
    // Open, with the key derived on a worker thread: the first call that needs the key waits
    // for it only if it is not ready yet.
    bool BeginOpen(const std::filesystem::path& folder, const SaveStorageOptions& options);
    void Close();
    bool IsOpen();
    // The key is being derived in the background and no call has waited for it yet.
    bool KeyPending() const;
    // Whether saves reach the database in this run; why not, when they don't.
    bool CanSave();
    const std::string& saveOffReason();
    // The database file inside the folder.
    static constexpr const char* FileName = "saves.db";

    template <SaveRecord T>
    bool Save(std::string_view key, const T& record) {
        return Save(SaveBatch().Add(key, record));
    }
    // Every record of the batch or none of them.
    bool Save(const SaveBatch& batch);

    template <SaveRecord T>
    std::optional<T> Load(std::string_view key) {
        std::optional<std::vector<std::uint8_t>> plain = LoadEncoded(key);
        if (!plain) return std::nullopt;
        RecordReader r(*plain);
        std::optional<T> record;
        if (r.ok() && r.typeName() == std::string_view(T::TypeName) && r.version() >= 1 &&
            r.version() <= T::Version)
            record = T::Decode(r);
        if (!record || !r.AtEnd()) {
            ReportUndecodable(key, T::TypeName, r);
            return std::nullopt;
        }
        return record;
    }

    // What the last failed call reported (on the diagnostic channel too); empty before any.
    const std::string& lastError() const;

    // True when a record that authenticates is stored under the key.
    bool Exists(std::string_view key);
    // Removes the record; nothing happens when there is none. False when it could not.
    bool Delete(std::string_view key);

    // The sealed bytes as stored, for tools and tests that need to look at or alter them.
    std::optional<std::vector<std::uint8_t>> ReadStoredBytes(std::string_view key);
    bool WriteStoredBytes(std::string_view key, std::span<const std::uint8_t> bytes);

private:
    std::optional<std::vector<std::uint8_t>> LoadEncoded(std::string_view key);
    static void ReportUndecodable(std::string_view key, std::string_view typeName,
                                  const RecordReader& r);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hw
