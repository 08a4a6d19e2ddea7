// The game's data files, loaded with the libraries the game loads them with:
// every picture through SDL_image and converted to the RGBA layout the
// texture code uploads, the icon as a BMP, every track and effect through
// SDL_mixer, decoded and heard (through a post-mix hook on the dummy audio
// driver). Beyond "it loads", the checks pin what the drawing code relies
// on: power-of-two font atlas with glyphs that measure sensibly, eye whites
// exactly under the pupils the menu draws, the pointer's tip and eye where
// the pointer code puts them, a transparent magenta in the icon.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string dataPath(const std::string& relative) {
    return std::string(ORBIVEX_SOURCE_DIR) + "/data/" + relative;
}

// The layout pictures are converted to before upload: R, G, B, A bytes.
SDL_PixelFormat rgbaFormat() {
    SDL_PixelFormat f{};
    f.BitsPerPixel = 32;
    f.BytesPerPixel = 4;
    f.Rmask = 0x000000FF;
    f.Gmask = 0x0000FF00;
    f.Bmask = 0x00FF0000;
    f.Amask = 0xFF000000;
    f.Rshift = 0;
    f.Gshift = 8;
    f.Bshift = 16;
    f.Ashift = 24;
    f.colorkey = 0xFF000000;
    f.alpha = 255;
    return f;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A picture as the game holds it: width x height RGBA pixels, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return pixels[static_cast<size_t>(y) * width + x];
    }
    int alpha(int x, int y) const { return at(x, y) >> 24; }
    int red(int x, int y) const { return at(x, y) & 0xFF; }
    int green(int x, int y) const { return (at(x, y) >> 8) & 0xFF; }
    int blue(int x, int y) const { return (at(x, y) >> 16) & 0xFF; }
};

// Loads and converts like the game; fails the calling test on any error.
Picture loadPicture(const std::string& name) {
    Picture p;
    const std::string path = dataPath("gfx/" + name);
    Surface loaded(IMG_Load(path.c_str()));
    EXPECT_TRUE(loaded) << path << ": " << IMG_GetError();
    if (!loaded) return p;
    SDL_PixelFormat format = rgbaFormat();
    Surface converted(SDL_ConvertSurface(loaded.get(), &format, 0));
    EXPECT_TRUE(converted) << path << ": " << SDL_GetError();
    if (!converted) return p;
    p.width = converted->w;
    p.height = converted->h;
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    SDL_LockSurface(converted.get());
    for (int y = 0; y < p.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(converted->pixels) + y * converted->pitch;
        std::copy_n(reinterpret_cast<const uint32_t*>(row), p.width, p.pixels.begin() + y * p.width);
    }
    SDL_UnlockSurface(converted.get());
    return p;
}

bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Pixel position of a point given in units of a picture's half-extents
// from its centre, y up.
void toPixel(const Picture& p, double ux, double uy, int& x, int& y) {
    x = static_cast<int>(std::floor((1.0 + ux) * 0.5 * p.width));
    y = static_cast<int>(std::floor((1.0 - uy) * 0.5 * p.height));
}

}  // namespace

// ------------------------------------------------------------------ pictures

struct PictureCase {
    const char* file;
    bool transparentParts;  // drawn over other things: must have see-through areas
};

class DataPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(DataPicture, LoadsAndConvertsToRgba) {
    const PictureCase c = GetParam();
    const Picture p = loadPicture(c.file);
    ASSERT_GT(p.width, 0);
    ASSERT_GT(p.height, 0);
    const auto [minA, maxA] = std::minmax_element(p.pixels.begin(), p.pixels.end(),
        [](uint32_t a, uint32_t b) { return (a >> 24) < (b >> 24); });
    EXPECT_EQ(255u, *maxA >> 24) << c.file << " has no opaque pixel";
    if (c.transparentParts) {
        EXPECT_EQ(0u, *minA >> 24) << c.file << " has no transparent pixel";
    } else {
        EXPECT_EQ(255u, *minA >> 24) << c.file << " should be opaque everywhere";
    }
}

