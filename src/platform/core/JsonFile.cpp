#include "platform/core/JsonFile.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace hw {

namespace {

using Json = nlohmann::json;

struct TooDeep {};

// Builds the document as the plain parser does (a repeated key keeps its last value) and
// counts the open containers on the way. (A parser callback would do the same check but
// costs a std::function call per token.) An array's items wait in one shared list until
// it closes and are then moved into storage of exactly their number: levels are mostly
// short lists, which grown item by item would each be allocated three times.
class DocumentBuilder {
public:
    explicit DocumentBuilder(Json& out) : root_(out) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(Json(v)); }
    bool string(Json::string_t& v) { return Put(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Put(Json(std::move(v))); }
    bool key(Json::string_t& k) {
        CheckDepth();
        element_ = &(*open_.back().object)[k];
        return true;
    }
    bool start_object(std::size_t) {
        Open();
        Json* slot = Place(Json(Json::value_t::object));
        open_.push_back({slot->get_ptr<Json::object_t*>(), nullptr, kNone, 0});
        return true;
    }
    bool end_object() {
        --depth_;
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        Open();
        Container array{nullptr, nullptr, kNone, 0};
        if (open_.empty()) {
            array.target = &root_;
        } else if (open_.back().object) {
            array.target = element_;
        } else {
            array.targetItem = items_.size();
            items_.emplace_back();
        }
        array.firstItem = items_.size();
        open_.push_back(array);
        return true;
    }
    bool end_array() {
        --depth_;
        const Container array = open_.back();
        open_.pop_back();
        const auto first = items_.begin() + static_cast<std::ptrdiff_t>(array.firstItem);
        Json::array_t items(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
        items_.erase(first, items_.end());
        Json& target = array.target ? *array.target : items_[array.targetItem];
        target = Json(std::move(items));
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // An open object takes its values straight into its map (whose entries never move); an
    // open array's finished value goes to `target`, or to item `targetItem` of the
    // enclosing array.
    struct Container {
        Json::object_t* object;
        Json* target;
        std::size_t targetItem;
        std::size_t firstItem;
    };

    void CheckDepth() const {
        if (depth_ > kMaxJsonDepth) throw TooDeep{};
    }
    void Open() {
        CheckDepth();
        ++depth_;
    }
    bool Put(Json&& v) {
        CheckDepth();
        Place(std::move(v));
        return true;
    }
    // Where a finished value goes: the document, the open object's last key or the open
    // array's list. The place is only good until the next value.
    Json* Place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        if (open_.back().object) {
            *element_ = std::move(v);
            return element_;
        }
        items_.push_back(std::move(v));
        return &items_.back();
    }

    Json& root_;
    std::vector<Container> open_;
    std::vector<Json> items_;
    Json* element_ = nullptr;
    int depth_ = 0;
};

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& source, std::string& error) {
    // The parser itself keeps its own stack; the depth check stops the recursive walks
    // (copies, dumps, the loaders) that would follow it.
    try {
        Json out;
        DocumentBuilder builder(out);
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
