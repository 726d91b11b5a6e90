#include "platform/core/JsonFile.h"

#include <cstdint>
#include <fstream>
#include <sstream>

namespace hw {

namespace {
struct TooDeep {};
}  // namespace

nlohmann::json ParseJsonText(std::string_view text, const std::string& source, std::string& error) {
    using Json = nlohmann::json;
    // The parser itself keeps its own stack; the depth check stops the recursive walks
    // (copies, dumps, the loaders) that would follow it.
    auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxJsonDepth) throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(text, limitDepth);
    } catch (const TooDeep&) {
        error = source + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } catch (const Json::exception& e) {
        error = source + ": not valid JSON: " + e.what();
    }
    return Json(Json::value_t::discarded);
}

bool JsonIntInRange(const nlohmann::json& j, long long lo, long long hi, int& out) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(hi)) return false;
    const long long v = j.get<std::int64_t>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

nlohmann::json ReadJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        error = path + ": cannot be read";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return ParseJsonText(text.str(), path, error);
}

}  // namespace hw
