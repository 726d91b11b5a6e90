#pragma once
// Small scenes for the physics tests: boxes, a capsule player, a recorder of notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/CaseName.h"

namespace hw::test {

inline WorldOptions PhysicsOptions() {
    WorldOptions o;
    o.seed = 1;
    o.dataDir = (std::filesystem::temp_directory_path() / "hw-physics-tests").string();
    return o;
}

// A scene file `name`.json in the temp folder with the given objects (JSON, comma-separated).
inline std::string WriteScene(const std::string& name, const std::string& objects) {
    auto dir = std::filesystem::temp_directory_path() / "hw-physics-tests";
    std::filesystem::create_directories(dir);
    auto path = dir / (name + ".json");
    std::ofstream(path) << R"({ "scene": ")" << name << R"(", "objects": [ )" << objects << " ] }";
    return path.string();
}

// Writes "<own object>.<Notification>(<other object>)" for every physics notification.
class Recorder : public Behaviour {
public:
    // Set before adding recorders; declare the journal before the World.
    static inline std::vector<std::string>* sink = nullptr;
    std::vector<std::string>* journal = sink;
    std::vector<Collision> collisions;
    std::vector<CapsuleHit> capsuleHits;

    void Note(const char* what, const Collider& other) {
        if (journal)
            journal->push_back(gameObject().name() + "." + what + "(" + other.name() + ")");
    }
    void OnTriggerEnter(Collider& c) override { Note("TriggerEnter", c); }
    void OnTriggerStay(Collider& c) override { Note("TriggerStay", c); }
    void OnTriggerExit(Collider& c) override { Note("TriggerExit", c); }
    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", *c.collider);
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider); }
    std::vector<Vector3> velocityAtHit;
    void OnCapsuleHit(const CapsuleHit& h) override {
        capsuleHits.push_back(h);
        velocityAtHit.push_back(h.capsule->velocity());
    }
};

// Walks its capsule at `velocity` every frame, with the constant downward push the
// player's controller uses in place of gravity.
class Walker : public Behaviour {
public:
    Vector3 velocity;
    float push = -200.0f;
    bool active = true;
    void Update() override {
        if (!active) return;
        Vector3 v = velocity;
        v.y += push;
        GetComponent<CharacterCapsule>()->Move(v * Time::deltaTime());
    }
};

inline long Count(const std::vector<std::string>& journal, const std::string& entry) {
    return std::count(journal.begin(), journal.end(), entry);
}

inline int Layer(World& w, const char* name) {
    return w.project().NameToLayer(name);
}

inline uint32_t Mask(World& w, std::initializer_list<const char*> names) {
    uint32_t m = 0;
    for (const char* n : names) m |= 1u << Layer(w, n);
    return m;
}

struct BoxSpec {
    Vector3 position;
    Vector3 size{1, 1, 1};
    const char* layer = "Default";
    bool trigger = false;
    const char* tag = "Untagged";
    Quaternion rotation = Quaternion::identity();
};

inline BoxCollider& AddBox(World& w, const std::string& name, const BoxSpec& s,
                           Transform* parent = nullptr) {
    GameObject& go = w.CreateGameObject(name, parent);
    go.SetLayer(Layer(w, s.layer));
    go.SetTag(s.tag);
    go.transform().SetPosition(s.position);
    go.transform().SetRotation(s.rotation);
    auto& box = go.AddComponent<BoxCollider>();
    box.size = s.size;
    box.SetIsTrigger(s.trigger);
    return box;
}

// A floor 40 x 40 m whose top is at y = 0.
inline BoxCollider& AddFloor(World& w) {
    return AddBox(w, "Floor", {{0, -0.5f, 0}, {40, 1, 40}});
}

struct Player {
    GameObject* go;
    CharacterCapsule* capsule;
    Walker* walker;
};

// A capsule 1.8 m tall, 0.4 m radius, standing on y = 0 at (x, z), tagged "Playr" on
// the "Player" layer.
inline Player AddPlayer(World& w, float x = 0, float z = 0) {
    GameObject& go = w.CreateGameObject("Player");
    go.SetTag("Playr");
    go.SetLayer(Layer(w, "Player"));
    go.transform().SetPosition({x, 0.9f + 0.02f, z});
    auto& cc = go.AddComponent<CharacterCapsule>();
    cc.height = 1.8f;
    cc.radius = 0.4f;
    auto& walker = go.AddComponent<Walker>();
    return {&go, &cc, &walker};
}

inline PhysicsWorld& PhysicsOf(World& w) {
    return w.Module<PhysicsWorld>();
}

}  // namespace hw::test
