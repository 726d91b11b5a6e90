/*
 * Loads and saves the consent answer as one small record under a fixed key. Both operations go
 * through Storage, which yields either the storage handed in or one opened on first need. When
 * there is no storage, loading gives no answer and saving reports failure.
 */
#include "platform/ads/StorageConsentStore.h"

#include "platform/core/Log.h"

namespace hw {

namespace {
struct AdsConsentRecord {
    static constexpr const char* TypeName = "AdsConsent";
    static constexpr std::uint32_t Version = 1;

    bool consent = false;

    void Encode(RecordWriter& w) const { w.WriteBool(consent); }
    // A failed read gives no record at all, so the default false is not mistaken for a stored
    // refusal.
    static std::optional<AdsConsentRecord> Decode(RecordReader& r) {
        AdsConsentRecord record;
        if (!r.ReadBool(record.consent)) return std::nullopt;
        return record;
    }
};
}  // namespace

// The storage is borrowed and must outlive this store.
StorageConsentStore::StorageConsentStore(SaveStorage& storage) : storage_(&storage) {}

StorageConsentStore::StorageConsentStore(std::filesystem::path folder, SaveStorageOptions options)
    : folder_(std::move(folder)), options_(std::move(options)) {}

StorageConsentStore::~StorageConsentStore() = default;

SaveStorage* StorageConsentStore::Storage() {
    if (storage_) return storage_;
    // One attempt only: the password is wiped after it, so a second try would have nothing to open
    // with.
    if (openTried_) return nullptr;
    openTried_ = true;
    auto own = std::make_unique<SaveStorage>();
    const bool opened = own->Open(folder_, options_);
    // The password has done its work; do not keep it around.
    options_.password.assign(options_.password.size(), '\0');
    options_.password.clear();
    if (!opened) {
        Log::Diag("ads: the save storage cannot be opened; consent is kept for this run only");
        return nullptr;
    }
    // own_ holds the ownership and storage_ merely points to it, so later calls take the first
    // return whichever constructor was used.
    own_ = std::move(own);
    storage_ = own_.get();
    return storage_;
}

std::optional<bool> StorageConsentStore::Load() {
    SaveStorage* s = Storage();
    if (!s) return std::nullopt;
    auto record = s->Load<AdsConsentRecord>(Key);
    if (!record) return std::nullopt;
    return record->consent;
}

bool StorageConsentStore::Save(bool consent) {
    SaveStorage* s = Storage();
    return s && s->Save(Key, AdsConsentRecord{consent});
}

}  // namespace hw
