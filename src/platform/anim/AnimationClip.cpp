/*
 * Turns lists of timed keys from JSON into tracks and poses transforms from them. Load reads the
 * file and hands it to Parse, which builds the tracks through ParseTracks and ReadKeys; these
 * refuse empty key lists and times out of order, and Sample relies on both. For playback the
 * caller maps its own play time with ClipTime and passes the result to Apply, which samples each
 * track and writes local values. The clip holds no playback state, so several players can share
 * one.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimAssetFile.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace hw {

namespace {
bool ReadKeys(const Json& j, const std::string& where, std::vector<AnimationClip::Key>& out,
              std::string& error) {
    if (!j.is_array() || j.empty())
        return error = where + ": expected a list of [time, [x, y, z]]", false;
    // Starting below any time lets the first key pass. Later keys may repeat a time, which makes
    // the value jump there: with two keys at 1 and another after them, Sample at exactly 1 gives
    // the second one's value.
    float last = -INFINITY;
    for (const Json& k : j) {
        Vector3 v;
        std::string err;
        // The three floats are written starting at &v.x, so this depends on x, y and z lying next
        // to each other in Vector3.
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() ||
            !detail::ReadFloats(k[1], &v.x, 3, 3, err))
            return error = where + ": a key is [time, [x, y, z]], found " + k.dump(), false;
        float t = k[0].get<float>();
        if (!std::isfinite(t) || t < 0 || t < last)
            return error = where + ": key times must be 0 or more and in order", false;
        last = t;
        out.push_back({t, v});
    }
    return true;
}

// Looking at back() alone is enough because ReadKeys keeps times in order. Without any keys the
// result is 0.
float LastKeyTime(const std::vector<AnimationClip::Track>& tracks) {
    float last = 0;
    for (const auto& t : tracks)
        for (const auto* keys : {&t.position, &t.rotation, &t.scale})
            if (!keys->empty()) last = std::max(last, keys->back().time);
    return last;
}
}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop, std::vector<Track> tracks)
    : name_(std::move(name)), length_(length), loop_(loop), tracks_(std::move(tracks)) {}

// Tracks are appended as they are read, so after a failure `out` still holds those before the bad
// one; Parse drops the whole list then.
bool AnimationClip::ParseTracks(const Json& j, const std::string& where, std::vector<Track>& out,
                                std::string& error) {
    if (!j.is_array()) return error = where + ": \"tracks\" must be a list", false;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& t = j[i];
        std::string at = where + ": track " + std::to_string(i);
        if (!t.is_object()) return error = at + ": expected an object", false;
        if (!AnimAssetFile::OnlyKeys(t, {"path", "position", "rotation", "scale"}, at, error))
            return false;
        Track track;
        if (t.contains("path")) {
            if (!t["path"].is_string()) return error = at + ": \"path\" must be a string", false;
            track.path = t["path"].get<std::string>();
        }
        if (t.contains("position") &&
            !ReadKeys(t["position"], at + ".position", track.position, error))
            return false;
        if (t.contains("rotation") &&
            !ReadKeys(t["rotation"], at + ".rotation", track.rotation, error))
            return false;
        if (t.contains("scale") && !ReadKeys(t["scale"], at + ".scale", track.scale, error))
            return false;
        out.push_back(std::move(track));
    }
    return true;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(const std::string& name, const Json& j,
                                                    const std::string& where, std::string& error) {
    if (!j.is_object()) return error = where + ": expected an object", nullptr;
    if (!AnimAssetFile::OnlyKeys(j, {"length", "loop", "tracks"}, where, error)) return nullptr;
    std::vector<Track> tracks;
    if (!ParseTracks(j.value("tracks", Json::array()), where, tracks, error)) return nullptr;
    // The last key's time is only the default. A "length" in the file wins even when shorter: with
    // keys up to 1 and a length of 0.5, ClipTime never gets past the middle of the motion.
    float length = LastKeyTime(tracks);
    if (j.contains("length")) {
        if (!j["length"].is_number() || !(j["length"].get<float>() > 0))
            return error = where + ": \"length\" must be a number above 0", nullptr;
        length = j["length"].get<float>();
    }
    if (j.contains("loop") && !j["loop"].is_boolean())
        return error = where + ": \"loop\" must be true or false", nullptr;
    return std::make_shared<AnimationClip>(name, length, j.value("loop", false), std::move(tracks));
}

std::shared_ptr<AnimationClip> AssetTraits<AnimationClip>::Load(World& world,
                                                                const std::string& name,
                                                                std::string& error) {
    std::string path;
    Json j = AnimAssetFile::Read(world, "motions", name, path, error);
    if (j.is_discarded()) return nullptr;
    return AnimationClip::Parse(name, j, path, error);
}

// With length 2, a play time of 5 gives 1 when looping and 2 when not. The length test comes first
// because a clip whose keys all lie at 0 has length 0, which cannot be wrapped.
float AnimationClip::ClipTime(float playTime) const {
    if (length_ <= 0) return 0;
    if (loop_) return Mathf::Repeat(playTime, length_);
    return Mathf::Clamp(playTime, 0.0f, length_);
}

// `keys` must not be empty and must be sorted by time; Apply skips empty channels before calling.
Vector3 AnimationClip::Sample(const std::vector<Key>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave a time strictly inside the keys, so `next` is neither the first
    // key nor the end and `next - 1` is valid. For keys at 0, 1 and 3 and time 2, `next` is the
    // key at 3, `a` the one at 1, and the factor is (2 - 1) / 2 = 0.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    return span > 0 ? Vector3::LerpUnclamped(a.value, b.value, (time - a.time) / span) : b.value;
}

std::vector<std::string> AnimationClip::Apply(Transform& root, float time, float weight) const {
    std::vector<std::string> missing;
    weight = Mathf::Clamp01(weight);
    // A track whose object is missing is noted and the others still apply. Paths are looked up on
    // each call, so a child added later is picked up. Channels without keys leave the object's own
    // value alone.
    for (const Track& track : tracks_) {
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) {
            missing.push_back(track.path);
            continue;
        }
        if (!track.position.empty())
            target->SetLocalPosition(
                Vector3::Lerp(target->localPosition(), Sample(track.position, time), weight));
        // The angles are interpolated first and only then made a quaternion: halfway from 0 to 270
        // degrees gives 135, where a Slerp between the two keys would take the short way round.
        // The Slerp here only blends by `weight`.
        if (!track.rotation.empty())
            target->SetLocalRotation(Quaternion::Slerp(
                target->localRotation(), Quaternion::Euler(Sample(track.rotation, time)), weight));
        if (!track.scale.empty())
            target->SetLocalScale(
                Vector3::Lerp(target->localScale(), Sample(track.scale, time), weight));
    }
    return missing;
}

}  // namespace hw
