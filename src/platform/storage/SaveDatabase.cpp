/*
 * Keeps records, the key derivation's settings and a key check in one SQLite file, treating the
 * values as plain bytes. One of the two open calls comes first; each closes what was open and
 * prepares the statements that Read, Store and Remove reuse, with the writing ones prepared only
 * on a writable connection. Changes after opening go through Write, which wraps them in a
 * transaction. Opening and key setup report through the caller's `error`, while Read and Write
 * leave their messages in error_.
 */
#include "platform/storage/SaveDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace hw {

namespace {

// Binds a blob that SQLite must not mistake for NULL when it is empty.
int BindBlob(sqlite3_stmt* s, int index, const void* data, std::size_t size) {
    // A null pointer would bind NULL, which the NOT NULL columns refuse and `k = ?1` never
    // matches. SQLITE_STATIC means no copy is made, so the caller's data must live until the
    // statement has run.
    static const char kEmpty = 0;
    return sqlite3_bind_blob64(s, index, size ? data : &kEmpty, size, SQLITE_STATIC);
}

std::vector<std::uint8_t> ColumnBlob(sqlite3_stmt* s, int column) {
    // Copied at once, because SQLite's pointer dies with the next step, reset or finalize of the
    // statement.
    auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, column));
    return std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(s, column));
}

// Resets a statement (and drops its bound buffers) at the end of a use.
struct Use {
    sqlite3_stmt* s;
    // Without the reset a prepared statement could not be bound again, and a SELECT would keep its
    // read transaction open.
    ~Use() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// A statement used once.
struct OneShot {
    sqlite3_stmt* s = nullptr;
    // Finalizing null does nothing, so a failed prepare needs no special case.
    ~OneShot() { sqlite3_finalize(s); }
};

// IF NOT EXISTS lets this run at every open for writing. The checks on id hold kdf and keycheck to
// one row each.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS records(k BLOB PRIMARY KEY NOT NULL, v BLOB NOT NULL) "
    "WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS kdf(id INTEGER PRIMARY KEY CHECK (id = 1), "
    "alg INTEGER NOT NULL, ops INTEGER NOT NULL, mem INTEGER NOT NULL, salt BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS keycheck(id INTEGER PRIMARY KEY CHECK (id = 1), "
    "v BLOB NOT NULL);";

// SQLite would create the file by the umask; the -wal and -shm files copy its mode.
bool MakeDatabaseFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // A file that already exists counts as success and keeps its mode.
    if (fd < 0) return errno == EEXIST;
    // The umask can take bits away from the mode given to open; this sets it exactly.
    bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

// A path as an SQLite URI: everything but unreserved characters and '/' percent-encoded.
std::string FileUri(const std::filesystem::path& file) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // Unsigned, so that isalnum gets a valid argument and c >> 4 stays within kHex. "/a b?.db"
    // becomes "file:/a%20b%3F.db"; a bare '?' would start the parameters.
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

}  // namespace

SaveDatabase::~SaveDatabase() {
    Close();
}

void SaveDatabase::Close() {
    // Statements go before the connection, which could not fully close while any remained. Null
    // ones are accepted, so Close can be called in any state and more than once.
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, select_, remove_})
        sqlite3_finalize(s);
    begin_ = commit_ = rollback_ = upsert_ = select_ = remove_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    writable_ = false;
}

void SaveDatabase::Diag(std::string_view what) {
    error_ = what;
}

bool SaveDatabase::Fail(std::string_view what, std::string& error) const {
    // db_ is kept after a failed open because the message is read from it; the next Close releases
    // it.
    error = std::string(what).append(": ").append(db_ ? sqlite3_errmsg(db_) : "no database");
    return false;
}

bool SaveDatabase::Prepare(const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
}

bool SaveDatabase::Step(sqlite3_stmt* s) {
    Use use{s};
    // For statements that return no rows; a row counts as failure.
    return sqlite3_step(s) == SQLITE_DONE;
}

// Runs `body` inside BEGIN IMMEDIATE ... COMMIT; rolls back when anything fails.
template <class F>
bool SaveDatabase::Write(const char* what, F&& body) {
    if (!writable_) return false;
    // IMMEDIATE takes the write lock here, so what the body reads cannot be changed by another
    // connection before the commit.
    if (!Step(begin_)) {
        Diag(std::string(what) + ": " + sqlite3_errmsg(db_));
        return false;
    }
    if (!body() || !Step(commit_)) {
        // The message is taken before the rollback, which would replace it. Some errors make
        // SQLite roll back by itself; autocommit is then on again and a ROLLBACK would only fail.
        Diag(std::string(what) + ": " + sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) Step(rollback_);
        return false;
    }
    return true;
}

