#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class Image;
}

namespace ward {

// An eyelid image for scene events: alpha 1 with the eyes closed, 0 with them open.
class Eyes : public hw::Behaviour {
public:
    float time = 1;  // seconds, for OpenEyes and CloseEyes

    void Start() override;

    // These two also write the exact end alpha once `time` is up.
    void CloseEyes();
    void OpenEyes();
    void FadeAlpha(float aValue, float nextTime);
    void SetAlpha(float aValue);
    hw::Routine FadeToAlpha(float aValue, float aTime);

private:
    hw::Routine SetEndValue(float value, float delay);

    hw::Ref<hw::Image> myImage;
};

}  // namespace ward
