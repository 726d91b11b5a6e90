#pragma once
#include <utility>

#include "props/LightBehavior.h"

namespace ward {

// Every `frequency` s the light switches between its colour and a dimmed copy of it
// (`OnOff`) or between its colour and `secondColor` (`ColorChange`).
class BlinkBehavior : public LightBehavior {
public:
    enum class BlinkType { OnOff = 0, ColorChange = 1 };

    BlinkType currentType = BlinkType::OnOff;
    int blinks = 2;  // kept for the levels that set it; nothing reads it
    bool startBright = true;
    float frequency = 1;  // seconds between changes
    float minimumValue = 0;
    hw::Color secondColor{1, 0, 0, 1};

    void Start() override;
    void Update() override;
    void UpdateLightSourceOnOff();
    void UpdateLightSourceColorChange();

private:
    float changeOn = 0;
};

}  // namespace ward

namespace hw {
template <class E>
struct EnumNames;
template <>
struct EnumNames<ward::BlinkBehavior::BlinkType> {
    using B = ward::BlinkBehavior::BlinkType;
    static constexpr std::pair<B, const char*> values[] = {{B::OnOff, "OnOff"},
                                                           {B::ColorChange, "ColorChange"}};
};
}  // namespace hw
