#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class Image;
}

namespace ward {

// Fades the alpha of the image on its own object (the player's red damage overlays).
class ImageFade : public hw::Behaviour {
public:
    float time = 1;  // seconds, for FadeIn, FadeOut and the start fades
    bool fadeInOnStart = false;
    bool fadeOutOnStart = false;

    void Start() override;

    void FadeIn();
    void FadeOut();
    void SetAlpha(float aValue);
    // Each step moves the alpha by t of the way left from the last alpha written, so it
    // nears the target faster than a straight line.
    hw::Routine FadeToAlpha(float aValue, float aTime);

private:
    hw::Ref<hw::Image> myImage;
};

}  // namespace ward
