#pragma once
// A baked floor with the player rig and zombies built from the zombie's parts, for the enemy
// and gun tests.
#include <string>

#include "enemies/Enemy.h"
#include "support/PlayerRig.h"

namespace ward::test {

// A zombie at `position` facing +z, with every part the enemy looks for; `enemyFields` adds
// fields to its Enemy (", \"HP\": 1").
inline std::string Zombie(const std::string& name, const std::string& position,
                          const std::string& enemyFields = "") {
    return R"({ "name": ")" + name + R"(", "tag": "Enemy", "layer": "Enemies", "position": )" +
           position + R"(,
        "components": [
          { "type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8 },
          { "type": "Animator", "controller": "anim:zombie" },
          { "type": "NavAgent", "radius": 0.3, "angularSpeed": 720 },
          { "type": "Enemy", "idleSnd": "clip:gun_empty", "walkSnd": "clip:gun_reload",
            "attackSnd1": "clip:gunshot_1", "attackSnd2": "clip:gunshot_2",
            "attackSnd3": "clip:gunshot_3", "damageSnd1": "clip:gun_empty",
            "damageSnd2": "clip:gun_reload", "deathSnd": "clip:gunshot_1")" +
           enemyFields + R"( } ],
        "children": [
          { "name": "FXAudio", "components": [ { "type": "AudioSource", "playOnAwake": false } ] },
          { "name": "IdleAudio",
            "components": [ { "type": "AudioSource", "playOnAwake": false, "loop": true } ] },
          { "name": "WalkAudio",
            "components": [ { "type": "AudioSource", "playOnAwake": false, "loop": true } ] },
          { "name": "Body", "children": [ { "name": "Torso" } ] } ] })";
}

// A 60 x 60 m baked floor, the manager, the player rig at `player` and, under "Objects",
// `objects` (zombies, walls).
inline std::string ZombieLevel(const std::string& objects,
                               const std::string& player = "[0, 0.92, 0]") {
    return std::string(R"({ "scene": "ZombieTest",
      "settings": { "navigation": { "agentRadius": 0.3, "agentHeight": 1.8, "maxClimb": 0.35,
                                    "maxSlope": 45 } },
      "objects": [
        { "name": "Floor", "static": true, "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "size": [60, 1, 60] } ] },
        { "name": "Management", "tag": "Management",
          "components": [ { "type": "Management" }, { "type": "Stages" } ] },
        { "name": "Player", "prefab": "PlayerRig", "position": )") +
           player + R"( },
        { "name": "Objects", "tag": "Objects", "children": [ )" +
           objects + "] } ] }";
}

}  // namespace ward::test
