/*
 * Checks the WAV parser against files made in memory: what it decodes, what it refuses and how it
 * words the refusal. The good and bad cases are tables walked by one loop each, with the case's
 * label put in the trace. Bad files come from two helpers: With changes the builder's fields
 * before the file is built, while Patched overwrites bytes of a finished one. Two further tests
 * cut a file at each length and damage headers at random. Errors from Parse are expected to start
 * with the path that was passed in.
 */
#include "platform/audio/WavReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "audio/WavBuilder.h"

namespace hw {
namespace {

using Bytes = WavBuilder::Bytes;

// Byte offsets in a canonical file (fmt chunk first, 16-byte fmt, then data).
constexpr size_t kRiffSize = 4, kFmtSize = 16, kFormat = 20, kChannels = 22, kRate = 24,
                 kAlign = 32, kBits = 34, kDataId = 36, kDataSize = 40;

// One file that must decode. The samples in expect are interleaved, so the frame count is their
// number divided by channels.
struct GoodCase {
    const char* label;
    WavBuilder wav;
    int rate, channels;
    std::vector<float> expect;
};

TEST(WavReader, DecodesSampleFormatsLayoutsAndChunkOrders) {
    // 16-bit samples are divided by 32768, so -32768 becomes exactly -1 while 32767 stays just
    // below 1.
    auto stereo22k = WavBuilder::Pcm16(2, {100, -100, 32767, -32768});
    stereo22k.rate = 22050;
    auto extensible = WavBuilder::Float32(2, {0.5f, -0.5f});
    extensible.extensible = true;
    auto padded = WavBuilder::Pcm16(1, {8192});
    // The 3-byte LIST takes up 12 bytes with its pad, and the 7-byte junk chunk below, between fmt
    // and data, takes up 16. A reader that forgot the pad would look for the next chunk header one
    // byte too early.
    padded.before = {{"LIST", {'a', 'b', 'c'}}};  // odd size: padded to even
    padded.after = {{"junk", Bytes(7, 0xEE)}};
    auto dataFirst = WavBuilder::Pcm16(1, {-16384});
    dataFirst.dataFirst = true;
    const GoodCase cases[] = {
        {"16-bit mono",
         WavBuilder::Pcm16(1, {0, 16384, -32768, 32767}),
         44100,
         1,
         {0, 0.5f, -1, 32767 / 32768.0f}},
        {"16-bit stereo",
         stereo22k,
         22050,
         2,
         {100 / 32768.0f, -100 / 32768.0f, 32767 / 32768.0f, -1}},
        {"float mono, past full scale clamped",
         WavBuilder::Float32(1, {0.25f, -1.5f, 1.5f}),
         44100,
         1,
         {0.25f, -1, 1}},
        {"float stereo, extensible header", extensible, 44100, 2, {0.5f, -0.5f}},
        {"odd-sized and unknown chunks", padded, 44100, 1, {0.25f}},
        {"data before fmt", dataFirst, 44100, 1, {-0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ClipResult r = WavReader::Parse(c.wav.Build(), "song.wav", "song");
        // Has to stop the test on failure, because the lines below go through r.clip.
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.clip->name(), "song");
        EXPECT_EQ(r.clip->sampleRate(), c.rate);
        EXPECT_EQ(r.clip->channels(), c.channels);
        EXPECT_EQ(r.clip->frames(), c.expect.size() / c.channels);
        // Exact float comparison works here because a 16-bit value divided by 32768 fits a float
        // without rounding.
        EXPECT_EQ(r.clip->samples(), c.expect);
    }
}

TEST(WavReader, IgnoresBytesPastTheRiffChunk) {
    Bytes b = WavBuilder::Pcm16(1, {1000, 2000}).Build();
    // The RIFF size was written before these bytes were added: it still describes 48 bytes while
    // the buffer now holds 53. A reader that went on to the end of the buffer would take the five
    // extra bytes for a cut-off chunk header.
    b.insert(b.end(), {'t', 'r', 'a', 'i', 'l'});
    ClipResult r = WavReader::Parse(b, "song.wav", "song");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->frames(), 2u);
}

// One file that must be refused. The error text is only a part of the message, looked for anywhere
// in it, so a case can leave out the wording it does not care about.
struct BadCase {
    const char* label;
    std::function<Bytes()> make;
    const char* error;
};

// The file behind the byte offsets above: 12 bytes of RIFF header, 24 of fmt chunk and 8 + 8 of
// data chunk, 52 in all. Messages in the table that quote 52 or "only 8 remain" depend on these
// four samples.
Bytes Mono16() {
    return WavBuilder::Pcm16(1, {1, 2, 3, 4}).Build();
}

// Changes the builder before Build runs, so chunk sizes, and the block align unless it is set,
// follow the change. Use it when the fault should be in the content and not in the sizes.
Bytes With(std::function<void(WavBuilder&)> change) {
    WavBuilder w = WavBuilder::Pcm16(1, {1, 2, 3, 4});
    change(w);
    return w.Build();
}

// Changes bytes after Build, so nothing else in the file follows. Use it to make one header field
// disagree with the rest.
Bytes Patched(std::function<void(Bytes&)> patch) {
    Bytes b = Mono16();
    patch(b);
    return b;
}

TEST(WavReader, RejectsMalformedFilesWithTheFileAndTheFault) {
    const BadCase cases[] = {
        {"empty", [] { return Bytes{}; }, "too short for a WAV header (0 bytes)"},
        {"11 bytes", [] { return Patched([](Bytes& b) { b.resize(11); }); },
         "too short for a WAV header (11 bytes)"},
        {"not RIFF", [] { return Patched([](Bytes& b) { b[3] = 'X'; }); }, "not a RIFF file"},
        {"not WAVE", [] { return Patched([](Bytes& b) { b[11] = 'F'; }); },
         "RIFF file is not of type WAVE"},
        {"RIFF size past the end",
         [] { return Patched([](Bytes& b) { WavBuilder::Set32(b, kRiffSize, 1000); }); },
         "truncated: RIFF header says 1008 bytes, file has 52"},
        {"RIFF size too small",
         [] { return Patched([](Bytes& b) { WavBuilder::Set32(b, kRiffSize, 2); }); },
         "RIFF size 2 is too small"},
        {"data size past the end",
         [] { return Patched([](Bytes& b) { WavBuilder::Set32(b, kDataSize, 9); }); },
         "chunk 'data' at byte 36 says 9 bytes but only 8 remain"},
        {"data size near 4 GiB",
         [] { return Patched([](Bytes& b) { WavBuilder::Set32(b, kDataSize, 0xFFFFFFFF); }); },
         "chunk 'data' at byte 36 says 4294967295 bytes"},
        {"fmt size past the end",
         [] { return Patched([](Bytes& b) { WavBuilder::Set32(b, kFmtSize, 0xFFFFFFF0); }); },
         "chunk 'fmt ' at byte 12 says 4294967280 bytes"},
        {"chunk header cut off",
         [] {
             return Patched([](Bytes& b) {
                 b.insert(b.end(), {'L', 'I', 'S', 'T'});
                 // Raises the RIFF size to 48 to take in the four new bytes. Without this they
                 // would lie past the RIFF chunk and be ignored, instead of being read as half of
                 // an 8-byte chunk header.
                 WavBuilder::Set32(b, kRiffSize, static_cast<uint32_t>(b.size() - 8));
             });
         },
         "truncated chunk header at byte 52"},
        {"unprintable chunk id",
         [] {
             return Patched([](Bytes& b) {
                 b[kDataId] = 0x01;
                 // The size must be wrong too: a chunk with an unknown id is skipped when it fits,
                 // and the error would then be about the missing data chunk and not show the id.
                 WavBuilder::Set32(b, kDataSize, 100);
             });
         },
         "chunk '?ata' at byte 36"},
        {"no fmt chunk", [] { return Patched([](Bytes& b) { b[14] = 'x'; }); }, "no fmt chunk"},
        {"no data chunk", [] { return Patched([](Bytes& b) { b[kDataId] = 'D'; }); },
         "no data chunk"},
        {"two data chunks",
         [] { return With([](WavBuilder& w) {
                  // Lands between fmt and the builder's own data chunk, so that one becomes the
                  // second.
                  w.after = {{"data", Bytes(2, 0)}};
              }); },
         "more than one data chunk"},
        {"two fmt chunks",
         [] { return With([](WavBuilder& w) {
                  // An exact copy of the first fmt chunk, so it is the repeat that is refused and
                  // not a contradiction between the two.
                  w.after = {{"fmt ", w.FmtBody()}};
              }); },
         "more than one fmt chunk"},
        {"fmt chunk too short", [] { return With([](WavBuilder& w) { w.fmtLength = 14; }); },
         "fmt chunk is 14 bytes, needs at least 16"},
        {"compressed format",
         [] { return Patched([](Bytes& b) { WavBuilder::Set16(b, kFormat, 2); }); },
         "unsupported sample format: code 2 with 16 bits"},
        {"8-bit PCM", [] { return With([](WavBuilder& w) { w.bits = 8; }); },
         "code 1 with 8 bits (only 16-bit PCM and 32-bit float)"},
        {"24-bit PCM",
         [] {
             return With([](WavBuilder& w) {
                 w.bits = 24;
                 // Six bytes are two whole 3-byte frames, which leaves the sample format as the
                 // only thing to refuse.
                 w.samples = Bytes(6, 0);
             });
         },
         "code 1 with 24 bits"},
        {"16-bit float", [] { return With([](WavBuilder& w) { w.format = 3; }); },
         "code 3 with 16 bits"},
        {"no channels",
         [] { return Patched([](Bytes& b) { WavBuilder::Set16(b, kChannels, 0); }); },
         "0 channels (only mono and stereo are read)"},
        {"six channels",
         [] { return Patched([](Bytes& b) { WavBuilder::Set16(b, kChannels, 6); }); },
         "6 channels"},
        {"sample rate 0", [] { return Patched([](Bytes& b) { WavBuilder::Set32(b, kRate, 0); }); },
         "sample rate 0 Hz is out of range"},
        {"sample rate absurd",
         [] { return Patched([](Bytes& b) { WavBuilder::Set32(b, kRate, 0xFFFFFFFF); }); },
         "sample rate 4294967295 Hz is out of range"},
        {"block align lies",
         [] { return Patched([](Bytes& b) { WavBuilder::Set16(b, kAlign, 3); }); },
         "block align 3 does not match 1 channels of 16 bits"},
        {"bits lie", [] { return Patched([](Bytes& b) { WavBuilder::Set16(b, kBits, 32); }); },
         "code 1 with 32 bits"},
        {"half a frame", [] { return With([](WavBuilder& w) { w.samples = Bytes(3, 0); }); },
         "data chunk size 3 is not a whole number of 2-byte frames"},
        {"stereo frame cut",
         [] {
             return With([](WavBuilder& w) {
                 w.channels = 2;
                 // Six bytes would be three whole mono frames but are one and a half stereo frames
                 // of 4 bytes.
                 w.samples = Bytes(6, 0);
             });
         },
         "data chunk size 6 is not a whole number of 4-byte frames"},
        {"empty data", [] { return With([](WavBuilder& w) { w.samples.clear(); }); },
         "data chunk holds no samples"},
        {"NaN sample",
         [] {
             return WavBuilder::Float32(1, {0.5f, std::numeric_limits<float>::quiet_NaN()}).Build();
         },
         "sample 1 is not a finite number"},
        {"infinite sample",
         [] { return WavBuilder::Float32(1, {std::numeric_limits<float>::infinity()}).Build(); },
         "sample 0 is not a finite number"},
        {"extensible header too short",
         [] { return Patched([](Bytes& b) { WavBuilder::Set16(b, kFormat, 0xFFFE); }); },
         "extensible fmt chunk is 16 bytes, needs 40"},
        {"extensible with an unknown GUID",
         [] {
             WavBuilder w = WavBuilder::Pcm16(1, {1, 2});
             w.extensible = true;
             Bytes b = w.Build();
             // The fmt body starts at byte 20. Within it the format code is at 24 and the 14 tail
             // bytes at 26 to 39, so this flips the tail's fifth byte and leaves the code itself
             // valid.
             b[20 + 30] ^= 0xFF;  // inside the GUID's tail
             return b;
         },
         "extensible fmt chunk has an unknown sub-format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ClipResult r = WavReader::Parse(c.make(), "sounds/bad.wav", "bad");
        EXPECT_FALSE(r);
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message begins with the path.
        EXPECT_EQ(r.error.rfind("sounds/bad.wav: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

// Every cut of a file with several chunks must be refused cleanly (the sanitizers watch
// for reads past the end).
TEST(WavReader, RefusesEveryTruncation) {
    WavBuilder w = WavBuilder::Float32(2, {0.1f, 0.2f, 0.3f, 0.4f});
    w.before = {{"LIST", Bytes(5, 'x')}};
    w.extensible = true;
    const Bytes full = w.Build();
    // The whole file must parse first, or the refusals below would prove nothing about the cuts.
    ASSERT_TRUE(WavReader::Parse(full, "cut.wav", "cut"));
    // The file is 12 + 14 + 48 + 24 = 98 bytes long, and n runs from 0 to 97. The RIFF size, once
    // it is inside the cut, still claims all 98.
    for (size_t n = 0; n < full.size(); ++n) {
        ClipResult r = WavReader::Parse(std::span(full.data(), n), "cut.wav", "cut");
        EXPECT_FALSE(r) << "cut at " << n;
        EXPECT_EQ(r.error.rfind("cut.wav: ", 0), 0u) << r.error;
    }
}

// Random damage to the headers: each result is either a consistent clip or an error.
TEST(WavReader, SurvivesDamagedHeaders) {
    WavBuilder w = WavBuilder::Pcm16(2, {1, -1, 300, -300, 32767, -32768});
    w.after = {{"cue ", Bytes(4, 0)}};
    const Bytes good = w.Build();
    // The fixed seed makes the same damage on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    int decoded = 0;
    for (int iter = 0; iter < 3000; ++iter) {
        Bytes b = good;
        const int hits = 1 + static_cast<int>(rng() % 4);
        for (int h = 0; h < hits; ++h) {
            // The file has 68 bytes, with samples from byte 56 on, so this reaches the headers and
            // the first 8 sample bytes. The single-byte write below has no check of its own and
            // relies on the file being at least 64 bytes long.
            const size_t at = rng() % 64;
            if (rng() % 3 == 0 && at + 4 <= b.size())
                WavBuilder::Set32(b, at, static_cast<uint32_t>(rng()));
            else
                b[at] = static_cast<unsigned char>(rng());
        }
        // Comes after the writes, which need the full length. The remainder is less than the size,
        // so this shortens the file, possibly to nothing.
        if (rng() % 4 == 0) b.resize(rng() % b.size());
        ClipResult r = WavReader::Parse(b, "noise.wav", "noise");
        if (!r) {
            EXPECT_EQ(r.error.rfind("noise.wav: ", 0), 0u) << r.error;
            continue;
        }
        ++decoded;
        const AudioClip& c = *r.clip;
        EXPECT_TRUE(c.channels() == 1 || c.channels() == 2);
        // A damaged channel count or data size that still passes must give whole frames, with
        // nothing left over.
        EXPECT_EQ(c.samples().size(), c.frames() * c.channels());
        for (float v : c.samples()) EXPECT_TRUE(std::isfinite(v) && std::abs(v) <= 1);
    }
    EXPECT_GT(decoded, 0);  // some damage (unknown chunk ids, sample bytes) is harmless
}

TEST(WavReader, NamesAFileThatCannotBeOpened) {
    ClipResult r = WavReader::ReadFile("/nonexistent/dir/x.wav", "x");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "/nonexistent/dir/x.wav: cannot open file");
}

}  // namespace
}  // namespace hw
