// A one-dimensional texture. The game draws nothing with one; it completes
// the family so that framebuffer attachments can name every texture kind.
#pragma once

#include "gl/texture.h"

class Texture1D : public Texture {
public:
    explicit Texture1D(IFormat format, bool compressed = false, bool srgb = false)
        : Texture(GL_TEXTURE_1D, format, compressed, srgb, true) {}
};
