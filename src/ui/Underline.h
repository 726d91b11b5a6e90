#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class TextLabel;
}

namespace ward {

// The caption under the reticle naming the object in view.
class Underline : public hw::Behaviour {
public:
    void Start() override;

    void UpdateText(std::string newtext);
    void ShowText();
    void HideText();

private:
    hw::Ref<hw::TextLabel> tex;
};

}  // namespace ward
