#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace hw {

// Argon2id cost and salt as kept in the save database.
struct KeyDerivation {
    int algorithm = 0;
    unsigned long long ops = 0;
    std::size_t memoryBytes = 0;
    std::vector<std::uint8_t> salt;
};

// Encrypts and authenticates save records with one key derived from the password.
// A sealed record is: format byte, nonce, ciphertext with tag. The record key and the format
// byte are bound as associated data, so a record copied under another key does not open.
class RecordSeal {
public:
    RecordSeal() = default;
    ~RecordSeal();
    RecordSeal(const RecordSeal&) = delete;
    RecordSeal& operator=(const RecordSeal&) = delete;

    // A fresh salt and the given cost, with the algorithm this build uses.
    static KeyDerivation NewKeyDerivation(unsigned long long ops, std::size_t memoryBytes);
    // Why stored values are not ones this build accepts (unknown algorithm, wrong salt
    // size, cost out of range); nothing when they are.
    static std::optional<const char*> Reject(const KeyDerivation& kdf);

    bool DeriveKey(std::string_view password, const KeyDerivation& kdf);
    void Forget();

    std::vector<std::uint8_t> Seal(std::string_view recordKey,
                                   std::span<const std::uint8_t> plain) const;
    std::optional<std::vector<std::uint8_t>> Open(std::string_view recordKey,
                                                  std::span<const std::uint8_t> sealed) const;

private:
    std::array<std::uint8_t, 32> key_{};
    bool hasKey_ = false;
};

}  // namespace hw
