#pragma once
#include <cstddef>
#include <string>

#include "platform/core/WorldModule.h"
#include "platform/storage/SaveStorage.h"

namespace hw {
class World;
}

namespace ward {

// The game's save storage for one World: one database in the app data folder, encrypted
// with the save password setting. `Settings` hands over the password at creation; a
// reader that comes first opens it with the same setting.
class SaveStore final : public hw::WorldModule {
public:
    explicit SaveStore(hw::World& world);

    // The storage of the current World.
    static hw::SaveStorage& Current();

    // The defaults the storage opens with (encryption is always on). The first open keeps
    // them for the rest of the run.
    void SetPassword(std::string password);
    // Key derivation cost of a database made from now on.
    void SetKeyDerivationCost(unsigned long long ops, std::size_t memoryBytes);

    hw::SaveStorage& storage();

private:
    hw::SaveStorageOptions options_;
    bool passwordSet_ = false;
    bool openTried_ = false;
    hw::SaveStorage storage_;
};

}  // namespace ward
