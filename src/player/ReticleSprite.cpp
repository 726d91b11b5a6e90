/*
 * Eases the pointer's material colour and local scale towards their targets, which the look
 * methods set. Picture swaps are immediate, except the return to the idle picture, which a routine
 * holds back until the shrinking is nearly done. A new look has to stop that routine first. Hiding
 * touches the renderer alone, so the easing carries on unseen.
 */
#include "player/ReticleSprite.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace ward {

namespace {
constexpr float kPauseFactor = 1000000.0f;
// The idle picture comes back only once the pointer has all but shrunk to its idle size.
constexpr float kIdleSpriteSlack = 0.004f;
}  // namespace

void ReticleSprite::Awake() {
    _Renderer = GetComponent<hw::SpriteRenderer>();
    // The authored colour and scale become the idle look, so they are read before Update begins to
    // ease them.
    _IdleColor = _TargetColor = _Renderer ? _Renderer->material().color() : hw::Color::white();
    _IdleScale = _TargetScale = transform().localScale();
    IdleReticle();
}

void ReticleSprite::Update() {
    // At 60 frames a second the default speed of 8 gives 8 / 60, about 0.13 of the remaining gap
    // per frame.
    const float factor = hw::Time::deltaTime() * speed;
    if (_Renderer) {
        hw::Color c = _Renderer->material().color();
        if (c != _TargetColor)
            _Renderer->material().SetColor(hw::Color::Lerp(c, _TargetColor, factor));
    }
    hw::Vector3 s = transform().localScale();
    if (s != _TargetScale) transform().SetLocalScale(hw::Vector3::Lerp(s, _TargetScale, factor));
}

void ReticleSprite::ShowReticle() {
    if (_Renderer) _Renderer->SetEnabled(true);
}

void ReticleSprite::HideReticle() {
    if (_Renderer) _Renderer->SetEnabled(false);
}

void ReticleSprite::IdleReticle() {
    _TargetScale = _IdleScale;
    _Status = 0;
    _TargetColor = _IdleColor;
    // Drops an earlier wait, so repeated calls leave one routine running.
    StopRoutine(_SetIdleSpriteRoutine);
    _SetIdleSpriteRoutine = StartRoutine(SetIdleSprite());
}

void ReticleSprite::ActiveLook(int status, hw::Color color) {
    // A swap still pending from IdleReticle would otherwise put the idle picture over the active
    // one.
    StopRoutine(_SetIdleSpriteRoutine);
    _TargetScale = _ActiveReticleScale;
    _Status = status;
    _TargetColor = color;
    SetSprite(_ActiveSprite);
}

void ReticleSprite::PositiveReticle() {
    ActiveLook(2, _PositiveColor);
}

void ReticleSprite::NegativeReticle() {
    ActiveLook(1, _NegativeColor);
}

void ReticleSprite::SetScale(hw::Vector3 _NextScale) {
    _TargetScale = _NextScale;
}

void ReticleSprite::SetColor(hw::Color nextCol) {
    _TargetColor = nextCol;
}

void ReticleSprite::SetSprite(std::shared_ptr<hw::Sprite> _NextSprite) {
    if (_Renderer) _Renderer->sprite = std::move(_NextSprite);
}

// Changes the colour target alone; the next idle, positive or negative look replaces it and ends
// the fade.
void ReticleSprite::FadeOut() {
    _TargetColor = _HideColor;
}

// Pair each call with ModReticleVRNormal: a second one in a row would take the speed from 8000000
// to 8e12.
void ReticleSprite::ModReticleVRPause() {
    speed *= kPauseFactor;
}

void ReticleSprite::ModReticleVRNormal() {
    speed /= kPauseFactor;
}

// Compares x alone: with an idle x of 0.01 it waits until x is at most 0.014. At idle size
// already, as when called from Awake, it does not wait.
hw::Routine ReticleSprite::SetIdleSprite() {
    while (transform().localScale().x > _IdleScale.x + kIdleSpriteSlack) co_await hw::NextFrame();
    SetSprite(_IdleSprite);
    co_await hw::NextFrame();
}

HW_REGISTER_COMPONENT(ReticleSprite) {
    t.Field("speed", &ReticleSprite::speed);
    t.Field("_ActiveReticleScale", &ReticleSprite::_ActiveReticleScale);
    t.Field("_PositiveColor", &ReticleSprite::_PositiveColor);
    t.Field("_NegativeColor", &ReticleSprite::_NegativeColor);
    t.Field("_Status", &ReticleSprite::_Status);
    t.Field("_IdleSprite", &ReticleSprite::_IdleSprite);
    t.Field("_ActiveSprite", &ReticleSprite::_ActiveSprite);
    t.Operation("ShowReticle", &ReticleSprite::ShowReticle);
    t.Operation("HideReticle", &ReticleSprite::HideReticle);
    t.Operation("IdleReticle", &ReticleSprite::IdleReticle);
    t.Operation("PositiveReticle", &ReticleSprite::PositiveReticle);
    t.Operation("NegativeReticle", &ReticleSprite::NegativeReticle);
    t.Operation("SetScale", &ReticleSprite::SetScale);
    t.Operation("SetColor", &ReticleSprite::SetColor);
    t.Operation("SetSprite", &ReticleSprite::SetSprite);
    t.Operation("FadeOut", &ReticleSprite::FadeOut);
    t.Operation("ModReticleVRPause", &ReticleSprite::ModReticleVRPause);
    t.Operation("ModReticleVRNormal", &ReticleSprite::ModReticleVRNormal);
}

}  // namespace ward
