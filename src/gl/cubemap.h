// A cube-map texture; Face names its six images. Not used by the game itself.
#pragma once

#include "gl/texture.h"

class CubeMap : public Texture {
public:
    enum Face {
        POSITIVE_X = 0x8515, NEGATIVE_X = 0x8516, POSITIVE_Y = 0x8517,
        NEGATIVE_Y = 0x8518, POSITIVE_Z = 0x8519, NEGATIVE_Z = 0x851A
    };

    explicit CubeMap(IFormat format, bool compressed = false, bool srgb = false)
        : Texture(GL_TEXTURE_CUBE_MAP, format, compressed, srgb, true) {}
};
