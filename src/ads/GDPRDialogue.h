#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

// Asks once for advertising consent (agree or decline) before the ads SDK starts; the
// answer is kept by the SDK, and the menus reopen the dialog from their privacy buttons.
class GDPRDialogue : public hw::Behaviour {
public:
    void Start() override;

    void BtnAgree();
    void BtnDecline();
    // Opens the privacy-policy page, the address named "privacy" in the project settings.
    void BtnPrivacyPolicy();

    hw::GameObject* canvas() const { return _Canvas.get(); }

private:
    void Answer(bool consent);

    hw::Ref<hw::GameObject> _Canvas;
};

}  // namespace ward
