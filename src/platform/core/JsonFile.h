#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/JsonFwd.h"

namespace hw {

// Level data nests a few dozen levels at most; deeper input is refused before anything walks
// it recursively.
constexpr int kMaxJsonDepth = 200;

// Parses JSON text from `source` (a file name for messages). Every way it can fail — bad
// syntax, a number too big for any type, nesting deeper than kMaxJsonDepth — gives a
// discarded value and an error naming the source.
Json ParseJsonText(std::string_view text, const std::string& source, std::string& error);

// A whole number from lo to hi, without wrapping: 4294967297 is not 1.
bool JsonIntInRange(const Json& j, long long lo, long long hi, int& out);

// The same for a file; an unreadable file is an error too.
Json ReadJsonFile(const std::string& path, std::string& error);

}  // namespace hw
