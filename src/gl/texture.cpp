/*
 * Creates and deletes GL texture names, maps a requested format to the internal format GL
 * receives, and answers size queries for a derived class's image. The constructor picks the
 * format, then generates the name and sets filters and wrapping. Parameter changes and mipmap
 * builds bind through GLState's unit table first, because GL applies them to the active unit's
 * texture. The size queries work from width_, height_ and depth_, which stay 0 until a derived
 * class uploads and records them.
 */
#include "gl/texture.h"

#include "gl/currentstate.h"
#include "gl/glstate.h"
#include "gl/textureunit.h"
#include "core/assert.h"
#include "core/logger.h"

#include <algorithm>
#include <vector>

namespace {

bool isKnownFormat(Texture::IFormat format) {
    switch (format) {
    case Texture::INTENSITY: case Texture::INTENSITY16F: case Texture::INTENSITY32F:
    case Texture::ALPHA: case Texture::ALPHA16F: case Texture::ALPHA32F:
    case Texture::LUMINANCE: case Texture::LUMINANCE16F: case Texture::LUMINANCE32F:
    case Texture::RGB: case Texture::RGB16F: case Texture::RGB32F:
    case Texture::RGBA: case Texture::RGBA16F: case Texture::RGBA32F:
        return true;
    }
    return false;
}

// The driver's compressed formats never change during a run: ask once.
bool driverCompresses(GLenum format) {
    // Filled on the first call, so a GL context must be current by then. A count of 0 leaves the
    // list empty, and compressedFormat() then falls back to the generic formats.
    static const std::vector<GLint> formats = [] {
        GLint count = 0;
        glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
        std::vector<GLint> list(std::max(count, 0));
        if (count > 0)
            glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, list.data());
        return list;
    }();
    return std::find(formats.begin(), formats.end(), static_cast<GLint>(format)) != formats.end();
}

// The sRGB twin of a linear format; formats without one stay linear.
GLenum srgbTwin(GLenum format) {
    switch (format) {
    case GL_RGB: return GL_SRGB_EXT;
    case GL_RGB8: return GL_SRGB8_EXT;
    case GL_RGBA: return GL_SRGB_ALPHA_EXT;
    case GL_RGBA8: return GL_SRGB8_ALPHA8_EXT;
    case GL_LUMINANCE_ALPHA: return GL_SLUMINANCE_ALPHA_EXT;
    case GL_LUMINANCE8_ALPHA8: return GL_SLUMINANCE8_ALPHA8_EXT;
    case GL_LUMINANCE: return GL_SLUMINANCE_EXT;
    case GL_LUMINANCE8: return GL_SLUMINANCE8_EXT;
    case GL_COMPRESSED_RGB: return GL_COMPRESSED_SRGB_EXT;
    case GL_COMPRESSED_RGBA: return GL_COMPRESSED_SRGB_ALPHA_EXT;
    case GL_COMPRESSED_LUMINANCE: return GL_COMPRESSED_SLUMINANCE_EXT;
    case GL_COMPRESSED_LUMINANCE_ALPHA: return GL_COMPRESSED_SLUMINANCE_ALPHA_EXT;
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT: return GL_COMPRESSED_SRGB_S3TC_DXT1_EXT;
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT: return GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT;
    default: return format;
    }
}

} // namespace

Texture::Texture(GLenum target, IFormat format, bool compressed, bool srgb, bool powerOfTwo)
    : glState_(currentGLState()), target_(target) {
    // compressedFormat() is virtual, but during this constructor the call reaches Texture's own
    // version, so an override in a derived class has no say in internalFormat_.
    internalFormat_ = chooseInternalFormat(format, compressed, srgb);
    glGenTextures(1, &handle_);
    // The setters bind the new texture, so it gets a unit right away.
    setMinFilter(NEAREST);
    // Neither filter reads mip levels, so a texture with only level 0 is complete; GL's default
    // minification filter would need mipmaps.
    setMagFilter(NEAREST);
    setWrapS(CLAMP_TO_EDGE);
    setWrapT(CLAMP_TO_EDGE);
    // Every upload of the engine passes tightly packed rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    powerOfTwo_ = powerOfTwo;
    glState_.check();
}

Texture::~Texture() {
    // Report an error left pending by earlier code first, so the unit table's
    // own check below sees only what unbinding does.
    glState_.checkOnRelease();
    glState_.textureUnits().unbind(*this);
    glDeleteTextures(1, &handle_);
    glState_.checkOnRelease();
}

