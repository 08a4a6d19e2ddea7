// The texture the game creates: a 2D image, by default in power-of-two
// storage. An image of any size is uploaded at the storage's corner;
// maxU()/maxV() tell how much of the storage it covers.
#pragma once

#include "gl/texture.h"

class Texture2D : public Texture {
public:
    // Render targets take storage of exactly the image's size: rounded up,
    // a 1280x720 frame would keep 2048x1024 texels, nearly twice the memory,
    // all of it cleared by the driver, and the blur's steps (fractions of
    // the image) would land on texels spaced by the rounding, not the image.
    enum class Storage { POWER_OF_TWO, EXACT };

    explicit Texture2D(IFormat format, bool compressed = false, bool srgb = false,
                       Storage storage = Storage::POWER_OF_TWO);

    // Uploads an image (data may be null to allocate only). Storage is kept
    // when the size is unchanged and reallocated otherwise.
    void setImage(int level, int width, int height, Format format, Type type, const void* data,
                  bool mipmaps);
    // Sets every texel of a level, including those outside the image.
    void fill(int level, float r, float g, float b, float a);
};
