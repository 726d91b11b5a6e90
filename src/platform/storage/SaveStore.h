#pragma once
#include <cstddef>
#include <string>

#include "platform/core/WorldModule.h"
#include "platform/storage/SaveStorage.h"

namespace hw {

// The save storage of one World: one database in the app data folder, encrypted with the
// save password setting, shared by the game's records and the ads SDK's consent. The
// game's settings hand over the password at creation; a reader that comes first opens it
// with the same setting.
class SaveStore final : public WorldModule {
public:
    explicit SaveStore(World& world);

    // The storage of the current World.
    static SaveStorage& Current();

    // The defaults the storage opens with (encryption is always on). The first open keeps
    // them for the rest of the run.
    void SetPassword(std::string password);
    // Key derivation cost of a database made from now on.
    void SetKeyDerivationCost(unsigned long long ops, std::size_t memoryBytes);

    SaveStorage& storage();

private:
    SaveStorageOptions options_;
    bool passwordSet_ = false;
    bool openTried_ = false;
    SaveStorage storage_;
};

}  // namespace hw
