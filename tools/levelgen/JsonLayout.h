#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace levelgen {

// Writes JSON the way our hand-written scenes read: a value that fits on its line stays on
// it, longer objects and lists break one entry a line. Numbers are rounded to 0.1 mm so that
// sums like 2.8 + 0.1 do not print as 2.9000000000000004.
std::string LayoutJson(const nlohmann::ordered_json& value, int width = 100);

// The same rounding on its own, for values the builder computes.
double RoundMetres(double v);

}  // namespace levelgen
