#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/core/JsonFile.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hw {

// Reads the values of an asset recipe (sprites, models), remembering the first problem in
// `error` as "'key' what was wrong". Each `...At` leaves `out` alone when the key is absent.
class RecipeReader {
public:
    using Json = ::hw::Json;

    std::string error;

    bool Number(const Json& j, const char* key, float& out, float lo, float hi);
    bool Whole(const Json& j, const char* key, int& out, int lo, int hi);
    bool Flag(const Json& j, const char* key, bool& out);
    bool Point(const Json& v, const std::string& what, Vector2& out);
    bool PointAt(const Json& j, const char* key, Vector2& out);
    // A list of [x, y] points, `minCount` to `maxCount` of them.
    bool PointsAt(const Json& j, const char* key, size_t minCount, size_t maxCount,
                  std::vector<Vector2>& out);
    bool VectorAt(const Json& j, const char* key, Vector3& out);
    // Channels in 0..`maxChannel` (alpha always in 0..1).
    bool ColorValue(const Json& v, const std::string& what, Color& out, float maxChannel = 1);
    bool ColorAt(const Json& j, const char* key, Color& out, float maxChannel = 1);
    // Fails on the first key of `j` that is not in `known`, naming what has no such key.
    bool OnlyKeys(const Json& j, const std::set<std::string>& known, const std::string& owner);
    bool Fail(std::string what);

private:
    static std::string Range(float lo, float hi);
};

}  // namespace hw
