/*
 * Writes and reads the savegame header by position, without field names, so both methods must keep
 * the same order: date, time, scene, stage.
 */
#include "progression/SaveTypeGame.h"

namespace hw {

void SaveTypeGame::Encode(RecordWriter& w) const {
    w.WriteString(_Date);
    w.WriteString(_Time);
    w.WriteString(_Scene);
    w.WriteInt(_Stage);
}

std::optional<SaveTypeGame> SaveTypeGame::Decode(RecordReader& r) {
    SaveTypeGame g;
    if (!r.ReadString(g._Date) || !r.ReadString(g._Time) || !r.ReadString(g._Scene) ||
        !r.ReadInt(g._Stage))
        return std::nullopt;
    return g;
}

}  // namespace hw
