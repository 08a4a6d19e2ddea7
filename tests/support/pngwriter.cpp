/*
 * Builds a complete PNG in memory and optionally writes it to disk. Pixels become filtered rows,
 * the rows become a zlib stream of stored blocks, and that stream goes into a chunk between the
 * header and the end marker. Two checksums are involved: Adler-32 closes the zlib stream, CRC-32
 * closes each chunk.
 */
#include "support/pngwriter.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

uint32_t adler32(const std::string& bytes) {
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

void putBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

// The length counts the data alone, while the CRC covers the four type letters and the data.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    putBigEndian(out, crc32(body));
}

} // namespace

std::string encodePNG(int width, int height, const std::vector<uint32_t>& pixels) {
    // The cast comes before the multiplication so that the product is computed in size_t and
    // cannot overflow int.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
        throw std::invalid_argument("encodePNG: pixel count does not match the size");

    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0'); // filter: none
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
            for (int shift = 0; shift < 32; shift += 8)
                raw.push_back(static_cast<char>((pixel >> shift) & 0xFFu));
        }
    }

    std::string zlib = "\x78\x01";
    // A stored block holds at most 65535 bytes, so longer data is split and only the final block
    // carries the last flag. Each block gives its length and the complement, low byte first: a 2 x
    // 1 image has 1 + 8 = 9 raw bytes, written as 09 00 F6 FF.
    for (size_t offset = 0; offset < raw.size() || offset == 0; offset += 65535) {
        const size_t length = std::min<size_t>(65535, raw.size() - offset);
        const bool last = offset + length >= raw.size();
        zlib.push_back(last ? '\1' : '\0');
        zlib.push_back(static_cast<char>(length & 0xFF));
        zlib.push_back(static_cast<char>(length >> 8));
        zlib.push_back(static_cast<char>(~length & 0xFF));
        zlib.push_back(static_cast<char>((~length >> 8) & 0xFF));
        zlib += raw.substr(offset, length);
        if (last)
            break;
    }
    // The checksum is of the uncompressed rows, without the block headers.
    putBigEndian(zlib, adler32(raw));

    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", "");
    return png;
}

void writePNG(const std::string& fileName, int width, int height, const std::vector<uint32_t>& pixels) {
    std::ofstream file(fileName, std::ios::binary);
    const std::string bytes = encodePNG(width, height, pixels);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends up here, because writing to the failed stream leaves it failed.
    if (!file)
        throw std::runtime_error("writePNG: cannot write " + fileName);
}
