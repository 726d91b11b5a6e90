#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AssetCache.h"
#include "platform/core/FieldCodec.h"
#include "platform/math/Vector3.h"

namespace hw {

class Transform;

// Keyframed local position, rotation (Euler degrees) and scale of an object or of named
// objects below it. Values are interpolated linearly between keys (rotations by their
// Euler angles, so a key may turn more than half a circle) and hold before the first and
// after the last key. From assets/motions/<name>.json:
//   { "length": 1.0, "loop": false,
//     "tracks": [ { "path": "Panel", "position": [[0, [0, 0, 0]], [1, [0, 2, 0]]],
//                   "rotation": [[0, [0, 0, 0]], [1, [-90, 0, 0]]] } ] }
// "path" "" (or none) is the object itself; "length" defaults to the last key's time.
class AnimationClip {
public:
    struct Key {
        float time;
        Vector3 value;
    };
    struct Track {
        std::string path;
        std::vector<Key> position;
        std::vector<Key> rotation;
        std::vector<Key> scale;
    };

    AnimationClip(std::string name, float length, bool loop, std::vector<Track> tracks);
    // Reads the file form above; `where` names it in messages.
    static std::shared_ptr<AnimationClip> Parse(const std::string& name, const Json& j,
                                                const std::string& where, std::string& error);
    // Reads just a list of tracks (the controllers' inline curves).
    static bool ParseTracks(const Json& j, const std::string& where, std::vector<Track>& out,
                            std::string& error);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<Track>& tracks() const { return tracks_; }

    // Clip time for a play time: wrapped when looping, else held at the end.
    float ClipTime(float playTime) const;
    // Poses the tracks' objects below `root` at clip time `time`; with `weight` below 1
    // each value moves only that part of the way from where it is. Returns the paths not
    // found below `root`.
    std::vector<std::string> Apply(Transform& root, float time, float weight = 1) const;

    static Vector3 Sample(const std::vector<Key>& keys, float time);

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<Track> tracks_;
};

template <>
struct AssetTraits<AnimationClip> {
    static constexpr const char* kPrefix = "motion";
    static std::shared_ptr<AnimationClip> Load(World& world, const std::string& name,
                                               std::string& error);
};

}  // namespace hw
