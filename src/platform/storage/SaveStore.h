#pragma once
#include <array>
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

    // Opens the storage now and derives its key on a worker thread, so that the first save
    // or load of the run does not wait for it (the launch calls this before the first scene).
    void Prepare();
    // Prepare has started the key and nothing has waited for it yet: a reader that can do
    // without its records for a while need not wait at the start.
    bool KeyPending() const;

    // The defaults the storage opens with (encryption is always on). The first open keeps
    // them for the rest of the run; a different password after that is reported and ignored.
    void SetPassword(std::string password);
    // Key derivation cost of a database made from now on.
    void SetKeyDerivationCost(unsigned long long ops, std::size_t memoryBytes);

    SaveStorage& storage();

private:
    SaveStorageOptions options_;
    bool passwordSet_ = false;
    bool openTried_ = false;
    std::array<unsigned char, 32> openedWith_{};  // hash of the password of the open
    SaveStorage storage_;
};

}  // namespace hw
