// Textures on a real context: power-of-two storage and the image's extent in
// it, uploads in place or reallocated, and the internal format chosen for
// compressed and sRGB requests.
#include "gl/texture2d.h"
#include "core/assert.h"
#include "support/glcontext.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Uploads images through Texture2D and checks against GL itself how large the storage became,
// where the texels landed and which internal format was picked. The helpers bind a texture and
// then query GL_TEXTURE_2D, so they depend on bind() leaving the texture's unit active. Pixel
// tests read level 0 back as packed 32-bit values and index it by the storage width, not the image
// width. Format tests first ask the driver which compressed formats it lists, since the expected
// constants depend on that.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGLContext(); }
};

GLint glLevelSize(Texture& texture, int level, GLenum which) {
    texture.bind();
    GLint size = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, which, &size);
    return size;
}

// The vector is sized by the storage: a 100 x 50 image gives 128 x 64 = 8192 texels, margin
// included.
std::vector<uint32_t> readLevel0(Texture& texture) {
    std::vector<uint32_t> texels(static_cast<size_t>(texture.width(0)) * texture.height(0), 0u);
    texture.bind();
    // Rules out padding at the end of rows, which the tightly sized vector has no room for. The
    // setting stays in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// Width and height describe the image at level 0; the storage size and the extents are those
// expected at the given level.
struct StorageCase {
    int width, height, level;
    int storageWidth, storageHeight;
    float maxU, maxV;
};

TEST_F(TextureTest, StorageIsRoundedUpToPowersOfTwoAndExtentsCoverTheImage) {
    // Image and storage are halved separately per level and clamp at 1. For 129 x 3 at level 2,
    // the storage goes from 256 x 4 to 64 x 1 and the image to 32 x 1, so the extents are 32 / 64
    // and 1 / 1.
    const StorageCase cases[] = {
        {100, 50, 0, 128, 64, 0.78125f, 0.78125f},
        {100, 50, 1, 64, 32, 0.78125f, 0.78125f},  // image 50 x 25
        {100, 50, 7, 1, 1, 1.0f, 1.0f},            // both clamp at 1
        {64, 64, 0, 64, 64, 1.0f, 1.0f},
        {1, 1, 0, 1, 1, 1.0f, 1.0f},
        {129, 3, 0, 256, 4, 129.0f / 256.0f, 0.75f},
        {129, 3, 2, 64, 1, 32.0f / 64.0f, 1.0f},
    };
    for (const StorageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " level " << c.level);
        Texture2D texture(Texture::RGBA);
        // A null pointer asks for storage without supplying pixels, which is enough for checking
        // sizes.
        texture.setImage(0, c.width, c.height, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, nullptr, true);
        EXPECT_EQ(texture.imageWidth(), c.width);
        EXPECT_EQ(texture.imageHeight(), c.height);
        EXPECT_EQ(texture.width(c.level), c.storageWidth);
        EXPECT_EQ(texture.height(c.level), c.storageHeight);
        EXPECT_FLOAT_EQ(texture.maxU(c.level), c.maxU);
        EXPECT_FLOAT_EQ(texture.maxV(c.level), c.maxV);
        EXPECT_EQ(texture.minU(c.level), 0.0f);
        // What GL really allocated (mipmaps were generated, so every level exists).
        EXPECT_EQ(glLevelSize(texture, c.level, GL_TEXTURE_WIDTH), c.storageWidth);
        EXPECT_EQ(glLevelSize(texture, c.level, GL_TEXTURE_HEIGHT), c.storageHeight);
    }
}

TEST_F(TextureTest, ImageLandsAtTheStorageCornerFirstRowFirst) {
    const int w = 5, h = 3;
    std::vector<uint32_t> pixels;
    // Every pixel gets its own value in the low byte; the largest is 14 * 10 = 140, so nothing
    // spills into the next byte.
    for (int i = 0; i < w * h; ++i)
        pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 10));
    Texture2D texture(Texture::RGBA);
    texture.setImage(0, w, h, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, pixels.data(), false);

    const std::vector<uint32_t> texels = readLevel0(texture);
    // The loop below uses 8 as its row stride, so a wrong width has to stop the test here. Pixel
    // (2, 1), for instance, is texel 10 of the storage but pixel 7 of the source.
    ASSERT_EQ(texture.width(0), 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(texels[static_cast<size_t>(y) * 8 + x], pixels[static_cast<size_t>(y) * w + x]) << x << "," << y;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureTest, SameSizeUpdatesInPlaceAndNewSizeReallocates) {
    // The bytes are stored as R, G, B, A, so on a little-endian machine the value reads as alpha,
    // blue, green, red.
    const std::vector<uint32_t> blue(100 * 50, 0xFFFF0000u);
    Texture2D texture(Texture::RGBA);
    texture.setImage(0, 100, 50, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, blue.data(), false);
    // Paint the whole storage, margin included, then upload a new image of
    // the same size: the margin survives only if nothing was reallocated.
    texture.fill(0, 1.0f, 0.0f, 0.0f, 1.0f);
    const std::vector<uint32_t> green(100 * 50, 0xFF00FF00u);
    texture.setImage(0, 100, 50, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, green.data(), false);

    std::vector<uint32_t> texels = readLevel0(texture);
    EXPECT_EQ(texels[0], 0xFF00FF00u);
    // The last texel of the image, at column 99 of row 49.
    EXPECT_EQ(texels[49 * 128 + 99], 0xFF00FF00u);
    EXPECT_EQ(texels[63 * 128 + 127], 0xFF0000FFu) << "margin outside the image was lost";
    // Column 100 is the first one to the right of the image, so an upload one texel too wide would
    // show here.
    EXPECT_EQ(texels[10 * 128 + 100], 0xFF0000FFu);

    // Another size has to give new storage: 30 and 20 both round up to 32.
    texture.setImage(0, 30, 20, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, nullptr, false);
    EXPECT_EQ(glLevelSize(texture, 0, GL_TEXTURE_WIDTH), 32);
    EXPECT_EQ(glLevelSize(texture, 0, GL_TEXTURE_HEIGHT), 32);
    EXPECT_FLOAT_EQ(texture.maxU(), 30.0f / 32.0f);
}

