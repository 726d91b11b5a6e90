/*
 * Converts key codes to names, names to codes and codes to typed characters, working from the
 * EnumNames table. The list for All() is built at compile time, leaving out the table's first
 * entry, which FromName can still return.
 */
#include "platform/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace hw {

namespace {
constexpr auto kAll = [] {
    constexpr auto& values = EnumNames<KeyCode>::values;
    std::array<KeyCode, std::size(values) - 1> all{};
    for (size_t i = 1; i < std::size(values); ++i) all[i - 1] = values[i].first;
    return all;
}();

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

static_assert(std::is_sorted(kAll.begin(), kAll.end()), "key codes must be listed in order");
// The list is sorted, so checking its last code bounds them all, and each fits the snapshot's
// bitsets.
static_assert(int(kAll.back()) < kKeyCodeLimit);

std::span<const KeyCode> KeyCodes::All() {
    return kAll;
}

const char* KeyCodes::Name(KeyCode code) {
    for (auto& [v, n] : EnumNames<KeyCode>::values)
        if (v == code) return n;
    return "None";
}

std::optional<KeyCode> KeyCodes::FromName(std::string_view name) {
    for (auto& [v, n] : EnumNames<KeyCode>::values)
        if (SameIgnoringCase(name, n)) return v;
    return std::nullopt;
}

// Codes 32 to 126 stand for their own ASCII character; apart from Return, other codes give 0.
char KeyCodes::Character(KeyCode code) {
    int c = int(code);
    if (c == int(KeyCode::Return)) return '\n';
    if (c >= 32 && c < 127) return static_cast<char>(c);
    return 0;
}

}  // namespace hw
