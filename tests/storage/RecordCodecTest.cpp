/*
 * Checks the binary record format by writing fields with RecordWriter and reading them back with
 * RecordReader. WriteAll and ReadAll are a matched pair over the same value tables, used once on
 * the whole record and once on every shorter prefix of it. The remaining tests feed the reader
 * fields of the wrong kind and hand-damaged bytes, which it must refuse by returning false and,
 * for a wrong kind, by staying failed.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/storage/RecordReader.h"
#include "platform/storage/RecordWriter.h"

namespace hw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One record with every field kind and the awkward values of each.
const std::vector<float> kFloats = {0.0f,
                                    -0.0f,
                                    1.5f,
                                    -123456.789f,
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::infinity(),
                                    std::bit_cast<float>(0x7fc12345u)};  // NaN with a payload
const std::vector<int> kInts = {0, -1, 1, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max()};
// The explicit length 3 keeps the zero byte inside "a\0b"; built from the literal alone, the
// string would end after "a".
const std::vector<std::string> kStrings = {"", "Level_3", std::string("a\0b", 3), "Grüße ☠",
                                           std::string(5000, 'x')};

// Fields carry no names here, so the order must stay in step with ReadAll: a field added to one
// has to be added at the same place in the other.
Bytes WriteAll() {
    RecordWriter w("Everything", 7);
    w.WriteBool(true);
    w.WriteBool(false);
    for (int i : kInts) w.WriteInt(i);
    for (float f : kFloats) w.WriteFloat(f);
    for (const auto& s : kStrings) w.WriteString(s);
    w.WriteVector3({1.25f, -0.0f, 3e38f});
    return w.bytes();
}

// Reads what WriteAll wrote; false at the first field that does not read back exactly.
bool ReadAll(RecordReader& r) {
    // Each starts as the opposite of what was written, so a read that returns true without storing
    // a value is noticed.
    bool t = false, f = true;
    if (!r.ReadBool(t) || !r.ReadBool(f) || !t || f) return false;
    for (int expected : kInts) {
        int v = 0;
        if (!r.ReadInt(v) || v != expected) return false;
    }
    // Compared as bits because == would reject the NaN, which never equals itself, and would
    // accept 0.0f in place of -0.0f.
    for (float expected : kFloats) {
        float v = 0;
        if (!r.ReadFloat(v) ||
            std::bit_cast<std::uint32_t>(v) != std::bit_cast<std::uint32_t>(expected))
            return false;
    }
    for (const auto& expected : kStrings) {
        std::string v;
        if (!r.ReadString(v) || v != expected) return false;
    }
    Vector3 v;
    return r.ReadVector3(v) &&
           std::bit_cast<std::uint32_t>(v.x) == std::bit_cast<std::uint32_t>(1.25f) &&
           std::bit_cast<std::uint32_t>(v.y) == std::bit_cast<std::uint32_t>(-0.0f) && v.z == 3e38f;
}

TEST(RecordCodec, EveryFieldKindReadsBackBitForBit) {
    Bytes bytes = WriteAll();
    RecordReader r(bytes);
    EXPECT_EQ(r.typeName(), "Everything");
    EXPECT_EQ(r.version(), 7u);
    EXPECT_TRUE(ReadAll(r));
    EXPECT_TRUE(r.AtEnd());
}

// Stops one byte short of the full size, as the whole record is meant to read. A cut may already
// fail in the header, hence r.ok() before ReadAll; a later one has to fail at a field.
TEST(RecordCodec, EveryTruncationFailsAndNeverReadsPastTheEnd) {
    Bytes bytes = WriteAll();
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        RecordReader r(cut);
        bool complete = r.ok() && ReadAll(r) && r.AtEnd();
        EXPECT_FALSE(complete) << "prefix of " << n << " bytes";
    }
}

TEST(RecordCodec, FieldReadAsAnotherKindFails) {
    struct Case {
        const char* name;
        void (*write)(RecordWriter&);
        bool (*read)(RecordReader&);
    };
    // The values are picked so that size alone does not give the mistake away: an int and a float
    // both take four bytes, and the twelve characters of the string are as many bytes as the three
    // floats of a vector.
    const Case cases[] = {
        {"int as float", [](RecordWriter& w) { w.WriteInt(3); },
         [](RecordReader& r) {
             float f;
             return r.ReadFloat(f);
         }},
        {"float as int", [](RecordWriter& w) { w.WriteFloat(3); },
         [](RecordReader& r) {
             int i;
             return r.ReadInt(i);
         }},
        {"string as vector", [](RecordWriter& w) { w.WriteString("0123456789ab"); },
         [](RecordReader& r) {
             Vector3 v;
             return r.ReadVector3(v);
         }},
        {"bool as string", [](RecordWriter& w) { w.WriteBool(true); },
         [](RecordReader& r) {
             std::string s;
             return r.ReadString(s);
         }},
    };
    for (const Case& c : cases) {
        RecordWriter w("T", 1);
        c.write(w);
        RecordReader r(w.bytes());
        EXPECT_FALSE(c.read(r)) << c.name;
        EXPECT_FALSE(r.ok()) << c.name;
        // A failure sticks: nothing after it reads.
        int i = 0;
        EXPECT_FALSE(r.ReadInt(i)) << c.name;
    }
}

TEST(RecordCodec, MalformedBytesFailWithoutHugeAllocations) {
    RecordWriter w("T", 1);
    w.WriteBool(true);
    Bytes badBool = w.bytes();
    // The value of a bool is the last byte written, and 2 is neither false nor true.
    badBool.back() = 2;

    RecordWriter s("T", 1);
    s.WriteString("abc");
    Bytes hugeString = s.bytes();
    // The four length bytes sit just before "abc".
    std::size_t lengthAt = hugeString.size() - 3 - 4;
    // All four bytes are 0xff, so the length reads as 4294967295 in either byte order while only
    // three characters follow.
    for (std::size_t i = 0; i < 4; ++i) hugeString[lengthAt + i] = 0xff;

    // The same impossible length on the type name, with a single byte behind it. The name is read
    // by the constructor, so ok() is false before any field is asked for.
    Bytes hugeName = {0xff, 0xff, 0xff, 0xff, 'T'};

    {
        RecordReader r(badBool);
        bool b = false;
        EXPECT_FALSE(r.ReadBool(b));
    }
    {
        RecordReader r(hugeString);
        std::string str;
        EXPECT_FALSE(r.ReadString(str));
        EXPECT_TRUE(str.empty());
    }
    {
        RecordReader r(hugeName);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.typeName().empty());
    }
}

}  // namespace
}  // namespace hw
