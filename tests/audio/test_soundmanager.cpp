// The sound manager over the real mixer, with short tracks and effects made
// here: every track and effect is a tone of its own frequency, so the mixed
// output (written by SDL's disk driver) tells which one played and how loud.
#include "audio/soundmanager.h"
#include "audio/bass.h"

#include "core/logger.h"
#include "support/logcapture.h"
#include "support/soundfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

const double AMPLITUDE = 0.5;
// Indexed by track number, as EFFECT_HZ is by FX value. The values within a list must differ, or
// the output could not tell which file played. If a count grows, the new entry is zero until a
// value is added here.
const int TRACK_BANDS[SoundManager::MUSIC_COUNT] = {2, 4, 6};
const double EFFECT_HZ[SoundManager::FX_COUNT] = {600, 800, 1000, 1200, 1600, 1800, 2000, 2200};
// Samples measured together. Smaller blocks would place a change of tone more exactly but separate
// close frequencies less well.
const size_t BLOCK = 1024;

// The game's data folder with short fixture tracks and effects.
void writeSoundData(AudioScratch& scratch, double trackSeconds)
{
    for (int index = 0; index < SoundManager::MUSIC_COUNT; ++index)
        writeToneMp3(scratch.file(SoundManager::musicFile(index)), {{TRACK_BANDS[index], trackSeconds}}, AMPLITUDE);
    for (int fx = 0; fx < SoundManager::FX_COUNT; ++fx)
        writeWav(scratch.file(SoundManager::effectFile(FX(fx))), sineTone(EFFECT_HZ[fx], 0.1, AMPLITUDE));
}

// Runs frames (update() every 5 ms, when a manager is given) until `done`
// holds or 10 s have passed.
void runFrames(SoundManager* sound, const std::function<bool()>& done)
{
    // The condition is tested before each update, so one that already holds runs no frame. Running
    // out of time is not reported: the caller's own checks have to notice it. Only the sleeps are
    // counted, so the real wait can be longer.
    for (int waited = 0; !done() && waited < 10000; waited += 5) {
        if (sound)
            sound->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The same while the device writes `seconds` more output.
void runFramesFor(SoundManager* sound, const AudioScratch& scratch, double seconds)
{
    // The goal is counted from the output already written, so the wait follows the device and not
    // the wall clock.
    const double until = scratch.outputSeconds() + seconds;
    runFrames(sound, [&] { return scratch.outputSeconds() >= until; });
}

bool silent(const std::vector<float>& out)
{
    // Compares with exact zero, not a threshold, and holds for an empty output too.
    return std::all_of(out.begin(), out.end(), [](float sample) { return sample == 0.0f; });
}

std::vector<std::string> without(const std::vector<std::string>& lines, const std::string& text)
{
    std::vector<std::string> kept;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept),
                 [&](const std::string& line) { return line.find(text) == std::string::npos; });
    return kept;
}

// The library's own lines appear only where it is loaded first in the process.
std::vector<std::string> managerLines(const LogCapture& log, int level)
{
    return without(log.at(level), "bass.state.BASS");
}

// Which of `frequencies` is loudest in each block of the output, collapsed
// to the order in which they were heard (quiet blocks skipped).
std::vector<int> heardInOrder(const std::vector<float>& out, const std::vector<double>& frequencies)
{
    std::vector<int> heard;
    // A last piece shorter than a block is left out.
    for (size_t at = 0; at + BLOCK <= out.size(); at += BLOCK) {
        int loudest = -1;
        // Starts as the floor below which a block counts as quiet, then rises to the loudest
        // amplitude found so far.
        double level = 0.02;
        for (size_t i = 0; i < frequencies.size(); ++i) {
            const double amplitude = toneAmplitude(out, at, BLOCK, frequencies[i]);
            if (amplitude > level) {
                level = amplitude;
                loudest = static_cast<int>(i);
            }
        }
        // Quiet blocks add nothing, so a tone heard again after a pause is still one entry: a
        // track followed by itself would not show up here as a second start.
        if (loudest >= 0 && (heard.empty() || heard.back() != loudest))
            heard.push_back(loudest);
    }
    return heard;
}

