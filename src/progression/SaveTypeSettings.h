/*
 * Declares the record that carries difficulty and graphics between the settings object and the
 * storage.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "platform/storage/RecordReader.h"
#include "platform/storage/RecordWriter.h"

namespace hw {

// The persisted preferences, stored under "Settings".
struct SaveTypeSettings {
    static constexpr const char* TypeName = "SaveTypeSettings";
    static constexpr std::uint32_t Version = 1;

    // Both start at 2, the same middle level a fresh Settings object has.
    int _Difficulty = 2;
    int _Graphics = 2;

    void Encode(RecordWriter& w) const;
    static std::optional<SaveTypeSettings> Decode(RecordReader& r);
    bool operator==(const SaveTypeSettings&) const = default;
};

}  // namespace hw
