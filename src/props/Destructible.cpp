/*
 * Replaces an intact object with its broken version on a hard impact. OnCollisionEnter filters by
 * speed and stores the impact velocity in dir, which Fracture uses to push the pieces. Fracture
 * can also be called directly as a registered operation, and the broken flag keeps both ways in
 * from breaking the object twice.
 */
#include "props/Destructible.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "props/Pickupable.h"

namespace ward {

void Destructible::Start() {
    rb = GetComponent<hw::Rigidbody>();
}

void Destructible::OnCollisionEnter(const hw::Collision& collision) {
    // Several contacts of one step may report; it breaks once.
    if (broken || collision.relativeVelocity.magnitude() <= kBreakingSpeed) return;
    // Must be set before Fracture, which reads it for the impulse on the pieces.
    dir = collision.relativeVelocity;
    Fracture();
}

void Destructible::Fracture() {
    if (broken) return;
    broken = true;
    // Without a body of its own it breaks where it stands.
    const hw::Transform& from = rb ? rb->transform() : transform();
    const hw::Vector3 position = from.position();
    const hw::Quaternion rotation = from.rotation();
    // The intact object stops being visible and solid before the pieces appear in the same place,
    // so they do not collide with it.
    if (auto* marker = GetComponent<Pickupable>()) marker->SetEnabled(false);
    if (auto* collider = GetComponent<hw::Collider>()) collider->SetEnabled(false);
    if (auto* mesh = GetComponent<hw::MeshRenderer>()) mesh->SetEnabled(false);
    if (!breakSound.empty()) {
        // The upper bound is excluded: three clips give 0, 1 or 2. An empty slot in the list makes
        // that break silent.
        const int pick = hw::Random::Range(0, static_cast<int>(breakSound.size()));
        if (breakSound[static_cast<size_t>(pick)])
            hw::AudioSource::PlayClipAtPoint(breakSound[static_cast<size_t>(pick)], position);
    }
    if (hw::GameObject* copy = fracturedTemplate
                                   ? world().Instantiate(*fracturedTemplate, position, rotation)
                                   : nullptr) {
        for (hw::Rigidbody* piece : copy->GetComponentsInChildren<hw::Rigidbody>(true)) {
            // The impulse acts at the object's position rather than at the piece's own centre, so
            // pieces lying off that line also spin.
            piece->AddForceAtPosition(-dir, position, hw::ForceMode::Impulse);
            // The pieces freeze where they lie and stop blocking, whatever their shape.
            for (hw::Collider* collider : piece->gameObject().GetComponents<hw::Collider>())
                world().Destroy(*collider, kPiecesFreezeAfter);
            world().Destroy(*piece, kPiecesFreezeAfter);
        }
        // Removes the whole copy; with removeShards below kPiecesFreezeAfter this comes before the
        // freezing.
        world().Destroy(*copy, removeShards);
    }
    // Runs without a template as well: the object then vanishes and leaves no pieces.
    world().Destroy(gameObject());
}

HW_REGISTER_COMPONENT(Destructible) {
    t.Field("fracturedTemplate", &Destructible::fracturedTemplate);
    t.Field("removeShards", &Destructible::removeShards);
    t.Field("breakSound", &Destructible::breakSound);
    t.Operation("Fracture", &Destructible::Fracture);
}

}  // namespace ward
