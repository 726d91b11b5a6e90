/*
 * Keeps the flash times in the caller's own variables: Begin sets the first flash, and FlashEnds
 * moves them on when one is over.
 */
#include "props/ThunderClock.h"

namespace ward {

void ThunderClock::Begin(float& timeBetween, float& flashTime, float& nextThunder,
                         float& stopThunder) {
    if (timeBetween < 0) timeBetween = 0;
    flashTime = 0.4f;
    nextThunder = timeBetween;
    stopThunder = nextThunder + flashTime;
}

bool ThunderClock::FlashEnds(float t, float timeBetween, float flashTime, float& nextThunder,
                             float& stopThunder) {
    if (t < stopThunder) return false;
    // Counted from this frame, not from the old stopThunder: with 12 s, a flash ending at 12.41
    // puts the next at 24.41 to 24.81.
    nextThunder = t + timeBetween;
    stopThunder = nextThunder + flashTime;
    return true;
}

}  // namespace ward
