// Writes small RGBA PNG files for test fixtures, with no library: the image
// data goes into uncompressed deflate blocks, which every decoder reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// pixels: width * height entries, top row first, red in the lowest byte and
// alpha in the highest (the layout SDLImage and Image use).
void writePNG(const std::string& fileName, int width, int height, const std::vector<uint32_t>& pixels);

// The same file as bytes, for tests that damage it on purpose.
std::string encodePNG(int width, int height, const std::vector<uint32_t>& pixels);
