#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/storage/RecordReader.h"
#include "platform/storage/RecordWriter.h"

namespace hw {

// A save record: plain data with a stable type name, a version and its own encoding.
// Decode is handed a reader whose type name already matched and whose version is between
// 1 and T::Version; it returns nothing when the fields do not read.
template <class T>
concept SaveRecord = requires(const T& record, RecordWriter& w, RecordReader& r) {
    { T::TypeName } -> std::convertible_to<std::string_view>;
    { T::Version } -> std::convertible_to<std::uint32_t>;
    record.Encode(w);
    { T::Decode(r) } -> std::same_as<std::optional<T>>;
};

template <SaveRecord T>
std::vector<std::uint8_t> EncodeRecord(const T& record) {
    RecordWriter w(T::TypeName, T::Version);
    record.Encode(w);
    return w.bytes();
}

}  // namespace hw
