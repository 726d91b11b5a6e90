#pragma once
#include <utility>

#include "props/LightBehavior.h"

namespace ward {

// A failing lamp: steady, until a flicker starts by chance (drawn once a frame); it lasts
// a random time and leaves the lamp dark, bright or either.
class FlickerBehavior : public LightBehavior {
public:
    enum class Stay { StayDark = 0, StayBright = 1, Randomize = 2 };

    Stay currentStay = Stay::StayDark;
    float frequency = 28;  // of the flicker's wave, radians per second
    float minimumValue = 0;
    float chanceToFlicker = 0.1f;  // per frame
    float maxFlickerTime = 1;      // seconds
    bool restrict = false;         // no new flicker for `restrictValue` s after one
    float restrictValue = 1;

    void Start() override;
    void Update() override;
    void RandomFlickering();
    float UpdateLightSource();
    void EndFlicker();

    bool isFlickering() const { return flickering; }

private:
    float randomValue = 0;
    bool flickering = false;
    float minFlickerTime = 0.001f;
    float stopFlickering = 0;
    float newTimeValue = 0;
    float stopRestrict = 0;
};

}  // namespace ward

namespace hw {
template <class E>
struct EnumNames;
template <>
struct EnumNames<ward::FlickerBehavior::Stay> {
    using S = ward::FlickerBehavior::Stay;
    static constexpr std::pair<S, const char*> values[] = {
        {S::StayDark, "StayDark"}, {S::StayBright, "StayBright"}, {S::Randomize, "Randomize"}};
};
}  // namespace hw
