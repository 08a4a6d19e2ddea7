/*
 * Copies a decoded surface into a tightly packed vector, so the pixels outlive the SDLImage they
 * came from.
 */
#include "sdl/image.h"

#include "sdl/sdlimage.h"

#include <cstring>

Image::Image(SDLImage& image) { copyFrom(image); }

Image::Image(const std::string& fileName) {
    SDLImage image(fileName);
    copyFrom(image);
}

void Image::copyFrom(SDLImage& image) {
    width_ = image.width();
    height_ = image.height();
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0u);
    image.lock();
    // Row by row: a surface's pitch may be wider than its pixels.
    const auto* source = static_cast<const unsigned char*>(image.pixels());
    // The pitch counts bytes, the vector counts pixels: with width 3, row 2 starts at element 6
    // and takes 12 bytes.
    const size_t pitch = static_cast<size_t>(image.surface()->pitch);
    for (int y = 0; y < height_; ++y)
        std::memcpy(&pixels_[static_cast<size_t>(y) * width_], source + y * pitch,
                    static_cast<size_t>(width_) * 4);
    image.unlock();
}
