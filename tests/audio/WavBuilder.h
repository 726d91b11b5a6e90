/*
 * Turns header fields and raw sample bytes into a RIFF/WAVE image in memory. Pcm16 and Float32
 * fill in the fields for plain files, a test may then change them, and Build lays out the chunks
 * and takes the chunk and RIFF sizes from the bytes it has gathered. Set16 and Set32 work on the
 * finished bytes instead, so a value they change no longer has to agree with the rest of the file.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Builds WAV files byte by byte, so that tests can also make them wrong on purpose.
struct WavBuilder {
    using Bytes = std::vector<unsigned char>;

    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    std::optional<uint16_t> blockAlign;  // default: channels * bits / 8
    bool extensible = false;             // WAVE_FORMAT_EXTENSIBLE carrying `format`
    Bytes samples;                       // the data chunk's body
    std::vector<std::pair<std::string, Bytes>> before, after;  // chunks around fmt
    bool dataFirst = false;                                    // data chunk before fmt
    std::optional<size_t> fmtLength;  // cut the fmt chunk's body to this many bytes

    static WavBuilder Pcm16(uint16_t channels, const std::vector<int16_t>& s) {
        WavBuilder w;
        w.channels = channels;
        for (int16_t v : s) Put16(w.samples, static_cast<uint16_t>(v));
        return w;
    }
    static WavBuilder Float32(uint16_t channels, const std::vector<float>& s) {
        WavBuilder w;
        w.format = 3;
        w.bits = 32;
        w.channels = channels;
        for (float v : s) {
            uint32_t u;
            // Copies the float's bit pattern, not its value: 0.5f is 0x3F000000 and ends up in the
            // file as 00 00 00 3F.
            std::memcpy(&u, &v, 4);
            Put32(w.samples, u);
        }
        return w;
    }

    Bytes FmtBody() const {
        Bytes f;
        Put16(f, extensible ? 0xFFFE : format);
        Put16(f, channels);
        Put32(f, rate);
        const uint16_t align = blockAlign.value_or(static_cast<uint16_t>(channels * bits / 8));
        Put32(f, rate * align);
        Put16(f, align);
        Put16(f, bits);
        if (extensible) {
            // Counts the bytes that follow this field: 2 + 4 + 2 + 14 = 22, which brings the body
            // to 40 bytes.
            Put16(f, 22);
            Put16(f, bits);
            Put32(f, channels == 2 ? 3 : 4);
            Put16(f, format);
            const unsigned char tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            f.insert(f.end(), tail, tail + 14);
        }
        // Chunk takes the size field from the shortened body, so the file's sizes still add up and
        // the short fmt chunk is its only fault.
        if (fmtLength) f.resize(*fmtLength);
        return f;
    }

    Bytes Build() const {
        Bytes body = {'W', 'A', 'V', 'E'};
        for (const auto& [id, b] : before) Chunk(body, id, b);
        if (dataFirst) Chunk(body, "data", samples);
        Chunk(body, "fmt ", FmtBody());
        for (const auto& [id, b] : after) Chunk(body, id, b);
        if (!dataFirst) Chunk(body, "data", samples);
        Bytes out = {'R', 'I', 'F', 'F'};
        // Covers WAVE and the chunks but not these first 8 bytes: a 52-byte file says 44.
        Put32(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

    static void Chunk(Bytes& out, const std::string& id, const Bytes& b) {
        out.insert(out.end(), id.begin(), id.end());
        Put32(out, static_cast<uint32_t>(b.size()));
        out.insert(out.end(), b.begin(), b.end());
        // The pad byte is left out of the size field: a 3-byte body says 3 but takes up 8 + 3 + 1
        // = 12 bytes.
        if (b.size() % 2) out.push_back(0);
    }
    static void Put16(Bytes& b, uint16_t v) {
        b.push_back(static_cast<unsigned char>(v & 0xFF));
        b.push_back(static_cast<unsigned char>(v >> 8));
    }
    static void Put32(Bytes& b, uint32_t v) {
        Put16(b, static_cast<uint16_t>(v & 0xFFFF));
        Put16(b, static_cast<uint16_t>(v >> 16));
    }
    // Overwrites four bytes in place, lowest first. The index is not checked, so at + 4 must not
    // exceed b.size().
    static void Set32(Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
    static void Set16(Bytes& b, size_t at, uint16_t v) {
        b[at] = static_cast<unsigned char>(v & 0xFF);
        b[at + 1] = static_cast<unsigned char>(v >> 8);
    }
};
