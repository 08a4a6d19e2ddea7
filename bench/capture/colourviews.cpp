// A screenshot as people with each common colour blindness see it:
//
//   colour_views SHOT.png [OUTDIR]
//       writes SHOT-protanopia.png, SHOT-deuteranopia.png and
//       SHOT-tritanopia.png (into OUTDIR, beside SHOT.png without one)
//
// Each pixel is decoded from sRGB, seen through the dichromat's matrix
// (math/colourvision.h) and encoded again. Reads any picture SDL_image
// reads (PNG, PPM, ...); writes PNG.
#include "math/colourvision.h"
#include "sdl/image.h"
#include "support/glcontext.h"
#include "support/pngwriter.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace colourvision;

// The sRGB decoding of every byte, so that a picture costs no powers.
std::array<float, 256> decodingTable()
{
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<size_t>(i)] = decode(vec3(i / 255.0f, 0.0f, 0.0f)).x;
    return table;
}

uint32_t toByte(float c) { return static_cast<uint32_t>(c * 255.0f + 0.5f); }

std::vector<uint32_t> seenBy(const std::vector<uint32_t>& pixels, Vision vision)
{
    static const std::array<float, 256> linear = decodingTable();
    std::vector<uint32_t> seen(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        const vec3 c(linear[p & 0xFF], linear[(p >> 8) & 0xFF], linear[(p >> 16) & 0xFF]);
        const vec3 s = encode(simulate(c, vision));
        seen[i] = toByte(s.x) | toByte(s.y) << 8 | toByte(s.z) << 16 | (p & 0xFF000000u);
    }
    return seen;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: colour_views SHOT.png [OUTDIR]\n");
        return 2;
    }
    try {
        const std::filesystem::path shot = std::filesystem::absolute(argv[1]);
        const std::filesystem::path outDir = argc == 3 ? std::filesystem::absolute(argv[2]) : shot.parent_path();
        std::filesystem::create_directories(outDir);
        ensureSDL();
        const Image picture(shot.string());
        for (Vision v : {PROTANOPIA, DEUTERANOPIA, TRITANOPIA}) {
            const std::string out = (outDir / (shot.stem().string() + "-" + visionName(v) + ".png")).string();
            writePNG(out, picture.width(), picture.height(), seenBy(picture.pixels(), v));
            std::printf("%s\n", out.c_str());
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "colour_views: %s: %s\n", argv[1], error.what());
        return 1;
    }
}
