/*
 * Chooses which of a frame's lights an object gets, as indices into the frame's list. PickLights
 * drops the lights that bring nothing, scores the rest, sorts them and cuts the list at the limit;
 * LightFalloff supplies the distance part of the score.
 */
#include "platform/render/LightPicker.h"

#include <algorithm>
#include <cmath>

namespace hw {

float LightFalloff(float distance, float range) {
    if (range <= 0) return 0;
    const float x = distance / range;
    if (x >= 1) return 0;
    // Takes the curve smoothly down to 0 at the range: distance 5 in range 10 gives x = 0.5,
    // window 0.5625, result 0.28125.
    const float window = (1 - x * x) * (1 - x * x);
    return window / (1 + 4 * x * x);
}

void PickLights(const std::vector<FrameLight>& lights, Vector3 centre, float radius, int limit,
                std::vector<int>& picked) {
    picked.clear();
    struct Scored {
        bool directional;
        float score;
        int index;
    };
    std::vector<Scored> scored;
    for (int i = 0; i < static_cast<int>(lights.size()); ++i) {
        const FrameLight& l = lights[static_cast<size_t>(i)];
        const float brightness = l.intensity * std::max({l.color.r, l.color.g, l.color.b});
        if (brightness <= 0) continue;
        if (l.kind == FrameLightKind::Directional) {
            scored.push_back({true, brightness, i});
            continue;
        }
        const float distance = Vector3::Distance(l.position, centre);
        if (distance - radius >= l.range) continue;
        // Nearest point of the sphere: a big floor is lit by a lamp standing on it.
        const float reach = LightFalloff(std::max(0.0f, distance - radius), l.range);
        // Near the edge of a range the floor of 1e-6 keeps the score above 0, so brightness still
        // orders such lights.
        scored.push_back({false, brightness * std::max(reach, 1e-6f), i});
    }
    // Stable, so equal scores keep the order of `lights`.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (a.directional != b.directional) return a.directional;
        return a.score > b.score;
    });
    for (const Scored& s : scored) {
        if (static_cast<int>(picked.size()) >= limit) break;
        picked.push_back(s.index);
    }
}

}  // namespace hw
