// Pictures from files: SDLImage's errors for missing and damaged files, the
// RGBA layout Image sees, and the texture pool loading the game's pictures.
#include "res/textures.h"
#include "sdl/image.h"
#include "sdl/sdlimage.h"
#include "sdl/sdl.h"
#include "support/glcontext.h"
#include "support/logcapture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The order matters: it is the order in which the pool logs its loading, and the list of textures
// in the pool test is matched to it by index.
const char* const POOL_FILES[] = {
    "data/gfx/orbivexlogo.jpg", "data/gfx/lefti.png",  "data/gfx/righti.png", "data/gfx/bottomi.png",
    "data/gfx/mouse1.png",      "data/gfx/mouse2.png", "data/gfx/border.jpg", "data/gfx/eye.png",
};

// A 24-bit BMP: stored bottom row first, with no alpha channel.
std::string encodeBMP(int width, int height, const std::vector<uint32_t>& rgba) {
    // BMP rows are padded to a multiple of four bytes. Three pixels take 9 bytes, and (9 + 3) & ~3
    // gives 12.
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes * height);
    std::string bmp;
    // Writes a number with its lowest byte first, as BMP wants, whatever the byte order of the
    // machine.
    auto put = [&bmp](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    };
    bmp += "BM";
    // The size of the whole file: a 14-byte file header, a 40-byte info header, then the pixels.
    // For 3 x 2 pixels that is 54 + 24 = 78.
    put(54 + dataSize, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(dataSize, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    // A positive height in the header means the bottom row comes first, so the rows are written
    // backwards.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            // Red is in the lowest byte of a pixel and blue in the third, while BMP stores blue
            // first. The alpha byte is dropped.
            const uint32_t p = rgba[static_cast<size_t>(y) * width + x];
            bmp.push_back(static_cast<char>((p >> 16) & 0xFFu));  // blue
            bmp.push_back(static_cast<char>((p >> 8) & 0xFFu));   // green
            bmp.push_back(static_cast<char>(p & 0xFFu));          // red
        }
        // Fills the row up to rowBytes, 3 zero bytes for a width of 3. Without them every
        // following row would be read shifted.
        bmp.append(static_cast<size_t>(rowBytes - width * 3), '\0');
    }
    return bmp;
}

// Runs a test inside a scratch folder, as the game runs inside its own.
class ScratchFolder {
public:
    ScratchFolder() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.path());
    }
    // This body runs before the members are destroyed, so the process has already left the folder
    // when dir_ goes.
    ~ScratchFolder() { std::filesystem::current_path(previous_); }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::filesystem::path previous_;
};

// The paths are relative, so a ScratchFolder must exist first; otherwise the pictures land in
// whatever folder the tests were started from. A file named in skip is not written.
void writePoolPictures(const char* skip = nullptr) {
    std::filesystem::create_directories("data/gfx");
    int index = 0;
    for (const char* file : POOL_FILES) {
        // Counted before the skip, so leaving one picture out does not change the sizes of the
        // others.
        ++index;
        if (skip != nullptr && std::string(file) == skip)
            continue;
        // Odd sizes, different per picture; SDL_image tells formats by
        // content, so PNG bytes serve for the .jpg names too.
        const int width = 3 + index * 7;
        // The first picture is 10 x 5 and the eighth 59 x 26, so a texture loaded from the wrong
        // file shows up by its size.
        const int height = 2 + index * 3;
        writePNG(file, width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0x80402010u));
    }
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGLContext(); }
};

TEST_F(ImageTest, MissingOrDamagedPicturesRaiseSDLErrorNamingTheFile) {
    TempDir dir;
    const std::vector<uint32_t> pixels(16 * 16, 0xFF336699u);
    // A valid picture, needed so that half of its bytes make a file that starts correctly and then
    // breaks off.
    const std::string png = encodePNG(16, 16, pixels);
    struct Case {
        const char* name;
        std::string bytes;
        bool create;
    };
    const Case cases[] = {
        {"missing.png", "", false},
        {"empty.png", "", true},
        {"garbage.png", std::string(300, '\x5a'), true},
        {"truncated.png", png.substr(0, png.size() / 2), true},
        {"badheader.jpg", std::string("\xff\xd8\xff\xe0", 4) + std::string(200, '\x11'), true},
    };
    for (const Case& c : cases) {
        // The full path, since the error must repeat the name exactly as it was passed in.
        const std::string file = dir.file(c.name);
        SCOPED_TRACE(file);
        if (c.create)
            writeFileBytes(file, c.bytes);
        try {
            SDLImage image(file);
            ADD_FAILURE() << "loaded without an error";
        } catch (const SDLError& error) {
            // The decoder's reason follows the file's name.
            const std::string prefix = "Unable to load image " + file + ": ";
            EXPECT_EQ(0u, std::string(error.what()).find(prefix)) << error.what();
            EXPECT_GT(std::string(error.what()).size(), prefix.size()) << error.what();
        }
    }
}

