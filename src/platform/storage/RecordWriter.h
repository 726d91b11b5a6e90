#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"

namespace hw {

// Field tags of the save record encoding; every field carries its tag so that a record read
// with the wrong layout fails instead of producing garbage values.
enum class RecordField : std::uint8_t { Bool = 1, Int = 2, Float = 3, String = 4, Vector3 = 5 };

// Encodes one save record: its type name and version, then its fields in order.
// Little-endian, floats by their bit pattern, strings length-prefixed.
class RecordWriter {
public:
    RecordWriter(std::string_view typeName, std::uint32_t version);

    void WriteBool(bool value);
    void WriteInt(int value);
    void WriteFloat(float value);
    void WriteString(std::string_view value);
    void WriteVector3(const Vector3& value);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    void PutU32(std::uint32_t v);
    void PutString(std::string_view s);
    void PutTag(RecordField tag) { bytes_.push_back(static_cast<std::uint8_t>(tag)); }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace hw
