#pragma once
#include "platform/math/Vector3.h"
#include "props/LightBehavior.h"

namespace ward {

// The configurable fire: a flame wave whose depth and pace can alternate between two
// modes (on fixed times or by chance), gusts of wind and a wandering light.
class FireBehavior : public LightBehavior {
public:
    float fireIntensity = 0.01f;  // depth of the wave, 0.01..0.1
    float frequency = 0.01f;      // pace of the wave, 0.01..1
    // Kept for the levels that set them; nothing reads them.
    bool changeRange = false;
    float rangeIntensity = 1;
    float rangeFrequency = 0.01f;
    bool dualMode = false;
    float dualFireIntensity = 0.01f;
    float dualFrequency = 0.01f;
    bool randomDual = false;  // switch modes by chance instead of on fixed times
    float mode1Time = 1;
    float mode2Time = 1;
    float chanceOfSwitch = 0.5f;
    float changeFrequency = 1;  // seconds between chances to switch
    bool windSimulation = false;
    float windFrequency = 0.01f;  // chance of a gust per frame, 0.01..0.1
    float windStrength = 1.01f;   // a gust multiplies the depth, 1.01..2.3
    bool moveAround = false;
    float moveDistance = 0.01f;  // 0.01..0.25 m

    void Start() override;
    void Update() override;
    void clamping();
    void ChangeMode();
    void setIntensity(float intensity);
    float calculateChangePattern1();
    void changePosition();

    bool inMode1() const { return mode1; }

private:
    float remainder = 0;
    float randomValue = 0;
    hw::Vector3 originalPosition;
    float lightChangeIntensity = 0;
    bool mode1 = true;
    float newTimeValue = 0;
    float changeOn = 0;
    float goBackOn = 0;
};

}  // namespace ward
