#include "platform/audio/WavReader.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace hw {

namespace {

uint16_t U16(std::span<const unsigned char> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t U32(std::span<const unsigned char> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

bool Tag(std::span<const unsigned char> b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

// Chunk ids are shown in messages; keep unprintable bytes from garbling them.
std::string PrintableTag(std::span<const unsigned char> b, size_t at) {
    std::string s;
    for (size_t i = 0; i < 4; ++i) {
        unsigned char c = b[at + i];
        s += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    }
    return s;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The 14 bytes that follow the format code in an extensible header's sub-format GUID.
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

ClipResult WavReader::ReadFile(const std::filesystem::path& path, std::string clipName) {
    const std::string source = path.string();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return ClipResult::Fail(fmt::format("{}: cannot open file", source));
    const std::streamoff size = in.tellg();
    if (size < 0) return ClipResult::Fail(fmt::format("{}: cannot read file", source));
    if (static_cast<uint64_t>(size) > kMaxFileBytes)
        return ClipResult::Fail(fmt::format("{}: file is {} bytes, larger than the {} allowed",
                                            source, size, kMaxFileBytes));
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return ClipResult::Fail(fmt::format("{}: cannot read file", source));
    return Parse(bytes, source, std::move(clipName));
}

ClipResult WavReader::Parse(std::span<const unsigned char> b, std::string_view source,
                            std::string clipName) {
    auto fail = [&](const std::string& what) {
        return ClipResult::Fail(fmt::format("{}: {}", source, what));
    };

    if (b.size() < 12) return fail(fmt::format("too short for a WAV header ({} bytes)", b.size()));
    if (!Tag(b, 0, "RIFF")) return fail("not a RIFF file");
    if (!Tag(b, 8, "WAVE")) return fail("RIFF file is not of type WAVE");
    const uint64_t riffEnd = 8 + static_cast<uint64_t>(U32(b, 4));
    if (riffEnd < 12) return fail(fmt::format("RIFF size {} is too small", U32(b, 4)));
    if (riffEnd > b.size())
        return fail(
            fmt::format("truncated: RIFF header says {} bytes, file has {}", riffEnd, b.size()));

    std::optional<std::span<const unsigned char>> fmtChunk, dataChunk;
    size_t pos = 12;
    while (pos < riffEnd) {
        if (riffEnd - pos < 8) return fail(fmt::format("truncated chunk header at byte {}", pos));
        const std::string id = PrintableTag(b, pos);
        const uint64_t size = U32(b, pos + 4);
        const size_t body = pos + 8;
        if (size > riffEnd - body)
            return fail(fmt::format("chunk '{}' at byte {} says {} bytes but only {} remain", id,
                                    pos, size, riffEnd - body));
        auto chunk = b.subspan(body, static_cast<size_t>(size));
        if (Tag(b, pos, "fmt ")) {
            if (fmtChunk) return fail("more than one fmt chunk");
            fmtChunk = chunk;
        } else if (Tag(b, pos, "data")) {
            if (dataChunk) return fail("more than one data chunk");
            dataChunk = chunk;
        }
        // Chunks are padded to an even length.
        pos = body + static_cast<size_t>(size) + static_cast<size_t>(size & 1);
    }
    if (!fmtChunk) return fail("no fmt chunk");
    if (!dataChunk) return fail("no data chunk");

    const auto f = *fmtChunk;
    if (f.size() < 16)
        return fail(fmt::format("fmt chunk is {} bytes, needs at least 16", f.size()));
    uint16_t format = U16(f, 0);
    const uint16_t channels = U16(f, 2);
    const uint32_t rate = U32(f, 4);
    const uint16_t blockAlign = U16(f, 12);
    const uint16_t bits = U16(f, 14);
    if (format == kFormatExtensible) {
        if (f.size() < 40)
            return fail(fmt::format("extensible fmt chunk is {} bytes, needs 40", f.size()));
        if (std::memcmp(f.data() + 26, kGuidTail, sizeof kGuidTail) != 0)
            return fail("extensible fmt chunk has an unknown sub-format");
        format = U16(f, 24);
    }
    if (channels != 1 && channels != 2)
        return fail(fmt::format("{} channels (only mono and stereo are read)", channels));
    if (rate < 1000 || rate > 384000)
        return fail(fmt::format("sample rate {} Hz is out of range", rate));
    const bool pcm16 = format == kFormatPcm && bits == 16;
    const bool float32 = format == kFormatFloat && bits == 32;
    if (!pcm16 && !float32)
        return fail(fmt::format(
            "unsupported sample format: code {} with {} bits (only 16-bit PCM and 32-bit float)",
            format, bits));
    const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    if (blockAlign != frameBytes)
        return fail(fmt::format("block align {} does not match {} channels of {} bits", blockAlign,
                                channels, bits));

    const auto d = *dataChunk;
    if (d.empty()) return fail("data chunk holds no samples");
    if (d.size() % frameBytes != 0)
        return fail(fmt::format("data chunk size {} is not a whole number of {}-byte frames",
                                d.size(), frameBytes));

    std::vector<float> samples(d.size() / (bits / 8));
    for (size_t i = 0; i < samples.size(); ++i) {
        if (pcm16) {
            samples[i] = static_cast<float>(static_cast<int16_t>(U16(d, i * 2))) / 32768.0f;
        } else {
            const uint32_t raw = U32(d, i * 4);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            if (!std::isfinite(v)) return fail(fmt::format("sample {} is not a finite number", i));
            // Float files may run past full scale; everything downstream expects [-1, 1].
            samples[i] = std::fmax(-1.0f, std::fmin(1.0f, v));
        }
    }
    return {std::make_shared<AudioClip>(std::move(clipName), static_cast<int>(rate), channels,
                                        std::move(samples)),
            {}};
}

}  // namespace hw
