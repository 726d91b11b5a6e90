#pragma once

namespace ward {

// The clock both fires share: calm for `calmTime` s, then intense for `intenseTime` s,
// again and again; the flame is a wave of four beats a second whose depth the spell sets.
struct FireCycle {
    // Non-positive spell lengths become 1 s.
    static void Begin(float t, int& calmTime, int& intenseTime, float& changeFireOn,
                      float& stopChangeFireOn);
    // The factor at `t`; once the intense spell is over, the next calm one is scheduled.
    static float Factor(float t, float calmDepth, float intenseDepth, int calmTime, int intenseTime,
                        float& changeFireOn, float& stopChangeFireOn);
};

}  // namespace ward
