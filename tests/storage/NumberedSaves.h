#pragma once
#include <string>

#include "progression/SaveTypeGame.h"
#include "progression/SaveTypePlayer.h"

namespace hw::test {

// Record number i of a stream of saves; every field is derived from i so that a record
// mixed from two saves is recognised.
inline SaveTypePlayer PlayerNumber(int i) {
    float f = static_cast<float>(i);
    return {._PlayerPosition = {f, -f, f * 0.5f},
            ._BodyRotation = {0, f, 0},
            ._HeadRotation = {f, 0, 1},
            .HP = i,
            .Ammunition = i * 3 + 1};
}
inline SaveTypeGame HeaderNumber(int i) {
    return {
        ._Date = "1.1.2024", ._Time = "12:00", ._Scene = "Level_" + std::to_string(i), ._Stage = i};
}

}  // namespace hw::test
