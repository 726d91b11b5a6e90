#pragma once
#include <utility>

namespace hw {

// Where text sits in its box (screen labels) or around its origin (3D text).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> values[] = {
        {TextAnchor::UpperLeft, "upperLeft"},       {TextAnchor::UpperCenter, "upperCenter"},
        {TextAnchor::UpperRight, "upperRight"},     {TextAnchor::MiddleLeft, "middleLeft"},
        {TextAnchor::MiddleCenter, "middleCenter"}, {TextAnchor::MiddleRight, "middleRight"},
        {TextAnchor::LowerLeft, "lowerLeft"},       {TextAnchor::LowerCenter, "lowerCenter"},
        {TextAnchor::LowerRight, "lowerRight"}};
};

}  // namespace hw
