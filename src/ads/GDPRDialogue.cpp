/*
 * Holds back the ads SDK until consent is known. Start initializes it at once if an answer is
 * stored and otherwise shows the canvas; the two answer buttons then meet in Answer, which stores
 * the choice and hides the canvas.
 */
#include "ads/GDPRDialogue.h"

#include "platform/ads/AdsSdk.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void GDPRDialogue::Start() {
    // Without a child of this name _Canvas stays unset, and each use below skips it.
    if (hw::Transform* child = transform().Find("Canvas")) _Canvas = &child->gameObject();
    hw::AdsSdk& sdk = hw::AdsSdk::Current();
    if (sdk.ConsentWasSet()) {
        hw::Log::Info("GDPR consent already set.");
        if (_Canvas) _Canvas->SetActive(false);
        sdk.Initialize();
        return;
    }
    // The SDK starts only once the player has answered.
    if (_Canvas) _Canvas->SetActive(true);
}

void GDPRDialogue::Answer(bool consent) {
    hw::AdsSdk& sdk = hw::AdsSdk::Current();
    sdk.SetConsent(consent);
    // Consent goes in before the first start; a later answer finds the SDK running and only
    // changes the choice.
    if (!sdk.initialized()) sdk.Initialize();
    if (_Canvas) _Canvas->SetActive(false);
}

void GDPRDialogue::BtnAgree() {
    Answer(true);
}

void GDPRDialogue::BtnDecline() {
    Answer(false);
}

void GDPRDialogue::BtnPrivacyPolicy() {
    hw::Application::OpenURL(hw::Application::Address("privacy"));
}

HW_REGISTER_COMPONENT(GDPRDialogue) {
    t.Operation("BtnAgree", &GDPRDialogue::BtnAgree);
    t.Operation("BtnDecline", &GDPRDialogue::BtnDecline);
    t.Operation("BtnPrivacyPolicy", &GDPRDialogue::BtnPrivacyPolicy);
}

}  // namespace ward
