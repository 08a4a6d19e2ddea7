/*
 * Allocates, uploads and fills 2D images, logging each construction. setImage() keeps or
 * reallocates the storage by comparing the new size with the one it recorded last, and that record
 * then drives the size queries of the base class. fill() takes its extent from those queries, so
 * it needs a setImage() call first.
 */
#include "gl/texture2d.h"

#include "gl/glstate.h"
#include "core/format.h"
#include "core/logger.h"

#include <algorithm>
#include <vector>

namespace {
std::string arguments(Texture::IFormat format, bool compressed, bool srgb) {
    return strFormat("(%d, %s, %s)", static_cast<int>(format), compressed ? "true" : "false",
                     srgb ? "true" : "false");
}

// Opens the constructor's log step before the base class creates the texture.
GLenum announce(Texture::IFormat format, bool compressed, bool srgb) {
    FileLogger::instance().log(Logger::INFO, ">Texture2D.this" + arguments(format, compressed, srgb));
    return GL_TEXTURE_2D;
}
} // namespace

Texture2D::Texture2D(IFormat format, bool compressed, bool srgb, Storage storage)
    : Texture(announce(format, compressed, srgb), format, compressed, srgb, storage == Storage::POWER_OF_TWO) {
    FileLogger::instance().log(Logger::INFO, "<Texture2D.this" + arguments(format, compressed, srgb));
}

void Texture2D::setImage(int level, int width, int height, Format format, Type type, const void* data,
                         bool mipmaps) {
    bind();
    const GLenum pixelFormat = static_cast<GLenum>(format);
    // width_ is 0 until the first upload, so the first call goes on to allocate. With an unchanged
    // size and null data the old texels stay as they are.
    if (width_ != 0 && width == width_ && height == height_) {
        if (data != nullptr) {
            glTexSubImage2D(target_, level, 0, 0, width, height, pixelFormat, type, data);
            glState_.check();
        }
    } else if (powerOfTwo_) {
        // Allocates without data, since the image is smaller than the storage unless both sides
        // are powers of two. A 640x480 image gets 1024x512, so maxU() is 0.625 and maxV() 0.9375;
        // the texels beyond it stay undefined.
        glTexImage2D(target_, level, internalFormat_, nextPowerOfTwo(width), nextPowerOfTwo(height), 0,
                     pixelFormat, type, nullptr);
        if (data != nullptr) {
            bind();
            glTexSubImage2D(target_, level, 0, 0, width, height, pixelFormat, type, data);
            glState_.check();
        }
    } else {
        glTexImage2D(target_, level, internalFormat_, width, height, 0, pixelFormat, type, data);
    }
    if (mipmaps) {
        bind();
        glGenerateMipmapEXT(target_);
        glState_.check();
    }
    glState_.check();
    // Recorded last, because the comparison above needs the previous size.
    width_ = width;
    height_ = height;
    depth_ = 1;
}

void Texture2D::fill(int level, float r, float g, float b, float a) {
    // A band of rows at a time: a buffer for the whole level would be tens of
    // megabytes for a window-sized target, every page of it faulted in and
    // zeroed before being written, and would raise the game's peak memory.
    constexpr size_t BAND_TEXELS = 16384;
    const int levelWidth = width(level);
    const int levelHeight = height(level);
    if (levelWidth <= 0 || levelHeight <= 0)
        return;
    // A level 2048 wide gets bands of 16384 / 2048 = 8 rows. The clamp keeps one row for levels
    // wider than 16384 and no more rows than a small level has.
    const int bandRows = static_cast<int>(std::clamp<size_t>(BAND_TEXELS / static_cast<size_t>(levelWidth), 1,
                                                             static_cast<size_t>(levelHeight)));
    const size_t texels = static_cast<size_t>(levelWidth) * static_cast<size_t>(bandRows);
    std::vector<float> band(texels * 4);
    for (size_t i = 0; i < texels; ++i) {
        band[i * 4 + 0] = r;
        band[i * 4 + 1] = g;
        band[i * 4 + 2] = b;
        band[i * 4 + 3] = a;
    }
    bind();
    // The last band is cut to the rows left: at 1000x700 the bands have 16 rows, and the one
    // starting at row 688 uploads 12.
    for (int y = 0; y < levelHeight; y += bandRows)
        glTexSubImage2D(target_, level, 0, y, levelWidth, std::min(bandRows, levelHeight - y), GL_RGBA, GL_FLOAT,
                        band.data());
    glState_.check();
}