std::vector<GLint> driverCompressedFormats() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
    std::vector<GLint> formats(std::max(count, 0));
    // With no formats reported there is nothing to fetch, and the vector stays empty.
    if (count > 0)
        glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, formats.data());
    return formats;
}

bool listed(GLenum format) {
    const std::vector<GLint> formats = driverCompressedFormats();
    return std::find(formats.begin(), formats.end(), static_cast<GLint>(format)) != formats.end();
}

struct FormatCase {
    Texture::IFormat format;
    bool compressed, srgb;
    GLenum expected;
};

TEST_F(TextureTest, InternalFormatFollowsCompressionAndSRGB) {
    // Without the extension the sRGB rows below could not hold, so the test stops here.
    ASSERT_TRUE(GLEW_EXT_texture_sRGB) << "this driver is expected to offer sRGB textures";
    // When the driver does not list the S3TC format, the generic token is expected, which leaves
    // the choice of compression to the driver.
    const GLenum dxt1 = listed(GL_COMPRESSED_RGB_S3TC_DXT1_EXT) ? GL_COMPRESSED_RGB_S3TC_DXT1_EXT : GL_COMPRESSED_RGB;
    const GLenum dxt5 =
        listed(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT) ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT : GL_COMPRESSED_RGBA;
    // Follows the choice made for dxt5, so the linear and the sRGB request expect the same family.
    const GLenum dxt5srgb = dxt5 == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT
                                                                      : GL_COMPRESSED_SRGB_ALPHA_EXT;
    // The sRGB flag changes nothing for RGBA16F and ALPHA; together with compression it selects a
    // token that covers both.
    const FormatCase cases[] = {
        {Texture::RGBA, false, false, GL_RGBA},
        {Texture::RGBA16F, false, false, 0x881A},
        {Texture::RGBA, false, true, GL_SRGB_ALPHA_EXT},
        {Texture::RGB, false, true, GL_SRGB_EXT},
        {Texture::LUMINANCE, false, true, GL_SLUMINANCE_EXT},
        {Texture::RGBA16F, false, true, 0x881A},  // float formats have no sRGB twin
        {Texture::ALPHA, false, true, GL_ALPHA},
        {Texture::RGB, true, false, dxt1},
        {Texture::RGBA, true, false, dxt5},
        {Texture::RGBA, true, true, dxt5srgb},
        {Texture::INTENSITY, true, false, GL_COMPRESSED_INTENSITY},
        {Texture::LUMINANCE, true, true, GL_COMPRESSED_SLUMINANCE_EXT},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.format << " compressed " << c.compressed << " srgb "
                                        << c.srgb);
        Texture2D texture(c.format, c.compressed, c.srgb);
        EXPECT_EQ(texture.internalFormat(), c.expected);
        // The driver must accept it as storage.
        texture.setImage(0, 8, 8, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, nullptr, false);
    }
}

TEST_F(TextureTest, MissingSRGBExtensionWarnsAndFallsBackToLinear) {
    LogCapture log;
    const GLboolean had = __GLEW_EXT_texture_sRGB;
    // This variable is what the GLEW_EXT_texture_sRGB macro reads, so clearing it makes the
    // extension look absent. It is shared by the whole process and must be put back.
    __GLEW_EXT_texture_sRGB = GL_FALSE;
    GLenum plain = 0;
    GLenum linear = 0;
    {
        Texture2D srgb(Texture::RGBA, false, true);
        Texture2D notSrgb(Texture::RGBA, false, false);
        // The formats are copied out and compared only after the flag has been restored.
        plain = srgb.internalFormat();
        linear = notSrgb.internalFormat();
    }
    __GLEW_EXT_texture_sRGB = had;
    EXPECT_EQ(plain, static_cast<GLenum>(GL_RGBA));
    EXPECT_EQ(linear, static_cast<GLenum>(GL_RGBA));
    // Two textures were made but only the one that asked for sRGB may warn.
    EXPECT_EQ(log.count(Logger::WTF, "EXT_texture_sRGB is not loaded ! Textures will be wrong"), 1);
}

TEST_F(TextureTest, FormatsWithoutACompressedFormAreInternalErrors) {
    // RGBA16F is valid without compression, so it is the combination that is refused; the unknown
    // format on the next line is refused even uncompressed.
    EXPECT_THROW(Texture2D(Texture::RGBA16F, true, false), AssertError);
    EXPECT_THROW(Texture2D(static_cast<Texture::IFormat>(0x1234), false, false), AssertError);
}

TEST_F(TextureTest, ConstructionLogsItsArguments) {
    LogCapture log;
    Texture2D texture(Texture::RGBA, false, true);
    // The number is Texture::RGBA as it was requested, in decimal, not the sRGB format chosen from
    // it.
    EXPECT_EQ(log.count(Logger::INFO, ">Texture2D.this(6408, false, true)"), 1);
    EXPECT_EQ(log.count(Logger::INFO, "<Texture2D.this(6408, false, true)"), 1);
}

} // namespace
