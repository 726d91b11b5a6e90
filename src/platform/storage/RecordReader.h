#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/storage/RecordWriter.h"

namespace hw {

// Reads what RecordWriter wrote. Every read checks the field's tag and the remaining length;
// the first failure sticks, so a decoder can chain reads and test once.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> bytes);

    // False once the header or any field failed to read.
    bool ok() const { return ok_; }
    const std::string& typeName() const { return typeName_; }
    std::uint32_t version() const { return version_; }

    bool ReadBool(bool& out);
    bool ReadInt(int& out);
    bool ReadFloat(float& out);
    bool ReadString(std::string& out);
    bool ReadVector3(Vector3& out);

    // True when every byte has been read and nothing failed.
    bool AtEnd() const { return ok_ && pos_ == bytes_.size(); }

private:
    bool Fail() { return ok_ = false; }
    bool GetU32(std::uint32_t& v);
    bool GetTag(RecordField expected);
    bool GetBytes(std::size_t n, std::string& out);

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
    std::string typeName_;
    std::uint32_t version_ = 0;
};

}  // namespace hw
