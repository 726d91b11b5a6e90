#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hw {
class AudioClip;
class Prefab;
class Rigidbody;
}  // namespace hw

namespace ward {

// Something that breaks when it hits or is hit faster than 5.5 m/s: the intact object
// gives way to its broken version, whose pieces fly off, settle and vanish.
class Destructible : public hw::Behaviour {
public:
    static constexpr float kBreakingSpeed = 5.5f;   // m/s, relative
    static constexpr float kPiecesFreezeAfter = 3;  // seconds

    std::shared_ptr<hw::Prefab> fracturedTemplate;
    float removeShards = 30;  // seconds until the pieces vanish
    std::vector<std::shared_ptr<hw::AudioClip>> breakSound;
    hw::Ref<hw::Rigidbody> rb;
    hw::Vector3 dir;  // the impact's relative velocity

    void Start() override;
    void OnCollisionEnter(const hw::Collision& collision) override;

    void Fracture();

private:
    bool broken = false;
};

}  // namespace ward
