/*
 * Writes and reads the two preferences in one fixed order, difficulty then graphics; a failed read
 * yields no record at all.
 */
#include "progression/SaveTypeSettings.h"

namespace hw {

void SaveTypeSettings::Encode(RecordWriter& w) const {
    w.WriteInt(_Difficulty);
    w.WriteInt(_Graphics);
}

std::optional<SaveTypeSettings> SaveTypeSettings::Decode(RecordReader& r) {
    SaveTypeSettings s;
    if (!r.ReadInt(s._Difficulty) || !r.ReadInt(s._Graphics)) return std::nullopt;
    return s;
}

}  // namespace hw
