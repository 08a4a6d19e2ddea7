// A CPU copy of a picture's pixels in the RGBA layout of SDLImage, for code
// that inspects pixels rather than drawing them (the font measures its
// glyphs with it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SDLImage;

class Image {
public:
    explicit Image(SDLImage& image);
    // Loads through a temporary SDLImage; raises SDLError like it.
    explicit Image(const std::string& fileName);

    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major, top row first; red in the lowest byte, alpha in the highest.
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    uint32_t pixel(int x, int y) const { return pixels_.at(static_cast<size_t>(y) * width_ + x); }

private:
    void copyFrom(SDLImage& image);

    std::vector<uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};
