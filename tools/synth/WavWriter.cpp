/*
 * Writes a header of 44 bytes followed by the samples. Numbers go out byte by byte, lowest first,
 * so the file does not depend on the machine's byte order. The sizes come from the sample count
 * beforehand, so the header needs no patching afterwards.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace synth {
namespace {

void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.write(b, 4);
}

}  // namespace

bool WriteWav(const std::string& path, const Buffer& buffer) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto rate = static_cast<std::uint32_t>(buffer.sampleRate());
    const auto dataBytes = static_cast<std::uint32_t>(buffer.size() * 2);
    out.write("RIFF", 4);
    // Counts the bytes after this field: 36 of header plus the data, so 1000 samples give 2036.
    put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);        // PCM header size
    put16(out, 1);         // PCM
    put16(out, 1);         // mono
    put32(out, rate);
    put32(out, rate * 2);  // bytes per second
    put16(out, 2);         // block align
    put16(out, 16);        // bits per sample
    out.write("data", 4);
    put32(out, dataBytes);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const float s = std::clamp(buffer[i], -1.0f, 1.0f);
        // Scaling by 32767 maps both -1 and 1 inside the 16-bit range; 32768 would overflow at 1.
        const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        put16(out, static_cast<std::uint16_t>(v));
    }
    return static_cast<bool>(out);
}

}  // namespace synth
