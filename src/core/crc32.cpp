/*
 * Computes CRC-32 one byte at a time from a table built on the first call.
 */
#include "core/crc32.h"

#include <array>

namespace {

std::array<uint32_t, 256> makeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

} // namespace

uint32_t crc32(const void* data, size_t size, uint32_t crc)
{
    static const std::array<uint32_t, 256> TABLE = makeTable();
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Inverted here and again on return, so a previous result can be passed in to continue over
    // the next block. With size 0 the inversions cancel out.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = TABLE[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}
