// Base of the texture family: owns one GL texture name, chooses its internal
// format (compressed and sRGB variants included) and reports the extent of
// the image inside its storage. Storage may be rounded up to powers of two,
// so drawing code uses maxU()/maxV() instead of 1.0 for the image's far edge.
#pragma once

#include <GL/glew.h>

class GLState;

class Texture {
public:
    enum IFormat {
        INTENSITY = 0x8049, INTENSITY16F = 0x881D, INTENSITY32F = 0x8817,
        ALPHA = 0x1906, ALPHA16F = 0x881C, ALPHA32F = 0x8816,
        LUMINANCE = 0x1909, LUMINANCE16F = 0x881E, LUMINANCE32F = 0x8818,
        RGB = 0x1907, RGB16F = 0x881B, RGB32F = 0x8815,
        RGBA = 0x1908, RGBA16F = 0x881A, RGBA32F = 0x8814
    };
    // Scoped because its names repeat those of IFormat: Format::RGBA.
    enum class Format : GLenum {
        LUMINANCE = 0x1909, RGB = 0x1907, RGBA = 0x1908,
        BGR = 0x80E0, BGRA = 0x80E1, DEPTH_COMPONENT = 0x1902
    };
    enum Type {
        UNSIGNED_BYTE = 0x1401, BYTE = 0x1400, UNSIGNED_SHORT = 0x1403, SHORT = 0x1402,
        UNSIGNED_INT = 0x1405, INT = 0x1404, FLOAT = 0x1406, HALF_FLOAT = 0x140B
    };
    enum Wrap {
        CLAMP = 0x2900, CLAMP_TO_EDGE = 0x812F, REPEAT = 0x2901,
        CLAMP_TO_BORDER = 0x812D, MIRRORED_REPEAT = 0x8370
    };
    enum Filter {
        NEAREST = 0x2600, LINEAR = 0x2601,
        NEAREST_MIPMAP_NEAREST = 0x2700, NEAREST_MIPMAP_LINEAR = 0x2702,
        LINEAR_MIPMAP_NEAREST = 0x2701, LINEAR_MIPMAP_LINEAR = 0x2703
    };

    // The destructor also takes the texture off its texture unit, so the
    // unit table never refers to a deleted texture.
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    virtual GLenum compressedFormat(IFormat format);
    // Storage size of a mip level (rounded up to a power of two when the
    // texture keeps power-of-two storage).
    virtual int width(int level = 0) const;
    virtual int height(int level = 0) const;
    virtual int depth(int level = 0) const;
    virtual float minU(int level = 0) const;
    virtual float minV(int level = 0) const;
    virtual float minW(int level = 0) const;
    // Fraction of the storage covered by the image at a mip level.
    virtual float maxU(int level = 0) const;
    virtual float maxV(int level = 0) const;
    virtual float maxW(int level = 0) const;

    // Binds through the texture-unit table and returns the unit.
    int bind();
    void setMinFilter(Filter filter);
    void setMagFilter(Filter filter);
    void setWrapS(Wrap wrap);
    void setWrapT(Wrap wrap);
    void generateMipmaps();

    GLuint handle() const { return handle_; }
    GLenum target() const { return target_; }
    GLenum internalFormat() const { return internalFormat_; }
    bool powerOfTwo() const { return powerOfTwo_; }
    // Size of level 0 of the image as last uploaded (0 before any upload).
    int imageWidth() const { return width_; }
    int imageHeight() const { return height_; }
    int imageDepth() const { return depth_; }

    // The smallest power of two >= size (1 for size <= 1).
    static int nextPowerOfTwo(int size);

protected:
    Texture(GLenum target, IFormat format, bool compressed, bool srgb, bool powerOfTwo);
    void setParameter(GLenum name, GLint value);

    GLState& glState_;
    GLuint handle_ = 0;
    GLenum target_ = 0;
    GLenum internalFormat_ = 0;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;
    bool powerOfTwo_ = false;

private:
    GLenum chooseInternalFormat(IFormat format, bool compressed, bool srgb);
};
