// Stored save bytes: the sealed-record opener, then the record decoder of each record type.
#include <cstdint>
#include <span>

#include "platform/storage/RecordReader.h"
#include "platform/storage/RecordSeal.h"
#include "progression/SaveTypeGame.h"
#include "progression/SaveTypePlayer.h"
#include "progression/SaveTypeSettings.h"

namespace {

const hw::RecordSeal& Seal() {
    static hw::RecordSeal seal;
    static bool ready = [] {
        hw::KeyDerivation kdf = hw::RecordSeal::NewKeyDerivation(1, 8192);
        kdf.salt.assign(kdf.salt.size(), 7);
        return seal.DeriveKey("fuzz", kdf);
    }();
    (void)ready;
    return seal;
}

template <class T>
void Decode(std::span<const std::uint8_t> bytes) {
    hw::RecordReader r(bytes);
    if (r.ok() && r.typeName() == std::string_view(T::TypeName) && r.version() >= 1 &&
        r.version() <= T::Version)
        (void)T::Decode(r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    (void)Seal().Open("Savegame_1/Player", bytes);
    // A record that opened is decoded the same way; the plain bytes are what a key-holding
    // attacker could store, so they go to the decoders directly.
    Decode<hw::SaveTypeSettings>(bytes);
    Decode<hw::SaveTypeGame>(bytes);
    Decode<hw::SaveTypePlayer>(bytes);
    return 0;
}