bool SaveDatabase::PrepareStatements() {
    return Prepare("SELECT v FROM records WHERE k = ?1", &select_) &&
           (!writable_ || (Prepare("BEGIN IMMEDIATE", &begin_) && Prepare("COMMIT", &commit_) &&
                           Prepare("ROLLBACK", &rollback_) &&
                           Prepare("INSERT INTO records(k, v) VALUES (?1, ?2) "
                                   "ON CONFLICT(k) DO UPDATE SET v = excluded.v",
                                   &upsert_) &&
                           Prepare("DELETE FROM records WHERE k = ?1", &remove_)));
}

bool SaveDatabase::OpenForWriting(const std::filesystem::path& file, std::string& error) {
    Close();
    if (!MakeDatabaseFile(file)) {
        error = "cannot create " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // No create flag: the file was made above with the mode it needs.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return Fail("open " + file.string(), error);
    sqlite3_busy_timeout(db_, 5000);
    // WAL with full sync: a save that returned has reached the disk, and a crash at any
    // moment leaves the previous record or the new one, never a mix.
    {
        OneShot wal;
        if (!Prepare("PRAGMA journal_mode=WAL", &wal.s) || sqlite3_step(wal.s) != SQLITE_ROW ||
            std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(wal.s, 0)), "wal") != 0)
            return Fail("switch to WAL", error);
    }
    // Unlike WAL mode, this setting is not stored in the file and must be made on each connection.
    if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail("set synchronous", error);
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail("set up", error);
    // Set before PrepareStatements, which skips the writing statements otherwise. The tables must
    // exist by then too, or preparing fails.
    writable_ = true;
    if (!PrepareStatements()) return Fail("prepare", error);
    return true;
}

bool SaveDatabase::OpenForReading(const std::filesystem::path& file, std::string& error) {
    Close();
    if (::access(file.c_str(), F_OK) != 0) {
        error = "no database at " + file.string();
        return false;
    }
    // Read-only WAL needs an intact shared-memory file; a full disk leaves a stub of one.
    // Then the main file alone is read as it stands: complete after a clean close, and the
    // last checkpoint otherwise.
    for (const char* parameters : {"?mode=ro", "?immutable=1"}) {
        // Drops the connection left by the previous attempt.
        Close();
        std::string uri = FileUri(file) + parameters;
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK)
            continue;
        sqlite3_busy_timeout(db_, 5000);
        // Opening alone hardly touches the file; preparing the SELECT reads the schema and so
        // shows whether this way of reading works.
        if (PrepareStatements()) return true;
    }
    return Fail("read " + file.string(), error);
}

std::optional<KeyDerivation> SaveDatabase::KeyDerivationOrCreate(const KeyDerivation& fresh,
                                                                 std::string& error) {
    std::optional<KeyDerivation> kdf;
    // Returns false only for an SQL error. With no row stored it returns true and leaves kdf
    // empty.
    auto readStored = [&] {
        OneShot query;
        if (!Prepare("SELECT alg, ops, mem, salt FROM kdf WHERE id = 1", &query.s)) return false;
        int rc = sqlite3_step(query.s);
        if (rc == SQLITE_ROW) {
            KeyDerivation k;
            k.algorithm = sqlite3_column_int(query.s, 0);
            sqlite3_int64 ops = sqlite3_column_int64(query.s, 1);
            sqlite3_int64 mem = sqlite3_column_int64(query.s, 2);
            // A negative number would turn into a huge unsigned one; as 0 it falls below the
            // minimum that RecordSeal::Reject accepts.
            k.ops = ops > 0 ? static_cast<unsigned long long>(ops) : 0;
            k.memoryBytes = mem > 0 ? static_cast<std::size_t>(mem) : 0;
            k.salt = ColumnBlob(query.s, 3);
            kdf = std::move(k);
        }
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    };
    if (!writable_) {
        if (!readStored()) Fail("read the key derivation", error);
        // Used only when no message is set yet, so an SQL error is not overwritten.
        if (!kdf && error.empty()) error = "the database has no key derivation";
        return kdf;
    }
    // Reading and inserting share one transaction, so of two processes starting together the
    // second finds the first one's row. A stored derivation wins over `fresh`, since a new salt
    // would give a different key.
    bool ok = Write("set up", [&] {
        if (!readStored()) return false;
        if (kdf) return true;
        OneShot insert;
        if (!Prepare("INSERT INTO kdf(id, alg, ops, mem, salt) VALUES (1, ?1, ?2, ?3, ?4)",
                     &insert.s))
            return false;
        sqlite3_bind_int(insert.s, 1, fresh.algorithm);
        sqlite3_bind_int64(insert.s, 2, static_cast<sqlite3_int64>(fresh.ops));
        sqlite3_bind_int64(insert.s, 3, static_cast<sqlite3_int64>(fresh.memoryBytes));
        BindBlob(insert.s, 4, fresh.salt.data(), fresh.salt.size());
        if (sqlite3_step(insert.s) != SQLITE_DONE) return false;
        kdf = fresh;
        return true;
    });
    // kdf may already be set when the commit fails, so it is not returned.
    if (!ok) {
        Fail("set up the key derivation", error);
        return std::nullopt;
    }
    return kdf;
}

