#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class Image;
class TextLabel;
}  // namespace hw

namespace ward {

// Shows and hides a caption together with the panel behind it; the panel takes the text's
// colour.
class FadeTextAndPanel : public hw::Behaviour {
public:
    void Start() override;

    // These two also write the exact end alpha once `time` is up.
    void ShowtTxt(float time);
    void HideTxt(float time);
    void SetAlpha(float aValue);
    hw::Routine FadeToAlpha(float aValue, float aTime);

private:
    hw::Routine WaitAndSet(float alpha, float time);

    hw::Ref<hw::TextLabel> myTxt;
    hw::Ref<hw::Image> myImg;
};

}  // namespace ward
