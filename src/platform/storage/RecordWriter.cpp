/*
 * Appends a record to one growing byte buffer: the constructor puts the type name and version
 * without tags, then each write adds a tag and its value. RecordReader must read the fields in the
 * same order.
 */
#include "platform/storage/RecordWriter.h"

#include <bit>
#include <cstring>

namespace hw {

RecordWriter::RecordWriter(std::string_view typeName, std::uint32_t version) {
    PutString(typeName);
    PutU32(version);
}

void RecordWriter::PutU32(std::uint32_t v) {
    // Lowest byte first whatever the machine's byte order: 298 becomes 2A 01 00 00.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void RecordWriter::PutString(std::string_view s) {
    // The length counts bytes, with no terminator: "ab" becomes 02 00 00 00 61 62.
    PutU32(static_cast<std::uint32_t>(s.size()));
    // Copied with memcpy: GCC 12 at -O3 warns falsely about vector::insert from chars.
    std::size_t at = bytes_.size();
    bytes_.resize(at + s.size());
    if (!s.empty()) std::memcpy(bytes_.data() + at, s.data(), s.size());
}

void RecordWriter::WriteBool(bool value) {
    PutTag(RecordField::Bool);
    bytes_.push_back(value ? 1 : 0);
}

void RecordWriter::WriteInt(int value) {
    static_assert(sizeof(int) == 4);
    PutTag(RecordField::Int);
    PutU32(static_cast<std::uint32_t>(value));
}

void RecordWriter::WriteFloat(float value) {
    PutTag(RecordField::Float);
    PutU32(std::bit_cast<std::uint32_t>(value));
}

void RecordWriter::WriteString(std::string_view value) {
    PutTag(RecordField::String);
    PutString(value);
}

void RecordWriter::WriteVector3(const Vector3& value) {
    // One tag covers all three components, 13 bytes in total.
    PutTag(RecordField::Vector3);
    PutU32(std::bit_cast<std::uint32_t>(value.x));
    PutU32(std::bit_cast<std::uint32_t>(value.y));
    PutU32(std::bit_cast<std::uint32_t>(value.z));
}

}  // namespace hw
