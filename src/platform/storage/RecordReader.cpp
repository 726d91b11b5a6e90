/*
 * Decodes a record front to back with one cursor: the constructor takes the type name and version,
 * then the caller reads fields in the order they were written. A failed read clears ok_, after
 * which further reads fail too.
 */
#include "platform/storage/RecordReader.h"

#include <bit>

namespace hw {

RecordReader::RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
    std::uint32_t nameLength = 0;
    if (GetU32(nameLength)) GetBytes(nameLength, typeName_);
    if (ok_) GetU32(version_);
}

bool RecordReader::GetU32(std::uint32_t& v) {
    // pos_ never passes the end, so the subtraction cannot wrap. The lowest byte comes first: 2A
    // 01 00 00 gives 0x12A = 298.
    if (!ok_ || bytes_.size() - pos_ < 4) return Fail();
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[pos_++]) << (8 * i);
    return true;
}

bool RecordReader::GetTag(RecordField expected) {
    if (!ok_ || pos_ >= bytes_.size()) return Fail();
    if (bytes_[pos_] != static_cast<std::uint8_t>(expected)) return Fail();
    ++pos_;
    return true;
}

bool RecordReader::GetBytes(std::size_t n, std::string& out) {
    // Checked before allocating: a corrupt length must not reserve gigabytes.
    if (!ok_ || bytes_.size() - pos_ < n) return Fail();
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return true;
}

bool RecordReader::ReadBool(bool& out) {
    if (!GetTag(RecordField::Bool) || pos_ >= bytes_.size()) return Fail();
    std::uint8_t b = bytes_[pos_++];
    // The writer stores only 0 or 1, so another value means the data is damaged.
    if (b > 1) return Fail();
    out = b == 1;
    return true;
}

bool RecordReader::ReadInt(int& out) {
    std::uint32_t v = 0;
    if (!GetTag(RecordField::Int) || !GetU32(v)) return false;
    out = static_cast<int>(v);
    return true;
}

bool RecordReader::ReadFloat(float& out) {
    std::uint32_t v = 0;
    if (!GetTag(RecordField::Float) || !GetU32(v)) return false;
    out = std::bit_cast<float>(v);
    return true;
}

bool RecordReader::ReadString(std::string& out) {
    std::uint32_t n = 0;
    return GetTag(RecordField::String) && GetU32(n) && GetBytes(n, out);
}

bool RecordReader::ReadVector3(Vector3& out) {
    // Read into locals first, so a failure partway leaves `out` as it was.
    std::uint32_t x = 0, y = 0, z = 0;
    if (!GetTag(RecordField::Vector3) || !GetU32(x) || !GetU32(y) || !GetU32(z)) return false;
    out = {std::bit_cast<float>(x), std::bit_cast<float>(y), std::bit_cast<float>(z)};
    return true;
}

}  // namespace hw
