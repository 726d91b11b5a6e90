#include "platform/storage/SaveStore.h"

#include <sodium.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/SavePassword.h"

namespace hw {

namespace {

std::array<unsigned char, 32> Fingerprint(const std::string& password) {
    std::array<unsigned char, 32> out{};
    if (sodium_init() >= 0)
        crypto_generichash(out.data(), out.size(),
                           reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                           nullptr, 0);
    return out;
}

}  // namespace

SaveStore::SaveStore(World& world) : WorldModule(world) {}

SaveStorage& SaveStore::Current() {
    return World::Current()->Module<SaveStore>().storage();
}

void SaveStore::SetPassword(std::string password) {
    if (openTried_) {
        if (Fingerprint(password) != openedWith_)
            Log::Diag(
                "SaveStorage: the save password changed after the storage opened; "
                "the first one stays for this run");
        sodium_memzero(password.data(), password.size());
        return;
    }
    options_.password = std::move(password);
    passwordSet_ = true;
}

void SaveStore::SetKeyDerivationCost(unsigned long long ops, std::size_t memoryBytes) {
    options_.kdfOps = ops;
    options_.kdfMemoryBytes = memoryBytes;
}

void SaveStore::Prepare() {
    // One attempt per run: a folder that cannot be used stays unusable, and every call on a
    // closed storage is a harmless no-op with its own diagnostic.
    if (openTried_) return;
    // Before the open is marked as tried: a password given after that is refused.
    if (!passwordSet_) SetPassword(ResolveSavePassword(world().project().raw()));
    openTried_ = true;
    openedWith_ = Fingerprint(options_.password);
    storage_.BeginOpen(world().app().dataDir, options_);
    // The password is only needed to derive the key; do not keep it around.
    sodium_memzero(options_.password.data(), options_.password.size());
    options_.password.clear();
}

bool SaveStore::KeyPending() const {
    return openTried_ && storage_.KeyPending();
}

SaveStorage& SaveStore::storage() {
    Prepare();
    return storage_;
}

}  // namespace hw
