#pragma once
#include "platform/math/Vector3.h"

namespace ward {

// The straight, constant-speed flight that items, weapons and placements share: position
// and Euler angles interpolated by elapsed game time over the flight's duration. The angles
// are interpolated component by component, without wrapping round.
struct Flight {
    struct Path {
        hw::Vector3 startPosition, endPosition;
        hw::Vector3 startRotation, endRotation;
        float startTime = 0;
        float duration = 0;
    };
    struct Pose {
        hw::Vector3 position;
        hw::Vector3 eulerAngles;
        bool done = false;
    };
    // Where the flight is now (a flight of no length is done at once).
    static Pose At(const Path& path);
};

}  // namespace ward
