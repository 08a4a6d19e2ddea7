// A three-dimensional texture (a stack of layers a framebuffer can render
// into one at a time). Not used by the game itself.
#pragma once

#include "gl/texture.h"

class Texture3D : public Texture {
public:
    explicit Texture3D(IFormat format, bool compressed = false, bool srgb = false)
        : Texture(GL_TEXTURE_3D, format, compressed, srgb, true) {}
};