std::vector<double> trackFrequencies()
{
    std::vector<double> frequencies;
    for (int band : TRACK_BANDS)
        frequencies.push_back(toneMp3Frequency(band));
    return frequencies;
}

} // namespace

TEST(SoundManager, LoopsTheTracksInOrderAtTheMusicVolume)
{
    AudioScratch scratch;
    writeSoundData(scratch, 0.3);
    LogCapture log;
    {
        SoundManager sound(nullptr, 7);
        // Checked before the first update(): loading alone must not start a track, so no "Now
        // playing" line is there yet.
        EXPECT_EQ(managerLines(log, Logger::INFO),
                  (std::vector<std::string>{">SoundManager.this", "*loading musics", "*loading fx sounds",
                                            "<SoundManager.this"}));
        // Four starts are the three tracks and the return to the first.
        runFrames(&sound, [&] { return log.count(Logger::INFO, "Now playing") >= 4; });
        runFramesFor(&sound, scratch, 0.1); // the last start is heard, too
    }
    EXPECT_EQ(without(managerLines(log, Logger::INFO), "SoundManager.this"),
              (std::vector<std::string>{"*loading musics", "*loading fx sounds", "Now playing: qoR - inspace",
                                        "Now playing: qoR - lego gland", "Now playing: qoR - 81",
                                        "Now playing: qoR - inspace"}));
    EXPECT_TRUE(log.at(Logger::WTF).empty());

    const std::vector<float> out = scratch.output();
    const std::vector<int> heard = heardInOrder(out, trackFrequencies());
    // The iterators below need four entries. More are allowed, since the output may run on into
    // the next track.
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + 4), (std::vector<int>{0, 1, 2, 0}));

    // Level 7 plays at 0.7^2 = 0.49 once the volume has glided there.
    const std::vector<Span> spans = audibleSpans(out, 0.01f, 4096);
    ASSERT_FALSE(spans.empty());
    // Takes the loudest block, because blocks at the edges of the track hold only part of its
    // tone. The second track is measured as the first one starts while the volume may still be
    // gliding. Expected: 0.49 * 0.5 = 0.245.
    double second = 0.0;
    for (size_t at = spans[0].begin; at + BLOCK <= spans[0].end; at += BLOCK)
        second = std::max(second, toneAmplitude(out, at, BLOCK, toneMp3Frequency(TRACK_BANDS[1])));
    EXPECT_NEAR(second, 0.49 * AMPLITUDE, 0.015);
}

TEST(SoundManager, MusicAtLevelZeroIsSilentButKeepsPlaying)
{
    AudioScratch scratch;
    writeSoundData(scratch, 0.3);
    // Track 0 changes its tone after 0.5 s: hearing the second tone later
    // shows the track went on while it could not be heard.
    writeToneMp3(scratch.file(SoundManager::musicFile(0)), {{2, 0.5}, {8, 1.5}}, AMPLITUDE);
    LogCapture log;
    {
        SoundManager sound(nullptr, 0);
        // After 0.8 s the track is past its change of tone at 0.5 s and well before its end at 2
        // s.
        runFramesFor(&sound, scratch, 0.8);
        EXPECT_EQ(sound.currentMusic(), 0);
        EXPECT_TRUE(silent(scratch.output()));
        sound.setMusicVolume(10);
        // Brings the total to about 1.3 s, still inside the 2 s track, so one "Now playing" line
        // is right.
        runFramesFor(&sound, scratch, 0.5);
        EXPECT_EQ(sound.currentMusic(), 0);
    }
    EXPECT_EQ(log.count(Logger::INFO, "Now playing"), 1);

    const std::vector<float> out = scratch.output();
    const std::vector<Span> spans = audibleSpans(out, 0.01f, 4096);
    // One span: nothing was heard until the volume was raised, and no gap followed.
    ASSERT_EQ(spans.size(), 1u);
    const double first = toneMp3Frequency(2);
    const double later = toneMp3Frequency(8);
    // Hearing the first tone now would mean that the track had been paused at level 0 or started
    // over when the volume came back.
    EXPECT_LT(toneAmplitude(out, spans[0].begin, spans[0].size(), first), 0.01);
    // Level 10 is full volume; the last stretch is past the 100 ms glide.
    const size_t tail = std::min(spans[0].size(), size_t(0.1 * FIXTURE_RATE));
    // The tail is at most 0.1 s and never longer than the span, so its start cannot fall before
    // the span's.
    EXPECT_NEAR(toneAmplitude(out, spans[0].end - tail, tail, later), AMPLITUDE, 0.02);
}

