#include "platform/storage/SaveStore.h"

#include "platform/core/World.h"
#include "platform/storage/SavePassword.h"

namespace hw {

SaveStore::SaveStore(World& world) : WorldModule(world) {}

SaveStorage& SaveStore::Current() {
    return World::Current()->Module<SaveStore>().storage();
}

void SaveStore::SetPassword(std::string password) {
    options_.password = std::move(password);
    passwordSet_ = true;
}

void SaveStore::SetKeyDerivationCost(unsigned long long ops, std::size_t memoryBytes) {
    options_.kdfOps = ops;
    options_.kdfMemoryBytes = memoryBytes;
}

SaveStorage& SaveStore::storage() {
    // One attempt per run: a folder that cannot be used stays unusable, and every call on a
    // closed storage is a harmless no-op with its own diagnostic.
    if (!openTried_) {
        openTried_ = true;
        if (!passwordSet_) SetPassword(ResolveSavePassword(world().project().raw()));
        storage_.Open(world().app().dataDir, options_);
        // The password is only needed to derive the key; do not keep it around.
        options_.password.assign(options_.password.size(), '\0');
        options_.password.clear();
    }
    return storage_;
}

}  // namespace hw
