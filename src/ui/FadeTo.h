#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace hw {
class SpriteRenderer;
}

namespace ward {

// Fades a sprite in the world between two alpha values, keeping its own colour.
class FadeTo : public hw::Behaviour {
public:
    float maxAlpha = 1;
    float minAlpha = 0;
    float time = 1;  // seconds, for setMaxAlpha and setMinAlpha

    void Start() override;

    hw::Routine SetAlpha(float aValue);
    hw::Routine setMaxAlpha();
    hw::Routine setMinAlpha();

private:
    hw::Routine FadeToAlpha(float aValue, float aTime);

    hw::Ref<hw::SpriteRenderer> spriteRen;
    hw::Color origCol;
};

}  // namespace ward
