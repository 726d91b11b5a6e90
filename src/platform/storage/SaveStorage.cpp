#include "platform/storage/SaveStorage.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/storage/RecordSeal.h"

namespace hw {

namespace {

void Report(std::string_view what) {
    Log::Diag(std::string("SaveStorage: error: ").append(what));
}

std::string Quoted(std::string_view key) {
    return std::string("\"").append(key).append("\"");
}

// Binds a blob that SQLite must not mistake for NULL when it is empty.
int BindBlob(sqlite3_stmt* s, int index, const void* data, std::size_t size) {
    static const char kEmpty = 0;
    return sqlite3_bind_blob64(s, index, size ? data : &kEmpty, size, SQLITE_STATIC);
}

// Resets a statement (and drops its bound buffers) at the end of a use.
struct Use {
    sqlite3_stmt* s;
    ~Use() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS records(k BLOB PRIMARY KEY NOT NULL, v BLOB NOT NULL) "
    "WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS kdf(id INTEGER PRIMARY KEY CHECK (id = 1), "
    "alg INTEGER NOT NULL, ops INTEGER NOT NULL, mem INTEGER NOT NULL, salt BLOB NOT NULL);";

// SQLite would create the file by the umask; the -wal and -shm files copy its mode.
bool MakeDatabaseFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST;
    bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

struct SaveStorage::Impl {
    std::filesystem::path folder;
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* remove = nullptr;
    RecordSeal seal;
    std::string lastError;
    std::string openError;  // why the last open failed

    ~Impl() { Close(); }

    void Error(std::string_view what) {
        lastError = what;
        Report(what);
    }

    void Close() {
        for (sqlite3_stmt* s : {begin, commit, rollback, upsert, select, remove})
            sqlite3_finalize(s);
        begin = commit = rollback = upsert = select = remove = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        seal.Forget();
    }

    bool Fail(std::string_view what) {
        Error(std::string(what).append(": ").append(db ? sqlite3_errmsg(db) : "no database"));
        return false;
    }

    bool Prepare(const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) ==
               SQLITE_OK;
    }

    bool Step(sqlite3_stmt* s) {
        Use use{s};
        return sqlite3_step(s) == SQLITE_DONE;
    }

    // Runs `body` inside BEGIN IMMEDIATE ... COMMIT; rolls back when anything fails.
    template <class F>
    bool Write(const char* what, F&& body) {
        if (!Step(begin)) return Fail(what);
        if (!body() || !Step(commit)) {
            Fail(what);
            if (!sqlite3_get_autocommit(db)) Step(rollback);
            return false;
        }
        return true;
    }

    // The stored row, copied out; nothing when the key is absent or the read failed.
    std::optional<std::vector<std::uint8_t>> Read(std::string_view key) {
        Use use{select};
        if (BindBlob(select, 1, key.data(), key.size()) != SQLITE_OK) {
            Fail("read");
            return std::nullopt;
        }
        int rc = sqlite3_step(select);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) {
            Fail("read");
            return std::nullopt;
        }
        auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(select, 0));
        return std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(select, 0));
    }

    bool Store(std::string_view key, std::span<const std::uint8_t> value) {
        return Write("save", [&] {
            Use use{upsert};
            return BindBlob(upsert, 1, key.data(), key.size()) == SQLITE_OK &&
                   BindBlob(upsert, 2, value.data(), value.size()) == SQLITE_OK &&
                   sqlite3_step(upsert) == SQLITE_DONE;
        });
    }

    std::optional<std::vector<std::uint8_t>> Unseal(std::string_view key) {
        std::optional<std::vector<std::uint8_t>> stored = Read(key);
        if (!stored) return std::nullopt;
        std::optional<std::vector<std::uint8_t>> plain = seal.Open(key, *stored);
        if (!plain)
            Error("record " + Quoted(key) +
                  " does not authenticate (altered, or sealed under another password); "
                  "treated as absent");
        return plain;
    }

    // Reads the key derivation of this database, writing a new one into a new database.
    std::optional<KeyDerivation> LoadOrCreateKeyDerivation(const SaveStorageOptions& options) {
        sqlite3_stmt* query = nullptr;
        sqlite3_stmt* insert = nullptr;
        std::optional<KeyDerivation> kdf;
        bool ok = Write("set up", [&] {
            if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
            if (!Prepare("SELECT alg, ops, mem, salt FROM kdf WHERE id = 1", &query)) return false;
            int rc = sqlite3_step(query);
            if (rc == SQLITE_ROW) {
                KeyDerivation k;
                k.algorithm = sqlite3_column_int(query, 0);
                sqlite3_int64 ops = sqlite3_column_int64(query, 1);
                sqlite3_int64 mem = sqlite3_column_int64(query, 2);
                k.ops = ops > 0 ? static_cast<unsigned long long>(ops) : 0;
                k.memoryBytes = mem > 0 ? static_cast<std::size_t>(mem) : 0;
                auto* salt = static_cast<const std::uint8_t*>(sqlite3_column_blob(query, 3));
                k.salt.assign(salt, salt + sqlite3_column_bytes(query, 3));
                kdf = std::move(k);
                return true;
            }
            if (rc != SQLITE_DONE) return false;
            KeyDerivation k = RecordSeal::NewKeyDerivation(options.kdfOps, options.kdfMemoryBytes);
            if (!Prepare("INSERT INTO kdf(id, alg, ops, mem, salt) VALUES (1, ?1, ?2, ?3, ?4)",
                         &insert))
                return false;
            sqlite3_bind_int(insert, 1, k.algorithm);
            sqlite3_bind_int64(insert, 2, static_cast<sqlite3_int64>(k.ops));
            sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(k.memoryBytes));
            BindBlob(insert, 4, k.salt.data(), k.salt.size());
            if (sqlite3_step(insert) != SQLITE_DONE) return false;
            kdf = std::move(k);
            return true;
        });
        sqlite3_finalize(query);
        sqlite3_finalize(insert);
        if (!ok) return std::nullopt;
        return kdf;
    }

    bool Open(const std::filesystem::path& dir, const SaveStorageOptions& options) {
        if (sodium_init() < 0) {
            Error("the crypto library does not start");
            return false;
        }
        if (auto reason = RecordSeal::Reject(
                RecordSeal::NewKeyDerivation(options.kdfOps, options.kdfMemoryBytes))) {
            Error(std::string("key derivation options rejected: ") + *reason);
            return false;
        }
        // The folder holds the player's saves: only the owner may look inside.
        if (!Application::CreateOwnerOnlyFolder(dir.string())) {
            Error("cannot create the save folder " + dir.string() + ": " + std::strerror(errno));
            return false;
        }
        std::filesystem::path file = dir / FileName;
        if (!MakeDatabaseFile(file)) {
            Error("cannot create " + file.string() + ": " + std::strerror(errno));
            return false;
        }
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return Fail("open " + file.string());
        sqlite3_busy_timeout(db, 5000);
        // WAL with full sync: a save that returned has reached the disk, and a crash at any
        // moment leaves the previous record or the new one, never a mix.
        if (!Prepare("PRAGMA journal_mode=WAL", &begin) || sqlite3_step(begin) != SQLITE_ROW ||
            std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(begin, 0)), "wal") != 0)
            return Fail("switch to WAL");
        sqlite3_finalize(begin);
        begin = nullptr;
        if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
            return Fail("set synchronous");
        if (!Prepare("BEGIN IMMEDIATE", &begin) || !Prepare("COMMIT", &commit) ||
            !Prepare("ROLLBACK", &rollback))
            return Fail("prepare");
        std::optional<KeyDerivation> kdf = LoadOrCreateKeyDerivation(options);
        if (!kdf) return false;
        // IsOpen() is the select statement being ready, so it is prepared last.
        if (!Prepare("INSERT INTO records(k, v) VALUES (?1, ?2) "
                     "ON CONFLICT(k) DO UPDATE SET v = excluded.v",
                     &upsert) ||
            !Prepare("DELETE FROM records WHERE k = ?1", &remove))
            return Fail("prepare");
        if (auto reason = RecordSeal::Reject(*kdf)) {
            Error(std::string("stored key derivation rejected: ") + *reason);
            return false;
        }
        if (!seal.DeriveKey(options.password, *kdf)) {
            Error("key derivation failed (out of memory?)");
            return false;
        }
        if (!Prepare("SELECT v FROM records WHERE k = ?1", &select)) return Fail("prepare");
        folder = dir;
        return true;
    }
};

