/*
 * Plays a repeating ring pulse with two parts running side by side. The Pulses routine decides
 * when a pulse begins and calls ResetCircle, which restores the original scale and colour. Update
 * then eases the scale towards the target and the alpha towards zero from wherever they stand.
 */
#include "props/Circles.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/render/SpriteRenderer.h"

namespace ward {

void Circles::Start() {
    spriteRen = GetComponent<hw::SpriteRenderer>();
    _OrigScale = transform().localScale();
    if (spriteRen) _OrigCol = spriteRen->color;
    _TargetScale = _OrigScale + hw::Vector3{_Range, _Range, _Range};
    _MaxScale = _TargetScale;
    // Hidden until the first pulse; the original colour has to be saved before this, as
    // ResetCircle restores the alpha from it.
    if (spriteRen) spriteRen->color.a = 0;
    StartRoutine(Pulses());
}

void Circles::Awake() {
    createdAt = hw::Time::time();
}

// On a fixed timetable from the level's start, so that long frames do not push the pulses
// later.
hw::Routine Circles::Pulses() {
    // With createdAt 10, Latency 2 and Timer 5 the pulses are due at 12, 17, 22 and so on. If a
    // frame comes only at 23, one pulse plays and next moves to 27, so missed pulses are dropped,
    // not replayed.
    double next = createdAt + Latency;
    for (;;) {
        hw::Until due([&next] { return hw::Time::time() >= next; });
        co_await due;
        ResetCircle();
        // A period of zero or less would pulse every frame: it pulses once.
        if (Timer <= 0) co_return;
        while (next <= hw::Time::time()) next += Timer;
    }
}

void Circles::ResetCircle() {
    _Active = true;
    transform().SetLocalScale(_OrigScale);
    if (spriteRen) spriteRen->color = _OrigCol;
}

void Circles::Update() {
    if (!_Active) return;
    const float step = hw::Time::deltaTime() * _Speed;
    transform().SetLocalScale(hw::Vector3::Lerp(transform().localScale(), _TargetScale, step));
    if (!spriteRen) return;
    hw::Color faded = _OrigCol;
    faded.a = hw::Mathf::Lerp(spriteRen->color.a, 0, step);
    spriteRen->color = faded;
}

HW_REGISTER_COMPONENT(Circles) {
    t.Field("_Range", &Circles::_Range);
    t.Field("_Speed", &Circles::_Speed);
    t.Field("Latency", &Circles::Latency);
    t.Field("Timer", &Circles::Timer);
    t.Operation("ResetCircle", &Circles::ResetCircle);
}

}  // namespace ward