TEST(SoundManager, EffectsPlayTheirOwnFileAtTheEffectVolumeOfTheMoment)
{
    AudioScratch scratch;
    writeSoundData(scratch, 0.3);
    LogCapture log;
    {
        SoundManager sound(nullptr, 7);
        // No update(): no music, so each effect is heard alone.
        sound.setFxVolume(10);
        // An effect lasts 0.1 s and the wait 0.2 s, which leaves silence between two effects and
        // gives each its own span.
        for (int fx = 0; fx < SoundManager::FX_COUNT; ++fx) {
            sound.playEffect(FX(fx));
            runFramesFor(nullptr, scratch, 0.2);
        }
        // Changed between two plays of the same effect, so that both levels can be compared on one
        // tone.
        sound.setFxVolume(7);
        sound.playEffect(PLOP);
        runFramesFor(nullptr, scratch, 0.2);
    }
    EXPECT_EQ(log.count(Logger::INFO, "Now playing"), 0);

    const std::vector<float> out = scratch.output();
    const std::vector<Span> spans = audibleSpans(out, 0.01f, 2048);
    // Eight effects in order and PLOP once more; the indices 6 and 8 used below rely on this
    // count.
    ASSERT_EQ(spans.size(), size_t(SoundManager::FX_COUNT + 1));
    const std::vector<double> frequencies(std::begin(EFFECT_HZ), std::end(EFFECT_HZ));
    std::vector<int> heard;
    for (const Span& span : spans) {
        const std::vector<int> inSpan = heardInOrder(std::vector<float>(out.begin() + span.begin, out.begin() + span.end),
                                                     frequencies);
        // A span with no clear tone, or with more than one, becomes -1, which matches no effect
        // and fails the comparison.
        heard.push_back(inSpan.size() == 1 ? inSpan[0] : -1);
    }
    EXPECT_EQ(heard, (std::vector<int>{AVALE1, AVALE2, AVALE3, EXPLODE, MENU, MENU2, PLOP, DIE, PLOP}));

    // Level 10: (10 * 0.09)^2 = 0.81; level 7: (7 * 0.09)^2 = 0.3969.
    const double loud = toneAmplitude(out, spans[6].begin, spans[6].size(), EFFECT_HZ[PLOP]);
    const double quiet = toneAmplitude(out, spans[8].begin, spans[8].size(), EFFECT_HZ[PLOP]);
    EXPECT_NEAR(loud, 0.81 * AMPLITUDE, 0.01);
    // Dividing the two amplitudes cancels the tone's own level and leaves the ratio of the
    // volumes, 0.3969 / 0.81 = 0.49.
    EXPECT_NEAR(quiet / loud, 0.3969 / 0.81, 0.01);
}

