// The audio layer over the real mixer: SDL's disk driver writes the mixed
// output to a file, which the tests read back.
#include "audio/channel.h"
#include "audio/sample.h"
#include "core/logger.h"
#include "support/logcapture.h"
#include "support/soundfixture.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Turns the outcome into a string that a test can compare. An action that does not throw yields a
// text no expected message equals, so the comparison fails; anything not derived from
// std::exception passes through.
std::string thrownMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

} // namespace

TEST(BASSErrorText, NamesTheCodeOrSaysItIsUnknown)
{
    // Codes 10, 26 and 46 have no name and get the fallback wording, which differs from -1, a code
    // whose own name is BASS_ERROR_UNKNOWN.
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {10, "Bass error 10 : unknown BASS error"},
        {26, "Bass error 26 : unknown BASS error"},
        {46, "Bass error 46 : unknown BASS error"},
        {-1, "Bass error -1 : BASS_ERROR_UNKNOWN"},
        {0, "Bass error 0 : BASS_OK"},
        {2, "Bass error 2 : BASS_ERROR_FILEOPEN"},
        {8, "Bass error 8 : BASS_ERROR_INIT"},
        {23, "Bass error 23 : BASS_ERROR_DEVICE"},
        {41, "Bass error 41 : BASS_ERROR_FILEFORM"},
        {45, "Bass error 45 : BASS_ERROR_ENDED"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BASS::errorMessage(c.code), c.message);
}

