/*
 * Computes a pose from the path and the clock alone, keeping no state between calls.
 */
#include "interaction/Flight.h"

#include "platform/core/Time.h"

namespace ward {

Flight::Pose Flight::At(const Path& path) {
    const float elapsed = static_cast<float>(hw::Time::time()) - path.startTime;
    // Half a second into a two-second flight t is 0.25; a duration of 0 or less skips the division
    // and gives 1.
    const float t = path.duration > 0 ? elapsed / path.duration : 1.0f;
    return {hw::Vector3::Lerp(path.startPosition, path.endPosition, t),
            hw::Vector3::Lerp(path.startRotation, path.endRotation, t), t >= 1.0f};
}

}  // namespace ward