TEST_F(ImageTest, ImageHoldsRGBATopRowFirst) {
    TempDir dir;
    const std::vector<uint32_t> pixels = {
        0xFF0000FFu, 0x8000FF00u, 0x00FF0000u,  // top row: red, half-transparent green, clear blue
        0xFFFFFFFFu, 0x40102030u, 0xFF000000u,
    };
    writePNG(dir.file("rgba.png"), 3, 2, pixels);
    const Image fromPNG(dir.file("rgba.png"));
    ASSERT_EQ(fromPNG.width(), 3);
    ASSERT_EQ(fromPNG.height(), 2);
    // Compared whole, alpha included: the half-transparent green keeps its full 0xFF and the clear
    // blue keeps its colour, so nothing is multiplied by alpha on loading.
    EXPECT_EQ(fromPNG.pixels(), pixels);

    // BMP stores rows bottom-up and has no alpha: the image still reads top
    // row first, and opaque.
    writeFileBytes(dir.file("rgb.bmp"), encodeBMP(3, 2, pixels));
    SDLImage bmp(dir.file("rgb.bmp"));
    // The file has 3 bytes per pixel, so this shows the conversion to 4. The pitch alone would
    // not, as a padded 24-bit row of three pixels is 12 bytes long as well.
    EXPECT_EQ(bmp.surface()->format->BytesPerPixel, 4);
    EXPECT_EQ(bmp.surface()->pitch, 3 * 4);
    const Image fromBMP(bmp);
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(fromBMP.pixels()[i], pixels[i] | 0xFF000000u) << "pixel " << i;
}

TEST_F(ImageTest, PoolLoadsEveryPictureInOrder) {
    ScratchFolder folder;
    writePoolPictures();
    LogCapture log;
    Textures textures;

    std::vector<std::string> expected = {">Textures.this()"};
    for (const char* file : POOL_FILES) {
        expected.push_back(std::string(">Loading texture ") + file);
        expected.push_back(std::string("<Loading texture ") + file);
    }
    // The closing line says "Texture" where the opening one says "Textures", and neither contains
    // the other up to the dot, so the filter below searches for both.
    expected.push_back("<Texture.this()");
    std::vector<std::string> seen;
    // Other INFO lines may come in between; only the pool's own are kept, in their order.
    for (const std::string& line : log.at(Logger::INFO))
        if (line.find("Textures.this") != std::string::npos || line.find("Texture.this") != std::string::npos ||
            line.find("Loading texture") != std::string::npos)
            seen.push_back(line);
    EXPECT_EQ(seen, expected);

    Texture2D* const pooled[] = {&textures.logo(),   &textures.left(),   &textures.right(),  &textures.bottom(),
                                 &textures.mouse1(), &textures.mouse2(), &textures.border(), &textures.eye()};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(POOL_FILES[i]);
        const Image image(POOL_FILES[i]);
        EXPECT_EQ(pooled[i]->imageWidth(), image.width());
        EXPECT_EQ(pooled[i]->imageHeight(), image.height());
        // The share of the texture's width that the picture fills. It is below 1 when the texture
        // is wider than the picture.
        EXPECT_FLOAT_EQ(pooled[i]->maxU(), static_cast<float>(image.width()) / pooled[i]->width());
        // Sampled from the texture: the picture's own bytes, sRGB-encoded as stored.
        std::vector<uint32_t> texels(static_cast<size_t>(pooled[i]->width()) * pooled[i]->height());
        pooled[i]->bind();
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        EXPECT_EQ(texels[0], image.pixel(0, 0));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// border.jpg is seventh in the list. The sixth picture must have finished loading, border.jpg must
// not have, and the eighth must not even have begun.
TEST_F(ImageTest, PoolStopsAtAMissingPicture) {
    ScratchFolder folder;
    writePoolPictures("data/gfx/border.jpg");
    LogCapture log;
    try {
        Textures textures;
        // Reached only if the constructor did not throw.
        FAIL() << "the pool loaded without border.jpg";
    } catch (const SDLError& error) {
        // Position 0 means that the message starts with this text; the decoder's reason may follow
        // it.
        EXPECT_EQ(0u, std::string(error.what()).find("Unable to load image data/gfx/border.jpg: ")) << error.what();
    }
    EXPECT_EQ(log.count(Logger::INFO, "<Loading texture data/gfx/mouse2.png"), 1);
    EXPECT_EQ(log.count(Logger::INFO, "<Loading texture data/gfx/border.jpg"), 0);
    EXPECT_EQ(log.count(Logger::INFO, ">Loading texture data/gfx/eye.png"), 0);
}

} // namespace