TEST(SoundManager, AnythingMissingIsLoggedAndLeavesASilentManager)
{
    // Each row breaks one thing. The warnings are matched in order as parts of the logged lines,
    // while the info lines must match exactly; they also show how far loading got, as a corrupt
    // effect is met only after the tracks.
    const struct {
        const char* name;
        const char* library;
        const char* driver;
        const char* removed;
        const char* corrupted;
        std::vector<std::string> warnings;
        std::vector<std::string> info;
    } cases[] = {
        {"missing library", "liborbivex-no-such-mixer.so.0", nullptr, nullptr, nullptr,
         {"liborbivex-no-such-mixer.so.0 cannot be loaded"},
         {">SoundManager.this", "Sound is now disabled.", "<SoundManager.this"}},
        {"no audio device", BASS::LIBRARY, "orbivex-no-such-driver", nullptr, nullptr,
         {"Cannot open audio", "Bass error 23 : BASS_ERROR_DEVICE", "SDL_mixer says: "},
         {">SoundManager.this", "Sound is now disabled.", "<SoundManager.this"}},
        {"missing track", BASS::LIBRARY, nullptr, "data/music/qor_-_81.mp3", nullptr,
         {"data/music/qor_-_81.mp3 cannot be loaded.", "Bass error 2 : BASS_ERROR_FILEOPEN",
          "the system says: No such file or directory"},
         {">SoundManager.this", "*loading musics", "Sound will be disabled.", "<SoundManager.this"}},
        {"corrupt track", BASS::LIBRARY, nullptr, nullptr, "data/music/qor_-_inspace.mp3",
         {"data/music/qor_-_inspace.mp3 cannot be loaded.", "Bass error 41 : BASS_ERROR_FILEFORM",
          "no MPEG audio frame was found in the file"},
         {">SoundManager.this", "*loading musics", "Sound will be disabled.", "<SoundManager.this"}},
        {"corrupt effect", BASS::LIBRARY, nullptr, nullptr, "data/fx/die.wav",
         {"data/fx/die.wav cannot be loaded.", "Bass error 41 : BASS_ERROR_FILEFORM", "SDL_mixer says: "},
         {">SoundManager.this", "*loading musics", "*loading fx sounds", "Sound will be disabled.",
          "<SoundManager.this"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioScratch scratch;
        writeSoundData(scratch, 0.3);
        // Set once the scratch object exists and before the manager opens the device, so this is
        // the driver that gets tried.
        if (c.driver)
            setenv("SDL_AUDIODRIVER", c.driver, 1);
        // This path and the corrupted one are relative, so the scratch folder has to be the
        // current directory for them to name the files just written.
        if (c.removed)
            std::remove(c.removed);
        // The file still exists but has no audio format, which separates the FILEFORM error from
        // the FILEOPEN error of a missing file.
        if (c.corrupted)
            writeFileBytes(c.corrupted, std::string(2000, '\x33'));
        LogCapture log;
        {
            SoundManager sound(nullptr, 10, c.library);
            sound.setFxVolume(10);
            // Reaching this line already shows that the constructor swallowed the failure.
            EXPECT_FALSE(sound.enabled());
            const std::vector<std::string> warnings = log.at(Logger::WTF);
            // Guards the indexing below. A failed assert leaves the whole test, so the remaining
            // rows are then not run.
            ASSERT_EQ(warnings.size(), c.warnings.size());
            for (size_t i = 0; i < warnings.size(); ++i)
                EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
            EXPECT_EQ(managerLines(log, Logger::INFO), c.info);

            // Silent and quiet from now on, and nothing breaks.
            const size_t logged = log.messages().size();
            sound.update();
            sound.playMusic(0);
            sound.setMusicVolume(10);
            sound.playEffect(PLOP);
            // Gives an open device time to write whatever the calls above might have started.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            sound.update();
            // Counts messages of all levels, so even an informational line from a disabled manager
            // fails.
            EXPECT_EQ(log.messages().size(), logged);
            // playMusic(0) was called, yet no track may count as current.
            EXPECT_EQ(sound.currentMusic(), -1);
        }
        EXPECT_TRUE(silent(scratch.output()));
    }
}
