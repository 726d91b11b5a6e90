/*
 * Writes and reads a slot's player state by position, so both methods must keep the same field
 * order.
 */
#include "progression/SaveTypePlayer.h"

namespace hw {

void SaveTypePlayer::Encode(RecordWriter& w) const {
    w.WriteVector3(_PlayerPosition);
    w.WriteVector3(_BodyRotation);
    w.WriteVector3(_HeadRotation);
    w.WriteInt(HP);
    w.WriteInt(Ammunition);
}

std::optional<SaveTypePlayer> SaveTypePlayer::Decode(RecordReader& r) {
    // Filled locally, so a failed read drops the whole record.
    SaveTypePlayer p;
    if (!r.ReadVector3(p._PlayerPosition) || !r.ReadVector3(p._BodyRotation) ||
        !r.ReadVector3(p._HeadRotation) || !r.ReadInt(p.HP) || !r.ReadInt(p.Ammunition))
        return std::nullopt;
    return p;
}

}  // namespace hw
