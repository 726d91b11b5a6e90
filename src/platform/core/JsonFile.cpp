#include "platform/core/JsonFile.h"

#include <cstdint>
#include <fstream>

namespace hw {

namespace {

using Json = nlohmann::json;

struct TooDeep {};

// Builds the document as the plain parser does and counts the open containers on the way.
// (A parser callback would do the same check but costs a std::function call per token.)
class DepthLimitedBuilder {
public:
    explicit DepthLimitedBuilder(Json& out) : dom_(out, true) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return Value() && dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) { return Value() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
    bool key(Json::string_t& v) { return Value() && dom_.key(v); }
    bool start_object(std::size_t n) { return Open() && dom_.start_object(n); }
    bool start_array(std::size_t n) { return Open() && dom_.start_array(n); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t at, const std::string& token,
                     const nlohmann::detail::exception& e) {
        return dom_.parse_error(at, token, e);
    }

private:
    bool Value() const {
        if (depth_ > kMaxJsonDepth) throw TooDeep{};
        return true;
    }
    bool Open() {
        Value();
        ++depth_;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
};

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& source, std::string& error) {
    // The parser itself keeps its own stack; the depth check stops the recursive walks
    // (copies, dumps, the loaders) that would follow it.
    try {
        Json out;
        DepthLimitedBuilder builder(out);
        Json::sax_parse(text, &builder);
        return out;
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
    std::string text;
    if (in) {
        char chunk[1 << 16];
        for (std::streamsize n; (n = in.rdbuf()->sgetn(chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<size_t>(n));
    }
    if (!in || in.bad()) {
        error = path + ": cannot be read";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return ParseJsonText(text, path, error);
}

}  // namespace hw