SaveStorage::SaveStorage() : impl_(std::make_unique<Impl>()) {}
SaveStorage::~SaveStorage() = default;

bool SaveStorage::Open(const std::filesystem::path& folder, const SaveStorageOptions& options) {
    if (IsOpen()) {
        if (impl_->folder == folder) return true;
        impl_->Error("already open on " + impl_->folder.string() + "; not reopened on " +
                     folder.string());
        return false;
    }
    if (impl_->Open(folder, options)) {
        impl_->openError.clear();
        return true;
    }
    impl_->openError = impl_->lastError;
    impl_->Close();
    return false;
}

void SaveStorage::Close() {
    impl_->Close();
}

bool SaveStorage::IsOpen() const {
    return impl_->select != nullptr;
}

const std::string& SaveStorage::lastError() const {
    return impl_->lastError;
}

bool SaveStorage::SaveEncoded(std::string_view key, std::span<const std::uint8_t> plain) {
    if (!IsOpen()) {
        // Name why it did not open, which is what the caller can act on.
        const std::string& why = impl_->openError;
        impl_->Error("save of " + Quoted(key) + " while the storage is not open" +
                     (why.empty() ? std::string() : " (" + why + ")"));
        return false;
    }
    return impl_->Store(key, impl_->seal.Seal(key, plain));
}

std::optional<std::vector<std::uint8_t>> SaveStorage::LoadEncoded(std::string_view key) {
    if (!IsOpen()) return std::nullopt;
    return impl_->Unseal(key);
}

bool SaveStorage::Exists(std::string_view key) {
    return IsOpen() && impl_->Unseal(key).has_value();
}

void SaveStorage::Delete(std::string_view key) {
    if (!IsOpen()) return;
    impl_->Write("delete", [&] {
        Use use{impl_->remove};
        return BindBlob(impl_->remove, 1, key.data(), key.size()) == SQLITE_OK &&
               sqlite3_step(impl_->remove) == SQLITE_DONE;
    });
}

std::optional<std::vector<std::uint8_t>> SaveStorage::ReadStoredBytes(std::string_view key) {
    if (!IsOpen()) return std::nullopt;
    return impl_->Read(key);
}

bool SaveStorage::WriteStoredBytes(std::string_view key, std::span<const std::uint8_t> bytes) {
    return IsOpen() && impl_->Store(key, bytes);
}

void SaveStorage::ReportUndecodable(std::string_view key, std::string_view typeName,
                                    const RecordReader& r) {
    Report("record " + Quoted(key) + " does not decode as " + std::string(typeName) +
           " (stored: " + Quoted(r.typeName()) + " version " + std::to_string(r.version()) +
           "); treated as absent");
}

}  // namespace hw