GLenum Texture::chooseInternalFormat(IFormat format, bool compressed, bool srgb) {
    ORBIVEX_ASSERT(isKnownFormat(format));
    // Compression is settled first because srgbTwin() also maps compressed formats: RGB with both
    // flags becomes DXT1 where the driver lists it, then the sRGB form of DXT1. Without the
    // extension the linear format stays.
    GLenum result = compressed ? compressedFormat(format) : static_cast<GLenum>(format);
    if (srgb) {
        if (!GLEW_EXT_texture_sRGB)
            FileLogger::instance().log(Logger::WTF, "EXT_texture_sRGB is not loaded ! Textures will be wrong");
        else
            result = srgbTwin(result);
    }
    return result;
}

GLenum Texture::compressedFormat(IFormat format) {
    switch (format) {
    case INTENSITY: return GL_COMPRESSED_INTENSITY;
    case ALPHA: return GL_COMPRESSED_ALPHA;
    case LUMINANCE: return GL_COMPRESSED_LUMINANCE;
    case RGB:
        // The generic format leaves the choice of compression scheme to the driver.
        return driverCompresses(GL_COMPRESSED_RGB_S3TC_DXT1_EXT) ? GL_COMPRESSED_RGB_S3TC_DXT1_EXT
                                                                 : GL_COMPRESSED_RGB;
    case RGBA:
        return driverCompresses(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT) ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
                                                                  : GL_COMPRESSED_RGBA;
    default:
        // Only the 8-bit formats have compressed forms.
        ORBIVEX_ASSERT(!"compressed format requested for a float format");
        return 0;
    }
}

int Texture::nextPowerOfTwo(int size) {
    int power = 1;
    // The loop stops after 30 doublings, at 1073741824, so the shift cannot overflow an int. 720
    // gives 1024, while 1024 stays 1024.
    for (int k = 0; k < 30 && power < size; ++k)
        power <<= 1;
    return power;
}

namespace {
int storageSize(int imageSize, bool powerOfTwo, int level) {
    // Rounds before halving, as GL derives mip sizes from level 0: 720 is stored as 1024, so level
    // 2 has 256. No level goes below 1, so the result is 1 even before an upload.
    const int stored = powerOfTwo ? Texture::nextPowerOfTwo(imageSize) : imageSize;
    return std::max(1, stored >> level);
}

float extent(int imageSize, bool powerOfTwo, int level) {
    if (!powerOfTwo)
        return 1.0f;
    // Both sizes are halved with truncation, so the fraction can shift between levels: 720 in 1024
    // gives 0.703125 at level 0 but 22/32, or 0.6875, at level 5.
    return static_cast<float>(std::max(1, imageSize >> level)) /
           static_cast<float>(storageSize(imageSize, true, level));
}
} // namespace

int Texture::width(int level) const { return storageSize(width_, powerOfTwo_, level); }
int Texture::height(int level) const { return storageSize(height_, powerOfTwo_, level); }
int Texture::depth(int level) const { return storageSize(depth_, powerOfTwo_, level); }
float Texture::minU(int) const { return 0.0f; }
float Texture::minV(int) const { return 0.0f; }
float Texture::minW(int) const { return 0.0f; }
float Texture::maxU(int level) const { return extent(width_, powerOfTwo_, level); }
float Texture::maxV(int level) const { return extent(height_, powerOfTwo_, level); }
float Texture::maxW(int level) const { return extent(depth_, powerOfTwo_, level); }

int Texture::bind() { return glState_.textureUnits().bind(*this); }

void Texture::setParameter(GLenum name, GLint value) {
    bind();
    glTexParameteri(target_, name, value);
    glState_.check();
}

void Texture::setMinFilter(Filter filter) { setParameter(GL_TEXTURE_MIN_FILTER, filter); }
void Texture::setMagFilter(Filter filter) { setParameter(GL_TEXTURE_MAG_FILTER, filter); }
void Texture::setWrapS(Wrap wrap) { setParameter(GL_TEXTURE_WRAP_S, wrap); }
void Texture::setWrapT(Wrap wrap) { setParameter(GL_TEXTURE_WRAP_T, wrap); }

// Builds the smaller levels from the whole of level 0, including storage texels outside the image.
// They are sampled only once setMinFilter() selects a mipmap filter.
void Texture::generateMipmaps() {
    bind();
    glGenerateMipmapEXT(target_);
    glState_.check();
}
