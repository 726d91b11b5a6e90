#include "platform/core/JsonFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/PlainJsonReader.h"

namespace hw {

namespace {

struct TooDeep {};

// Builds the document as the plain parser does (a repeated key keeps its last value) and
// counts the open containers on the way. (A parser callback would do the same check but
// costs a std::function call per token.) The items of open lists and the members of open
// objects wait in two shared lists until their container closes, and then move into
// storage of exactly their number, already in key order: levels are mostly short lists and
// small objects, which grown item by item would be allocated several times each.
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
        members_.emplace_back(std::move(k), nullptr);
        return true;
    }
    bool start_object(std::size_t) { return Open(true); }
    bool end_object() {
        const Container object = Close();
        const auto first = members_.begin() + static_cast<std::ptrdiff_t>(object.first);
        SortByKey(first, members_.end());
        // Of a repeated key the last stays: sorting keeps the file's order among equals.
        auto last = first;
        for (auto it = first; it != members_.end(); ++it) {
            if (last != first && std::prev(last)->first == it->first)
                std::prev(last)->second = std::move(it->second);
            else if (last++ != it)
                *std::prev(last) = std::move(*it);
        }
        Json::object_t::List sorted(std::make_move_iterator(first), std::make_move_iterator(last));
        members_.erase(first, members_.end());
        Target(object) = Json(Json::object_t::FromSorted(std::move(sorted)));
        return true;
    }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() {
        const Container array = Close();
        const auto first = items_.begin() + static_cast<std::ptrdiff_t>(array.first);
        Json::array_t items(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
        items_.erase(first, items_.end());
        Target(array) = Json(std::move(items));
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

private:
    using Member = std::pair<std::string, Json>;
    enum class Slot { Root, Item, Member };
    // An open container: where its finished value goes (the document, an item of the
    // enclosing list or the value of the enclosing object's last key) and where its own
    // items or members start in the waiting lists.
    struct Container {
        bool object;
        Slot slot;
        std::size_t at;
        std::size_t first;
    };

    // Stable. Objects in level files have a handful of keys: sorting them in place is
    // cheaper than the buffer std::stable_sort allocates.
    static void SortByKey(std::vector<Member>::iterator first, std::vector<Member>::iterator last) {
        auto byKey = [](const Member& a, const Member& b) { return a.first < b.first; };
        if (last - first > 16) return std::stable_sort(first, last, byKey);
        for (auto it = first; it != last; ++it)
            for (auto at = it; at != first && byKey(*at, *std::prev(at)); --at)
                std::iter_swap(at, std::prev(at));
    }
    void CheckDepth() const {
        if (depth_ > kMaxJsonDepth) throw TooDeep{};
    }
    bool Open(bool object) {
        CheckDepth();
        ++depth_;
        Container c{object, Slot::Root, 0, 0};
        if (!open_.empty()) {
            c.slot = open_.back().object ? Slot::Member : Slot::Item;
            if (c.slot == Slot::Item) items_.emplace_back();
            c.at = (c.slot == Slot::Member ? members_.size() : items_.size()) - 1;
        }
        c.first = object ? members_.size() : items_.size();
        open_.push_back(c);
        return true;
    }
    Container Close() {
        --depth_;
        const Container c = open_.back();
        open_.pop_back();
        return c;
    }
    Json& Target(const Container& c) {
        switch (c.slot) {
            case Slot::Item:
                return items_[c.at];
            case Slot::Member:
                return members_[c.at].second;
            case Slot::Root:
                break;
        }
        return root_;
    }
    bool Put(Json&& v) {
        CheckDepth();
        if (open_.empty())
            root_ = std::move(v);
        else if (open_.back().object)
            members_.back().second = std::move(v);
        else
            items_.push_back(std::move(v));
        return true;
    }

    Json& root_;
    std::vector<Container> open_;
    std::vector<Json> items_;
    std::vector<Member> members_;
    int depth_ = 0;
};

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& source, std::string& error) {
    // Our own files take the quick road; whatever it does not know, the library reads again
    // from the start, and its reading (its values, its error messages) is the one that counts.
    try {
        Json out;
        DocumentBuilder builder(out);
        if (PlainJsonReader<DocumentBuilder>(text, builder).Read()) return out;
    } catch (const TooDeep&) {
    }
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

bool JsonIntInRange(const Json& j, long long lo, long long hi, int& out) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(hi)) return false;
    const long long v = j.get<std::int64_t>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

Json ReadJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        char chunk[1 << 16];
        for (std::streamsize n; (n = in.rdbuf()->sgetn(chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<size_t>(n));
    }
    if (!in || in.bad()) {
        error = path + ": cannot be read";
        return Json(hw::Json::value_t::discarded);
    }
    return ParseJsonText(text, path, error);
}

}  // namespace hw