INSTANTIATE_TEST_SUITE_P(AllPictures, DataPicture, ::testing::Values(
    PictureCase{"orbivexlogo.jpg", false}, PictureCase{"lefti.png", true},
    PictureCase{"bottomi.png", true}, PictureCase{"righti.png", true},
    PictureCase{"eye.png", true}, PictureCase{"mouse1.png", true},
    PictureCase{"mouse2.png", true}, PictureCase{"border.jpg", false},
    PictureCase{"font.png", true}, PictureCase{"fill.png", false}),
    [](const ::testing::TestParamInfo<PictureCase>& info) {
        std::string n = info.param.file;
        std::replace(n.begin(), n.end(), '.', '_');
        return n;
    });

// The glyph widths the game measures: for each cell, the index of the
// rightmost column with any non-transparent pixel, half a cell if empty.
TEST(DataFont, AtlasIsPowerOfTwoAndEveryGlyphMeasuresInsideItsCell) {
    const Picture font = loadPicture("font.png");
    ASSERT_TRUE(isPowerOfTwo(font.width)) << font.width;
    ASSERT_TRUE(isPowerOfTwo(font.height)) << font.height;
    const int cellW = font.width / 16, cellH = font.height / 16;

    std::vector<int> widths(256, cellW / 2);
    std::vector<int> inkLeft(256, -1);
    for (int c = 0; c < 256; ++c) {
        const int x0 = cellW * (c % 16), y0 = cellH * (c / 16);
        for (int x = cellW - 1; x >= 0 && widths[c] == cellW / 2; --x)
            for (int y = 0; y < cellH; ++y)
                if (font.alpha(x0 + x, y0 + y) != 0) { widths[c] = x; break; }
        for (int x = 0; x < cellW && inkLeft[c] < 0; ++x)
            for (int y = 0; y < cellH; ++y)
                if (font.alpha(x0 + x, y0 + y) > 0) { inkLeft[c] = x; break; }
    }
    for (int c = 33; c < 127; ++c) {
        SCOPED_TRACE(std::string("glyph '") + static_cast<char>(c) + "'");
        // drawn: something in the cell, off its left edge (the gap to the
        // previous letter) and short of its right edge (no bleeding)
        EXPECT_GE(inkLeft[c], 1);
        EXPECT_GT(widths[c], inkLeft[c]);
        EXPECT_LT(widths[c], cellW - 1);
        // and nothing on the top and bottom rows, which neighbour other cells
        const int x0 = cellW * (c % 16), y0 = cellH * (c / 16);
        for (int x = 0; x < cellW; ++x) {
            EXPECT_EQ(0, font.alpha(x0 + x, y0)) << "top row, column " << x;
            EXPECT_EQ(0, font.alpha(x0 + x, y0 + cellH - 1)) << "bottom row, column " << x;
        }
    }
    // proportional: a word space is narrower than a wide letter, 'i' narrower than 'W'
    EXPECT_LT(widths[' '], widths['m']);
    EXPECT_LT(widths['i'], widths['W']);
    EXPECT_GT(widths[' '], 0);
}

// The menu draws each creature's pupils at these positions (in units of the
// picture's half-width and half-height, y up) and sizes, with the picture
// `halfHeight` screen units tall from its centre; a pupil turns up to
// 0.3 x size towards the pointer and is 0.5 x size x halfHeight in half-size.
struct CreatureEye {
    const char* file;
    double halfHeight;
    double x, y, size;
};

class DataCreatureEyes : public ::testing::TestWithParam<CreatureEye> {};

