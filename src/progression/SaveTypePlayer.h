#pragma once
#include <cstdint>
#include <optional>

#include "platform/math/Vector3.h"
#include "platform/storage/RecordReader.h"
#include "platform/storage/RecordWriter.h"

namespace hw {

// The player state of a slot, stored under "Savegame_" + n + "/Player". Only HP and
// Ammunition are read back; the level puts the player at its own start.
struct SaveTypePlayer {
    static constexpr const char* TypeName = "SaveTypePlayer";
    static constexpr std::uint32_t Version = 1;

    Vector3 _PlayerPosition;
    Vector3 _BodyRotation;  // Euler degrees of "Body"
    Vector3 _HeadRotation;  // Euler degrees of "Body/UpperBody/Head"
    int HP = 0;
    int Ammunition = 0;

    void Encode(RecordWriter& w) const;
    static std::optional<SaveTypePlayer> Decode(RecordReader& r);
    bool operator==(const SaveTypePlayer&) const = default;
};

}  // namespace hw
