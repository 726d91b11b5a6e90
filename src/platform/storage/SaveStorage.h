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
#include "platform/storage/RecordWriter.h"

namespace hw {

// A save record: plain data with a stable type name, a version and its own encoding.
// Decode is handed a reader whose type name already matched and whose version is between
// 1 and T::Version; it returns nothing when the fields do not read.
template <class T>
concept SaveRecord = requires(const T& record, RecordWriter& w, RecordReader& r) {
    { T::TypeName } -> std::convertible_to<std::string_view>;
    { T::Version } -> std::convertible_to<std::uint32_t>;
    record.Encode(w);
    { T::Decode(r) } -> std::same_as<std::optional<T>>;
};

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
    void Close();
    bool IsOpen() const;
    // The database file inside the folder.
    static constexpr const char* FileName = "saves.db";

    template <SaveRecord T>
    bool Save(std::string_view key, const T& record) {
        RecordWriter w(T::TypeName, T::Version);
        record.Encode(w);
        return SaveEncoded(key, w.bytes());
    }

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
    // Removes the record; nothing happens when there is none.
    void Delete(std::string_view key);

    // The sealed bytes as stored, for tools and tests that need to look at or alter them.
    std::optional<std::vector<std::uint8_t>> ReadStoredBytes(std::string_view key);
    bool WriteStoredBytes(std::string_view key, std::span<const std::uint8_t> bytes);

private:
    bool SaveEncoded(std::string_view key, std::span<const std::uint8_t> plain);
    std::optional<std::vector<std::uint8_t>> LoadEncoded(std::string_view key);
    static void ReportUndecodable(std::string_view key, std::string_view typeName,
                                  const RecordReader& r);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hw