TEST_P(DataCreatureEyes, EyeWhiteLiesUnderEveryPlaceThePupilCanBe) {
    const CreatureEye e = GetParam();
    const Picture p = loadPicture(e.file);
    ASSERT_GT(p.height, 0);
    const double pxPerUnit = p.height / (2.0 * e.halfHeight);
    const double travel = 0.3 * e.size * pxPerUnit;
    const double pupilCore = 0.5 * 0.5 * e.size * e.halfHeight * pxPerUnit;  // the pupil's dark middle
    int cx = 0, cy = 0;
    toPixel(p, e.x, e.y, cx, cy);
    for (int k = 0; k < 16; ++k) {
        const double a = k * 3.14159265358979 / 8.0;
        for (double r : {0.0, travel, travel + pupilCore}) {
            const int x = cx + static_cast<int>(std::lround(r * std::cos(a)));
            const int y = cy + static_cast<int>(std::lround(r * std::sin(a)));
            SCOPED_TRACE(std::string(e.file) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            EXPECT_EQ(255, p.alpha(x, y));
            EXPECT_GT(std::min({p.red(x, y), p.green(x, y), p.blue(x, y)}), 170);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MenuCreatures, DataCreatureEyes, ::testing::Values(
    CreatureEye{"lefti.png", 0.7, -0.098, 0.9, 0.0495}, CreatureEye{"lefti.png", 0.7, 0.77, 0.555, 0.0495},
    CreatureEye{"bottomi.png", 0.4, -0.185, 0.405, 0.088}, CreatureEye{"bottomi.png", 0.4, -0.29, 0.5, 0.088},
    CreatureEye{"righti.png", 0.6, -0.682, 0.255, 0.11}, CreatureEye{"righti.png", 0.6, -0.63, 0.03, 0.11}),
    [](const ::testing::TestParamInfo<CreatureEye>& info) {
        std::string n = info.param.file;
        return n.substr(0, n.find('.')) + "_eye" + std::to_string(info.index % 2 + 1);
    });

// The screen can show any edge of the side creatures (the bottom one always
// reaches below the screen): a creature that touched an edge of its picture
// would show there as a straight cut, and its edge pixels would be stretched
// by the texture's clamping into streaks.
TEST(DataCreatures, EachCreatureEndsInsideItsPictureExceptBelowTheScreen) {
    struct Case {
        const char* file;
        bool openBottom;
    };
    for (const Case& c : {Case{"lefti.png", false}, Case{"righti.png", false}, Case{"bottomi.png", true}}) {
        SCOPED_TRACE(c.file);
        const Picture p = loadPicture(c.file);
        ASSERT_GT(p.width, 2);
        // Strongest alpha within a few pixels of each edge.
        constexpr int MARGIN = 4;
        int top = 0, bottom = 0, left = 0, right = 0;
        for (int k = 0; k < MARGIN; ++k) {
            for (int x = 0; x < p.width; ++x) {
                top = std::max(top, p.alpha(x, k));
                bottom = std::max(bottom, p.alpha(x, p.height - 1 - k));
            }
            for (int y = 0; y < p.height; ++y) {
                left = std::max(left, p.alpha(k, y));
                right = std::max(right, p.alpha(p.width - 1 - k, y));
            }
        }
        EXPECT_EQ(top, 0);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(right, 0);
        if (c.openBottom)
            EXPECT_GT(bottom, 0) << "rises from below the screen";
        else
            EXPECT_EQ(bottom, 0);
    }
}

TEST(DataLogo, EyeSocketsSitOnTheCreatureNotOnTheDarkSky) {
    const Picture logo = loadPicture("orbivexlogo.jpg");
    ASSERT_GT(logo.width, logo.height) << "the splash lays the logo out as a landscape picture";
    long skyLight = 0;
    for (int x = 0; x < logo.width; ++x) skyLight += logo.red(x, 2) + logo.green(x, 2) + logo.blue(x, 2);
    const double sky = skyLight / (3.0 * logo.width);
    for (auto [ux, uy] : {std::pair{-0.165, 0.202}, std::pair{-0.205, 0.195}}) {
        int x = 0, y = 0;
        toPixel(logo, ux, uy, x, y);
        const double light = (logo.red(x, y) + logo.green(x, y) + logo.blue(x, y)) / 3.0;
        EXPECT_GT(light, sky + 80.0) << "socket at (" << x << ", " << y << ")";
    }
}

// The pointer picture covers 0.34 units; the mouse position is 0.068 above
// its middle, its eye 0.0085 left of and 0.0765 below its middle.
TEST(DataPointer, TipIsOnTheHotSpotAndTheEyeOnTheBody) {
    for (const char* file : {"mouse1.png", "mouse2.png"}) {
        SCOPED_TRACE(file);
        const Picture p = loadPicture(file);
        ASSERT_GT(p.width, 0);
        const double px = p.height / 0.34;
        int tx = 0, ty = 0, ex = 0, ey = 0;
        toPixel(p, 0.0, 0.068 / 0.17, tx, ty);
        toPixel(p, -0.0085 / 0.17, -0.0765 / 0.17, ex, ey);
        EXPECT_GT(p.alpha(tx, ty + static_cast<int>(0.01 * px)), 128) << "just below the hot spot is the pointer";
        EXPECT_EQ(255, p.alpha(ex, ey)) << "the eye sits on the body";
        EXPECT_EQ(255, p.alpha(ex + static_cast<int>(0.017 * px), ey)) << "the eye's rim is on the body too";
        if (std::string(file) == "mouse1.png") {
            EXPECT_LT(p.alpha(tx, ty - static_cast<int>(0.015 * px)), 64) << "only a faint glow past the tip";
        }
    }
}

TEST(DataIcon, LoadsAsBmpWithMagentaForTransparency) {
    Surface icon(SDL_LoadBMP(dataPath("icon.bmp").c_str()));
    ASSERT_TRUE(icon) << SDL_GetError();
    SDL_PixelFormat format = rgbaFormat();
    Surface rgba(SDL_ConvertSurface(icon.get(), &format, 0));
    ASSERT_TRUE(rgba);
    int magenta = 0, painted = 0;
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) ((row[x] & 0xFFFFFF) == 0xFF00FF ? magenta : painted)++;
    }
    const uint32_t corner = *static_cast<const uint32_t*>(rgba->pixels) & 0xFFFFFF;
    SDL_UnlockSurface(rgba.get());
    EXPECT_EQ(0xFF00FFu, corner) << "the corner is see-through";
    EXPECT_GT(magenta, 0);
    EXPECT_GT(painted, rgba->w * rgba->h / 4) << "the icon shows something";
}

// --------------------------------------------------------------------- sound

namespace {

std::atomic<int> postMixPeak{0};

void measurePeak(void*, Uint8* stream, int len) {
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    int peak = postMixPeak.load();
    for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    postMixPeak.store(peak);
}

int chunkPeak(const Mix_Chunk* chunk) {
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    int peak = 0;
    for (Uint32 i = 0; i < chunk->alen / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

}  // namespace

class DataSound : public ::testing::Test {
protected:
    static constexpr int rate = 44100;

    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
        ASSERT_EQ(0, Mix_OpenAudio(rate, AUDIO_S16SYS, 2, 1024)) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

TEST_F(DataSound, EveryEffectDecodesToAShortAudibleSound) {
    for (const char* name : {"avale1", "avale2", "avale3", "explode", "menu", "menu2", "plop", "die"}) {
        SCOPED_TRACE(name);
        Mix_Chunk* chunk = Mix_LoadWAV(dataPath(std::string("fx/") + name + ".wav").c_str());
        ASSERT_NE(nullptr, chunk) << Mix_GetError();
        const double seconds = chunk->alen / (4.0 * rate);
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 3.0);
        EXPECT_GT(chunkPeak(chunk), 32768 / 10) << "louder than -20 dBFS at its peak";
        Mix_FreeChunk(chunk);
    }
}

// Tracks are streamed, not loaded whole: play each one a minute in (which
// also proves it is at least that long) and listen to what the mixer puts out.
TEST_F(DataSound, EveryTrackStreamsAudibleMusicAMinuteIn) {
    Mix_SetPostMix(measurePeak, nullptr);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    for (const char* name : {"qor_-_inspace", "qor_-_lego_gland", "qor_-_81"}) {
        SCOPED_TRACE(name);
        Mix_Music* music = Mix_LoadMUS(dataPath(std::string("music/") + name + ".mp3").c_str());
        ASSERT_NE(nullptr, music) << Mix_GetError();
        ASSERT_EQ(0, Mix_PlayMusic(music, 0)) << Mix_GetError();
        ASSERT_EQ(0, Mix_SetMusicPosition(62.0)) << Mix_GetError();
        SDL_Delay(100);
        postMixPeak.store(0);
        SDL_Delay(700);
        EXPECT_TRUE(Mix_PlayingMusic());
        EXPECT_GT(postMixPeak.load(), 32768 / 8) << "music at a minute in is louder than -18 dBFS";
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    Mix_SetPostMix(nullptr, nullptr);
}
