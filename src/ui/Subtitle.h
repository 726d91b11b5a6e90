#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class TextLabel;
}

namespace ward {

// One white subtitle line at a time: it fades in over 0.6 s, stays 3 s and fades out over
// 0.6 s. A new line replaces the current one at once; there is no queue.
class Subtitle : public hw::Behaviour {
public:
    void Start() override;

    void NewSubtitle(std::string newtext);
    hw::Routine NextSubtitle(std::string newtext);

private:
    hw::Routine FadeTo(float aValue, float aTime);
    void UpdateText(std::string newtext);
    void ShowText();
    void HideText();
    void SetAlpha(float newA);

    hw::Ref<hw::TextLabel> tex;
};

}  // namespace ward
