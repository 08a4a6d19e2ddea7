#include "audio/mpegprobe.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

const size_t SCAN_BYTES = 64 * 1024;

// Bit rates in kbit/s by [table][index]; tables: MPEG-1 layer I, II, III,
// MPEG-2/2.5 layer I, MPEG-2/2.5 layers II and III. Index 0 (free format) and
// 15 (invalid) are rejected before the lookup.
const int BITRATES[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
const int SAMPLE_RATES[3] = {44100, 48000, 32000};

// Length in bytes of the frame whose header starts at p, 0 when p holds no
// valid header.
size_t frameLength(const uint8_t* p)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return 0;
    const int version = (p[1] >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
    const int layer = 4 - ((p[1] >> 1) & 3); // 1..3; 4 means reserved
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 ||
        (p[3] & 3) == 2)
        return 0;
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const long bitrate = BITRATES[table][bitrateIndex] * 1000L;
    const long rate = SAMPLE_RATES[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    if (layer == 1)
        return static_cast<size_t>((12 * bitrate / rate + padding) * 4);
    const long factor = (layer == 3 && !mpeg1) ? 72 : 144;
    return static_cast<size_t>(factor * bitrate / rate + padding);
}

} // namespace

namespace {

std::vector<uint8_t> readBytes(std::ifstream& in, size_t count)
{
    std::vector<uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

} // namespace

bool containsMpegAudio(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    const std::vector<uint8_t> head = readBytes(in, 10);
    std::streamoff start = 0;
    if (head.size() == 10 && head[0] == 'I' && head[1] == 'D' && head[2] == '3') {
        // ID3v2: a 10-byte header, then a 28-bit "synchsafe" size; cover
        // pictures can make the tag far longer than the scanned window.
        start = 10 + ((std::streamoff(head[6] & 0x7F) << 21) | (std::streamoff(head[7] & 0x7F) << 14) |
                      (std::streamoff(head[8] & 0x7F) << 7) | std::streamoff(head[9] & 0x7F));
    }
    in.clear();
    in.seekg(start);
    const std::vector<uint8_t> bytes = readBytes(in, SCAN_BYTES);
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        const size_t length = frameLength(&bytes[i]);
        if (length == 0)
            continue;
        const size_t next = i + length;
        // A file of a single frame ends right after it.
        if (next == bytes.size() || (next + 4 <= bytes.size() && frameLength(&bytes[next]) != 0))
            return true;
    }
    return false;
}
