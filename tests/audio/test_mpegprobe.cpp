// The check that keeps a corrupt track from loading must let every common
// MP3 through: MPEG-1, -2 and -2.5, with or without an ID3v2 tag.
#include "audio/mpegprobe.h"
#include "support/soundfixture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// `count` frames: a 4-byte header (as an encoder writes it) and zeros.
std::string frames(const char* header, size_t length, int count)
{
    std::string frame(header, 4);
    // The length includes the 4 header bytes, so the next header starts exactly `length` bytes
    // after this one.
    frame.resize(length, '\0');
    std::string out;
    for (int i = 0; i < count; ++i)
        out += frame;
    return out;
}

std::string noise(size_t bytes)
{
    std::string out;
    // A fixed seed gives the same bytes on each run, so the refusal cannot fail by chance. The top
    // byte is used because the low bits of such a generator repeat after a short period.
    uint32_t state = 12345u;
    for (size_t i = 0; i < bytes; ++i) {
        state = state * 1664525u + 1013904223u;
        out += static_cast<char>(state >> 24);
    }
    return out;
}

} // namespace

TEST(MpegProbe, FindsFramesOfEveryMpegVersionAndRefusesOtherBytes)
{
    TempDir dir;
    writeToneMp3(dir.file("layer1.mp3"), {{4, 0.1}}, 0.5);
    const std::string layer1 = readFileBytes(dir.file("layer1.mp3"));
    // Frame lengths follow from bit rate and sample rate: 144 * 128000 / 44100 gives 417 whole
    // bytes, 72 * 32000 / 16000 gives 144 and 72 * 8000 / 8000 gives 72. With 400 instead of 417
    // the first header points past the second, so the run is refused.
    const struct {
        const char* name;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"MPEG-1 layer III, 128 kbit/s, 44.1 kHz", frames("\xFF\xFB\x90\xC4", 417, 3), true},
        {"MPEG-2 layer III, 32 kbit/s, 16 kHz", frames("\xFF\xF3\x48\xC4", 144, 3), true},
        {"MPEG-2.5 layer III, 8 kbit/s, 8 kHz", frames("\xFF\xE3\x18\xC4", 72, 3), true},
        {"MPEG-1 layer I", layer1, true},
        {"after a tag longer than the scanned window", id3Tag(70000) + layer1, true},
        {"after junk", std::string(100, 'x') + layer1, true},
        {"a header whose frame does not lead to another", frames("\xFF\xFB\x90\xC4", 400, 3), false},
        {"noise", noise(20000), false},
        {"text", "this is not an mp3 file at all", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        writeFileBytes(dir.file("probe.mp3"), c.bytes);
        EXPECT_EQ(containsMpegAudio(dir.file("probe.mp3")), c.accepted) << c.name;
    }
    // A file that cannot be opened counts as having no audio; it does not throw.
    EXPECT_FALSE(containsMpegAudio(dir.file("missing.mp3")));
}
