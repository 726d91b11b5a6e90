#pragma once
#include <filesystem>
#include <memory>

#include "platform/ads/ConsentStore.h"
#include "platform/storage/SaveStorage.h"

namespace hw {

// The consent as a record of its own in the save storage: either in a storage the game
// already has open, or in one this store opens itself (on first use) in `folder`.
class StorageConsentStore : public ConsentStore {
public:
    static constexpr const char* Key = "AdsSdk/Consent";

    explicit StorageConsentStore(SaveStorage& storage);
    StorageConsentStore(std::filesystem::path folder, SaveStorageOptions options);
    ~StorageConsentStore() override;

    std::optional<bool> Load() override;
    bool Save(bool consent) override;

private:
    SaveStorage* Storage();

    SaveStorage* storage_ = nullptr;
    std::unique_ptr<SaveStorage> own_;
    std::filesystem::path folder_;
    SaveStorageOptions options_;
    bool openTried_ = false;
};

}  // namespace hw
