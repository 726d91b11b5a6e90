#pragma once
// A quick reader for the JSON our own tools write: ASCII strings without escapes, plain
// numbers, no comments. It feeds the same SAX calls as the JSON library's parser, to the
// same values. Anything else, valid or not, makes it give up (false) and leaves the text to
// the library, whose parse is then the one that counts: its values, its error messages.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace hw {

template <class Sax>
class PlainJsonReader {
public:
    PlainJsonReader(std::string_view text, Sax& sax)
        : p_(text.data()), end_(p_ + text.size()), sax_(sax) {}

    bool Read() {
        if (!Value()) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    // Integers of up to this many digits fit both of the library's integer kinds.
    static constexpr int kMaxIntegerDigits = 18;

    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool Take(char c) {
        SkipSpace();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool Peek(char c) {
        SkipSpace();
        return p_ != end_ && *p_ == c;
    }

    // Containers are read with a stack of their kinds, not by recursion: the depth of a
    // document is the builder's to judge.
    bool Value() {
        std::vector<bool> open;  // true: an object
        while (true) {
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == '{' || *p_ == '[') {
                const bool object = *p_++ == '{';
                if (!(object ? sax_.start_object(std::size_t(-1))
                             : sax_.start_array(std::size_t(-1))))
                    return false;
                if (Peek(object ? '}' : ']')) {
                    ++p_;
                    if (!(object ? sax_.end_object() : sax_.end_array())) return false;
                } else {
                    open.push_back(object);
                    if (object && !Key()) return false;
                    continue;
                }
            } else if (!Scalar()) {
                return false;
            }
            // After a value: the next item or key, or the close of containers.
            while (true) {
                if (open.empty()) return true;
                if (Take(',')) {
                    if (open.back() && !Key()) return false;
                    break;
                }
                if (!Take(open.back() ? '}' : ']')) return false;
                if (!(open.back() ? sax_.end_object() : sax_.end_array())) return false;
                open.pop_back();
            }
        }
    }

    bool Key() {
        std::string key;
        return Take('"') && String(key) && Take(':') && sax_.key(key);
    }

    bool Scalar() {
        const char c = *p_;
        if (c == '"') {
            ++p_;
            std::string s;
            return String(s) && sax_.string(s);
        }
        if (c == 't') return Word("true") && sax_.boolean(true);
        if (c == 'f') return Word("false") && sax_.boolean(false);
        if (c == 'n') return Word("null") && sax_.null();
        return Number();
    }

    bool Word(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // Past the opening quote; printable ASCII only, no escapes.
    bool String(std::string& out) {
        const char* start = p_;
        while (p_ != end_ && *p_ != '"') {
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c < 0x20 || c >= 0x7F || c == '\\') return false;
            ++p_;
        }
        if (p_ == end_) return false;
        out.assign(start, p_);
        ++p_;
        return true;
    }

    bool Digits(int& count) {
        count = 0;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
            ++p_;
            ++count;
        }
        return count > 0;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, then a delimiter.
    bool Number() {
        const char* start = p_;
        if (p_ != end_ && *p_ == '-') ++p_;
        int intDigits = 0;
        const char* firstDigit = p_;
        if (!Digits(intDigits) || (intDigits > 1 && *firstDigit == '0')) return false;
        bool isFloat = false;
        int n = 0;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!Digits(n)) return false;
            isFloat = true;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!Digits(n)) return false;
            isFloat = true;
        }
        if (p_ != end_ && !(*p_ == ',' || *p_ == ']' || *p_ == '}' || *p_ == ' ' || *p_ == '\n' ||
                            *p_ == '\r' || *p_ == '\t'))
            return false;
        if (isFloat) {
            double v = 0;
            const auto [at, ec] = std::from_chars(start, p_, v);
            if (ec != std::errc() || at != p_) return false;
            floatText_.assign(start, p_);
            return sax_.number_float(v, floatText_);
        }
        if (intDigits > kMaxIntegerDigits) return false;
        if (*start == '-') {
            std::int64_t v = 0;
            std::from_chars(start, p_, v);
            return sax_.number_integer(v);
        }
        std::uint64_t v = 0;
        std::from_chars(start, p_, v);
        return sax_.number_unsigned(v);
    }

    const char* p_;
    const char* end_;
    Sax& sax_;
    std::string floatText_;
};

}  // namespace hw
