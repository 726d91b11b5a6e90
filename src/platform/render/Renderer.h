#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace hw {

// What every drawn thing in the world shares: the on/off switch (`enabled`), its own
// material, and the glow it lends the real-time global illumination. Find any kind with
// GetComponent<Renderer>().
class Renderer : public Behaviour {
public:
    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // Set through GlobalIllumination::SetEmissive; black until then.
    Color giEmissive() const { return giEmissive_; }

protected:
    Renderer() = default;

private:
    friend struct GlobalIllumination;
    Material material_;
    Color giEmissive_ = Color::black();
};

}  // namespace hw
