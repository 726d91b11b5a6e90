/*
 * Seals records with a key derived from the password and keeps them in a SaveDatabase, with the
 * public calls forwarding to Impl. BeginOpen opens the database and starts the derivation on a
 * thread; the first call that goes through IsOpen joins that thread and checks the key. After
 * that, loads need `ready`, while writes also need an empty `saveOff`.
 */
#include "platform/storage/SaveStorage.h"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/storage/RecordSeal.h"
#include "platform/storage/SaveDatabase.h"

namespace hw {

namespace {

void Report(std::string_view what) {
    Log::Diag(std::string("SaveStorage: error: ").append(what));
}

std::string Quoted(std::string_view key) {
    return std::string("\"").append(key).append("\"");
}

// Sealed under the right key, this tells at open whether a password is the database's own.
// The record key cannot clash with the game's: those are records, this lives apart.
constexpr std::string_view kKeyCheckKey = "key check";
constexpr std::string_view kKeyCheckText = "Hollow Ward save key";

// The zeroing must come before clear(), which sets the size to 0 and would leave nothing to
// overwrite. sodium_memzero is used because a compiler may drop a plain memset on memory that is
// not read again.
void Wipe(std::string& secret) {
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace

// Three states: closed (`ready` false, no joinable thread), pending (thread joinable) and open
// (`ready` true, thread joined).
struct SaveStorage::Impl {
    std::filesystem::path folder;
    SaveDatabase db;
    RecordSeal seal;
    // The key derivation runs here between BeginOpen and the first use of the key; `seal`
    // belongs to the worker until it is joined.
    std::thread derivation;
    // Written by the worker and read only after the join, which orders the two, so it need not be
    // atomic.
    bool derived = false;
    bool ready = false;  // open, and the key is known to be usable
    // Both the flag and its reason: empty means that writes are allowed once the storage is ready.
    std::string saveOff;
    std::string lastError;
    std::string openError;  // why the last open failed

    ~Impl() { Close(); }

    void Error(std::string_view what) {
        lastError = what;
        Report(what);
    }

    void Close() {
        // The join comes first because the worker still uses `seal` and `derived`, and destroying
        // a joinable std::thread would terminate the program.
        if (derivation.joinable()) derivation.join();
        db.Close();
        seal.Forget();
        ready = false;
        saveOff.clear();
    }

    // Takes the options by value so that the password can be moved into the worker. On false, the
    // caller closes whatever was opened halfway.
    bool BeginOpen(const std::filesystem::path& dir, SaveStorageOptions options) {
        if (sodium_init() < 0) {
            Error("the crypto library does not start");
            return false;
        }
        // Checked before anything is created on disk, so rejected options leave no new folder or
        // file behind.
        KeyDerivation fresh = RecordSeal::NewKeyDerivation(options.kdfOps, options.kdfMemoryBytes);
        if (auto reason = RecordSeal::Reject(fresh)) {
            Error(std::string("key derivation options rejected: ") + *reason);
            return false;
        }
        std::filesystem::path file = dir / FileName;
        std::string writeError;
        // The folder holds the player's saves: only the owner may look inside.
        if (!Application::CreateOwnerOnlyFolder(dir.string()))
            writeError =
                "cannot create the save folder " + dir.string() + ": " + std::strerror(errno);
        else
            db.OpenForWriting(file, writeError);
        std::optional<KeyDerivation> kdf;
        if (db.IsOpen()) kdf = db.KeyDerivationOrCreate(fresh, writeError);
        // Reached when the database did not open for writing, and also when it opened but its key
        // derivation could be neither read nor stored.
        if (!kdf) {
            // Saved games must stay loadable where nothing can be written (a full disk).
            std::string readError;
            if (!db.OpenForReading(file, readError) ||
                !(kdf = db.KeyDerivationOrCreate(fresh, readError))) {
                // The write error came first and is preferred; the read error is shown only when
                // the write attempt left no text.
                Error(writeError.empty() ? readError : writeError);
                return false;
            }
            saveOff = "the save database can only be read (" + writeError + ")";
            Error(saveOff + "; saving is off");
        }
        // These values come from the file, so they pass the same check as the options before the
        // derivation spends time and memory on them.
        if (auto reason = RecordSeal::Reject(*kdf)) {
            Error(std::string("stored key derivation rejected: ") + *reason);
            return false;
        }
        folder = dir;
        derived = false;
        // The lambda owns its password and cost, since BeginOpen returns while it runs; `mutable`
        // lets it wipe its own copy.
        derivation =
            std::thread([this, password = std::move(options.password), k = *kdf]() mutable {
                derived = seal.DeriveKey(password, k);
                Wipe(password);
            });
        return true;
    }

    // Waits for the key, then checks it against the database once.
    bool FinishOpen() {
        // Joining makes the thread unjoinable, so the key check below runs once per open and later
        // calls just return `ready`.
        if (!derivation.joinable()) return ready;
        derivation.join();
        if (!derived) {
            Error("key derivation failed (out of memory?)");
            db.Close();
            return false;
        }
        // Set whatever the check finds: a wrong password leaves the storage open, and `saveOff` is
        // what blocks the writes.
        ready = true;
        CheckKey();
        return true;
    }

    void CheckKey() {
        std::optional<std::vector<std::uint8_t>> check = db.ReadKeyCheck();
        bool matches;
        if (check) {
            matches = seal.Open(kKeyCheckKey, *check).has_value();
        } else {
            // A database from before key checks: its records tell, when it has any.
            std::optional<SaveDatabase::Entry> any = db.AnyRecord();
            // With no records, any password matches, and on a writable database the check is then
            // written under it, which binds later opens to that password. If a record exists and
            // does not open, no check is written, so the right password can still match in a later
            // run.
            matches = !any || seal.Open(any->first, any->second).has_value();
            if (matches && db.writable()) {
                auto text = std::span(reinterpret_cast<const std::uint8_t*>(kKeyCheckText.data()),
                                      kKeyCheckText.size());
                db.WriteKeyCheck(seal.Seal(kKeyCheckKey, text));
            }
        }
        // The first reason wins: one set by BeginOpen for a read-only database stays, as saving is
        // off either way.
        if (!matches && saveOff.empty()) {
            saveOff = "the save password does not match the save database";
            Error(saveOff + "; its records read as absent and nothing is saved in this run");
        }
    }

    std::optional<std::vector<std::uint8_t>> Unseal(std::string_view key) {
        std::optional<std::vector<std::uint8_t>> stored = db.Read(key);
        if (!stored) {
            // An absent key and a failed read both give nothing; the error text tells them apart,
            // so a missing record is not reported.
            if (!db.error().empty()) Error(db.error());
            return std::nullopt;
        }
        std::optional<std::vector<std::uint8_t>> plain = seal.Open(key, *stored);
        if (!plain)
            Error("record " + Quoted(key) +
                  " does not authenticate (altered, or sealed under another password); "
                  "treated as absent");
        return plain;
    }

    // Passes a write's result on, reporting what the database met when it failed.
    bool Stored(bool ok) {
        if (!ok) Error(db.error());
        return ok;
    }

    // True means refused, with the reason already reported. Callers go through IsOpen first; right
    // after BeginOpen `ready` is still false, and a save would be refused although the key is on
    // its way.
    bool RefuseSave(std::string_view what) {
        if (!ready) {
            // Name why it did not open, which is what the caller can act on.
            Error(std::string(what) + " while the storage is not open" +
                  (openError.empty() ? std::string() : " (" + openError + ")"));
            return true;
        }
        if (!saveOff.empty()) {
            Error(std::string(what) + " refused: " + saveOff);
            return true;
        }
        return false;
    }
};

SaveStorage::SaveStorage() : impl_(std::make_unique<Impl>()) {}
SaveStorage::~SaveStorage() = default;

bool SaveStorage::BeginOpen(const std::filesystem::path& folder,
                            const SaveStorageOptions& options) {
    // A pending open counts as open, so a second call for the same folder starts no second
    // derivation and its options are ignored.
    if (impl_->ready || impl_->derivation.joinable()) {
        if (impl_->folder == folder) return true;
        impl_->Error("already open on " + impl_->folder.string() + "; not reopened on " +
                     folder.string());
        return false;
    }
    if (impl_->BeginOpen(folder, options)) {
        impl_->openError.clear();
        return true;
    }
    // Kept apart from `lastError`, which later failures overwrite, so that a refused save can
    // still name the cause.
    impl_->openError = impl_->lastError;
    impl_->Close();
    return false;
}

bool SaveStorage::Open(const std::filesystem::path& folder, const SaveStorageOptions& options) {
    return BeginOpen(folder, options) && IsOpen();
}

void SaveStorage::Close() {
    impl_->Close();
}

bool SaveStorage::KeyPending() const {
    // Stays true after the worker has finished, until FinishOpen or Close joins it, so true does
    // not mean that a wait is still due.
    return impl_->derivation.joinable();
}

bool SaveStorage::IsOpen() {
    return impl_->FinishOpen();
}

const std::string& SaveStorage::lastError() const {
    return impl_->lastError;
}

bool SaveStorage::CanSave() {
    return IsOpen() && impl_->saveOff.empty();
}

const std::string& SaveStorage::saveOffReason() {
    // Called for its effect: the key check it completes may set the reason. The reason is also
    // empty on a closed storage, so only CanSave tells whether saves work.
    IsOpen();
    return impl_->saveOff;
}

bool SaveStorage::Save(const SaveBatch& batch) {
    IsOpen();
    if (impl_->RefuseSave("save")) return false;
    // Everything is sealed in memory first, so the database gets the whole batch in a single Store
    // call.
    std::vector<SaveDatabase::Entry> sealed;
    sealed.reserve(batch.entries().size());
    for (const auto& [key, plain] : batch.entries())
        sealed.emplace_back(key, impl_->seal.Seal(key, plain));
    return impl_->Stored(impl_->db.Store(sealed));
}

std::optional<std::vector<std::uint8_t>> SaveStorage::LoadEncoded(std::string_view key) {
    if (!IsOpen()) return std::nullopt;
    return impl_->Unseal(key);
}

bool SaveStorage::Exists(std::string_view key) {
    // Decrypts the record instead of just looking up the key, so one that does not authenticate is
    // reported and counts as missing.
    return IsOpen() && impl_->Unseal(key).has_value();
}

bool SaveStorage::Delete(std::string_view key) {
    IsOpen();
    if (impl_->RefuseSave("delete")) return false;
    return impl_->Stored(impl_->db.Remove(key));
}

std::optional<std::vector<std::uint8_t>> SaveStorage::ReadStoredBytes(std::string_view key) {
    if (!IsOpen()) return std::nullopt;
    return impl_->db.Read(key);
}

bool SaveStorage::WriteStoredBytes(std::string_view key, std::span<const std::uint8_t> bytes) {
    if (!IsOpen() || impl_->RefuseSave("write")) return false;
    // Stored as given, without sealing: bytes that were not sealed for this key and password read
    // as absent later.
    SaveDatabase::Entry entry{std::string(key), {bytes.begin(), bytes.end()}};
    return impl_->Stored(impl_->db.Store(std::span(&entry, 1)));
}

void SaveStorage::ReportUndecodable(std::string_view key, std::string_view typeName,
                                    const RecordReader& r) {
    // Also reached when the stored version is too new: with version 3 stored and T::Version 2,
    // Load skips Decode and ends here.
    Report("record " + Quoted(key) + " does not decode as " + std::string(typeName) +
           " (stored: " + Quoted(r.typeName()) + " version " + std::to_string(r.version()) +
           "); treated as absent");
}

}  // namespace hw