std::optional<std::vector<std::uint8_t>> SaveDatabase::ReadKeyCheck() {
    OneShot query;
    // A database opened for reading may predate the table: then it has no check.
    if (!Prepare("SELECT v FROM keycheck WHERE id = 1", &query.s)) return std::nullopt;
    if (sqlite3_step(query.s) != SQLITE_ROW) return std::nullopt;
    return ColumnBlob(query.s, 0);
}

bool SaveDatabase::WriteKeyCheck(std::span<const std::uint8_t> sealed) {
    return Write("write the key check", [&] {
        OneShot insert;
        // The fixed id makes a second write replace the first.
        return Prepare("INSERT OR REPLACE INTO keycheck(id, v) VALUES (1, ?1)", &insert.s) &&
               BindBlob(insert.s, 1, sealed.data(), sealed.size()) == SQLITE_OK &&
               sqlite3_step(insert.s) == SQLITE_DONE;
    });
}

// Which record comes back is unspecified. Its key comes along because a value sealed by RecordSeal
// opens only under that key.
std::optional<SaveDatabase::Entry> SaveDatabase::AnyRecord() {
    OneShot query;
    if (!Prepare("SELECT k, v FROM records LIMIT 1", &query.s)) return std::nullopt;
    if (sqlite3_step(query.s) != SQLITE_ROW) return std::nullopt;
    std::vector<std::uint8_t> key = ColumnBlob(query.s, 0);
    return Entry{std::string(key.begin(), key.end()), ColumnBlob(query.s, 1)};
}

std::optional<std::vector<std::uint8_t>> SaveDatabase::Read(std::string_view key) {
    // Cleared so that a missing key, which also returns nothing, differs from a failure by its
    // empty message.
    error_.clear();
    if (!select_) return std::nullopt;
    Use use{select_};
    if (BindBlob(select_, 1, key.data(), key.size()) != SQLITE_OK) {
        Diag(std::string("read: ") + sqlite3_errmsg(db_));
        return std::nullopt;
    }
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        Diag(std::string("read: ") + sqlite3_errmsg(db_));
        return std::nullopt;
    }
    return ColumnBlob(select_, 0);
}

bool SaveDatabase::Store(std::span<const Entry> entries) {
    return Write("save", [&] {
        for (const Entry& e : entries) {
            // Scoped to one entry, so the statement is reset before the next bind and before the
            // commit. A key given twice keeps its later value.
            Use use{upsert_};
            if (BindBlob(upsert_, 1, e.first.data(), e.first.size()) != SQLITE_OK ||
                BindBlob(upsert_, 2, e.second.data(), e.second.size()) != SQLITE_OK ||
                sqlite3_step(upsert_) != SQLITE_DONE)
                return false;
        }
        return true;
    });
}

bool SaveDatabase::Remove(std::string_view key) {
    return Write("delete", [&] {
        Use use{remove_};
        // Deleting a key that is not there also succeeds.
        return BindBlob(remove_, 1, key.data(), key.size()) == SQLITE_OK &&
               sqlite3_step(remove_) == SQLITE_DONE;
    });
}

}  // namespace hw
