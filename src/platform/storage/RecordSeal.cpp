/*
 * Seals records with libsodium's XChaCha20-Poly1305 under a key that Argon2id derives from the
 * password. DeriveKey must succeed before Seal or Open is used, with the same password and the
 * same stored salt and cost each time, or older records will not open. The key stays in the object
 * until Forget, a new derivation or destruction wipes it.
 */
#include "platform/storage/RecordSeal.h"

#include <sodium.h>

namespace hw {

namespace {
// First byte of each sealed record, and part of its associated data; Open refuses any other value.
constexpr std::uint8_t kFormat = 1;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);

// Bounds for costs read back from a database: a corrupt value must not make the start of
// the game hang or allocate without limit.
constexpr unsigned long long kMaxOps = 16;
constexpr std::size_t kMaxMemoryBytes = std::size_t{1} << 30;

// The format byte has a fixed size, so the record key needs no length before it.
std::vector<std::uint8_t> AssociatedData(std::string_view recordKey) {
    std::vector<std::uint8_t> ad;
    ad.reserve(1 + recordKey.size());
    ad.push_back(kFormat);
    ad.insert(ad.end(), recordKey.begin(), recordKey.end());
    return ad;
}
}  // namespace

RecordSeal::~RecordSeal() {
    Forget();
}

void RecordSeal::Forget() {
    // sodium_memzero is used because a plain memset of memory that is about to die may be
    // optimized away.
    sodium_memzero(key_.data(), key_.size());
    hasKey_ = false;
}

KeyDerivation RecordSeal::NewKeyDerivation(unsigned long long ops, std::size_t memoryBytes) {
    KeyDerivation kdf;
    kdf.algorithm = crypto_pwhash_ALG_ARGON2ID13;
    kdf.ops = ops;
    kdf.memoryBytes = memoryBytes;
    kdf.salt.resize(crypto_pwhash_SALTBYTES);
    randombytes_buf(kdf.salt.data(), kdf.salt.size());
    return kdf;
}

// A returned text means refusal, so a caller tests for a value, as DeriveKey does.
std::optional<const char*> RecordSeal::Reject(const KeyDerivation& kdf) {
    if (kdf.algorithm != crypto_pwhash_ALG_ARGON2ID13) return "unknown key derivation";
    if (kdf.salt.size() != crypto_pwhash_SALTBYTES) return "salt of the wrong size";
    if (kdf.ops < crypto_pwhash_OPSLIMIT_MIN || kdf.ops > kMaxOps)
        return "key derivation cost out of range";
    if (kdf.memoryBytes < crypto_pwhash_MEMLIMIT_MIN || kdf.memoryBytes > kMaxMemoryBytes)
        return "key derivation memory out of range";
    return std::nullopt;
}

bool RecordSeal::DeriveKey(std::string_view password, const KeyDerivation& kdf) {
    // The old key goes first, so a refused or failed derivation leaves no key rather than the
    // previous one.
    Forget();
    if (Reject(kdf)) return false;
    if (crypto_pwhash(key_.data(), key_.size(), password.data(), password.size(), kdf.salt.data(),
                      kdf.ops, kdf.memoryBytes, kdf.algorithm) != 0)
        return false;
    hasKey_ = true;
    return true;
}

std::vector<std::uint8_t> RecordSeal::Seal(std::string_view recordKey,
                                           std::span<const std::uint8_t> plain) const {
    // Format byte, 24-byte nonce, ciphertext and 16-byte tag: 100 plain bytes become 141.
    std::vector<std::uint8_t> out(1 + kNonceBytes + plain.size() + kTagBytes);
    out[0] = kFormat;
    std::uint8_t* nonce = out.data() + 1;
    // A fresh nonce for each call, since repeating one under the same key would break the
    // encryption. Sealing the same record twice therefore gives different bytes.
    randombytes_buf(nonce, kNonceBytes);
    std::vector<std::uint8_t> ad = AssociatedData(recordKey);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + 1 + kNonceBytes, &written, plain.data(),
                                               plain.size(), ad.data(), ad.size(), nullptr, nonce,
                                               key_.data());
    out.resize(1 + kNonceBytes + written);
    return out;
}

std::optional<std::vector<std::uint8_t>> RecordSeal::Open(
    std::string_view recordKey, std::span<const std::uint8_t> sealed) const {
    // The size check also keeps the subtractions below from wrapping. An empty record, 41 bytes
    // sealed, passes and opens as an empty vector, not as nothing.
    if (!hasKey_ || sealed.size() < 1 + kNonceBytes + kTagBytes || sealed[0] != kFormat)
        return std::nullopt;
    const std::uint8_t* nonce = sealed.data() + 1;
    const std::uint8_t* cipher = nonce + kNonceBytes;
    std::size_t cipherSize = sealed.size() - 1 - kNonceBytes;
    std::vector<std::uint8_t> plain(cipherSize - kTagBytes);
    std::vector<std::uint8_t> ad = AssociatedData(recordKey);
    unsigned long long written = 0;
    // Fails alike for a wrong password, another record key or altered bytes.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &written, nullptr, cipher,
                                                   cipherSize, ad.data(), ad.size(), nonce,
                                                   key_.data()) != 0)
        return std::nullopt;
    plain.resize(written);
    return plain;
}

}  // namespace hw