TEST(BASSLibrary, MissingLibraryOrFunctionThrowsTheLoadersError)
{
    // The first library does not exist. The second is SDL itself, which can be loaded but has no
    // mixer functions, so that case gets as far as the function lookup.
    const struct {
        const char* library;
        const char* says;
    } cases[] = {
        {"liborbivex-no-such-mixer.so.0", "liborbivex-no-such-mixer.so.0 cannot be loaded"},
        {"libSDL-1.2.so.0", "libSDL-1.2.so.0 has no Mix_OpenAudio"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // BASS::instance is an argument, so it runs before the system's constructor body; when it
        // throws, no device has been tried and "Cannot open audio" must not appear.
        const std::string message = thrownMessage([&] { BASSSystem system(nullptr, BASS::instance(c.library)); });
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(log.count(Logger::INFO, ">bass.state.BASS.this()"), 1);
        EXPECT_EQ(log.count(Logger::WTF, "Cannot open audio"), 0);
    }
}

TEST(BASSDevice, UnavailableDeviceIsLoggedAndThrown)
{
    AudioScratch scratch;
    // SDL tries the named driver when the device opens, so the device is what fails.
    setenv("SDL_AUDIODRIVER", "orbivex-no-such-driver", 1);
    LogCapture log;
    EXPECT_EQ(thrownMessage([] { BASSSystem system(nullptr); }), "Bass error 23 : BASS_ERROR_DEVICE");
    EXPECT_EQ(log.at(Logger::WTF), std::vector<std::string>{"Cannot open audio"});
}

TEST(BASSDevice, OpensStereo16BitAt44100AndOnlyOnce)
{
    AudioScratch scratch;
    BASSSystem system(nullptr);
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // Mix_QuerySpec returns how many times the device has been opened, so 1 also rules out a
    // doubled open. On 0 the three values would mean nothing, hence the assert.
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(format, AUDIO_S16LSB); // what readDiskAudio expects
    EXPECT_EQ(channels, 2);

    // Capturing starts once the first system is open, so the one expected line can only come from
    // the second.
    LogCapture log;
    EXPECT_EQ(thrownMessage([] { BASSSystem second(nullptr); }), "Bass error 14 : BASS_ERROR_ALREADY");
    EXPECT_EQ(log.count(Logger::WTF, "Cannot open audio"), 1);
}

TEST(BASSFiles, UnreadableFilesAreLoggedAndThrown)
{
    AudioScratch scratch;
    // The byte 0x5a cannot begin an MPEG frame, whose header starts with eleven set bits.
    writeFileBytes(scratch.file("noise.mp3"), std::string(3000, '\x5a') + "no frames here");
    writeFileBytes(scratch.file("text.wav"), "RIFF, but not a wave at all");
    writeFileBytes(scratch.file("empty.wav"), "");
    BASSSystem system(nullptr);
    const struct {
        const char* file;
        bool sample;
        const char* error;
    } cases[] = {
        {"missing.mp3", false, "Bass error 2 : BASS_ERROR_FILEOPEN"},
        {"noise.mp3", false, "Bass error 41 : BASS_ERROR_FILEFORM"},
        {"missing.wav", true, "Bass error 2 : BASS_ERROR_FILEOPEN"},
        {"text.wav", true, "Bass error 41 : BASS_ERROR_FILEFORM"},
        {"empty.wav", true, "Bass error 41 : BASS_ERROR_FILEFORM"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const std::string message = thrownMessage([&] {
            // The object lives only for its branch; what counts is which constructor reads the
            // file and what it throws.
            if (c.sample)
                BASSSample sample(system, c.file);
            else
                BASSStream stream(system, c.file);
        });
        EXPECT_EQ(message, c.error) << c.file;
        EXPECT_EQ(log.at(Logger::WTF), std::vector<std::string>{std::string(c.file) + " cannot be loaded."});
    }
}

TEST(BASSPlayback, StreamIsHeardAndStopsPlayingAtItsEnd)
{
    AudioScratch scratch;
    writeToneMp3(scratch.file("tone.mp3"), {{4, 0.4}}, 0.5);
    {
        // The inner block ends the stream first and then the system, before the output file is
        // read back.
        BASSSystem system(nullptr);
        BASSStream stream(system, "tone.mp3");
        EXPECT_FALSE(stream.isPlaying());
        stream.play(true);
        EXPECT_TRUE(stream.isPlaying());
        // The wait is bounded to about 5 s of sleeping, so a stream that never ends fails the next
        // check instead of hanging the test.
        for (int waited = 0; stream.isPlaying() && waited < 5000; waited += 5)
            sleepMs(5);
        EXPECT_FALSE(stream.isPlaying());
    }
    const std::vector<float> out = scratch.output();
    const std::vector<Span> spans = audibleSpans(out, 0.01f, 2048);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_NEAR(spans[0].size() / double(FIXTURE_RATE), 0.4, 0.03);
    // Measures the middle half of the tone: for 0.4 s, from 0.1 s to 0.3 s, away from the edges.
    const size_t middle = spans[0].begin + spans[0].size() / 4;
    EXPECT_NEAR(toneAmplitude(out, middle, spans[0].size() / 2, toneMp3Frequency(4)), 0.5, 0.03);
}

TEST(BASSPlayback, SampleRestartsInItsOneSlotAtTheGivenVolume)
{
    AudioScratch scratch;
    writeWav(scratch.file("beep.wav"), sineTone(1000.0, 0.3, 0.5));
    {
        BASSSystem system(nullptr);
        BASSSample sample(system, "beep.wav");
        // Volume 0.5 on a tone of amplitude 0.5 peaks at 0.25; two overlapping playbacks could
        // reach 0.5.
        sample.play(0.5f);
        sleepMs(30); // well inside the first playback
        sample.play(0.5f);
        // Longer than the 0.3 s beep, so silence separates the restarted playback from the next
        // one and two spans are found.
        sleepMs(400);
        sample.play(1.0f);
        sleepMs(400);
    }
    const std::vector<float> out = scratch.output();
    const std::vector<Span> spans = audibleSpans(out, 0.01f, 2048);
    ASSERT_EQ(spans.size(), 2u);
    // Restarted rather than mixed twice: no louder than one playback, longer than one.
    EXPECT_NEAR(peakAmplitude(out, spans[0].begin, spans[0].size()), 0.25, 0.01);
    // A restart after 30 ms makes about 0.33 s of sound, while a second play that was ignored
    // would leave 0.3 s; 0.31 lies between.
    EXPECT_GT(spans[0].size(), size_t(0.31 * FIXTURE_RATE));
    EXPECT_NEAR(spans[1].size() / double(FIXTURE_RATE), 0.3, 0.01);
    EXPECT_NEAR(toneAmplitude(out, spans[1].begin, spans[1].size(), 1000.0), 0.5, 0.01);
}
