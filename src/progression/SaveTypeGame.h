#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/storage/RecordReader.h"
#include "platform/storage/RecordWriter.h"

namespace hw {

// The savegame header of a slot, stored under "Savegame_" + n + "/SaveGame"; a slot holds a
// savegame exactly when this key exists.
struct SaveTypeGame {
    static constexpr const char* TypeName = "SaveTypeGame";
    static constexpr std::uint32_t Version = 1;

    std::string _Date;  // "d.M.yyyy"
    std::string _Time;  // "hh:mm", 12-hour clock, no AM/PM
    std::string _Scene;
    int _Stage = 0;

    void Encode(RecordWriter& w) const;
    static std::optional<SaveTypeGame> Decode(RecordReader& r);
    bool operator==(const SaveTypeGame&) const = default;
};

}  // namespace hw
