// Sound files that the tests make themselves (a WAV tone, an MPEG audio
// tone the MP3 decoder reads) and the mixed output of SDL's "disk" audio
// driver read back for analysis.
#pragma once

#include "support/tempdir.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int FIXTURE_RATE = 44100;

// Mono 16-bit sine; amplitude is a fraction of full scale.
std::vector<int16_t> sineTone(double frequency, double seconds, double amplitude);
// Mono 16-bit PCM WAV at FIXTURE_RATE.
void writeWav(const std::string& path, const std::vector<int16_t>& samples);

// An MPEG-1 layer I stream of steady tones, one per segment, of about
// `amplitude` of full scale at toneMp3Frequency(band); band is even, 2 to 30.
// (A constant value in one subband of the synthesis filter bank comes out as
// a tone at the band's edge, so no analysis filter bank is needed.)
struct ToneSegment {
    int band;
    double seconds;
};
void writeToneMp3(const std::string& path, const std::vector<ToneSegment>& segments, double amplitude);
double toneMp3Frequency(int band);

// Sends SDL's audio output to `file` through the disk driver, which writes a
// buffer, then sleeps delayMs: with 23 ms buffers a short delay makes the
// output run faster than real time. Call before the device opens.
void useDiskAudio(const std::string& file, int delayMs = 10);

// The disk driver's output, 16-bit signed stereo at FIXTURE_RATE as the game
// opens the device, as mono samples in -1..1.
std::vector<float> readDiskAudio(const std::string& file);

// Amplitude of the sinusoid at `frequency` in samples[from, from + count).
double toneAmplitude(const std::vector<float>& samples, size_t from, size_t count, double frequency);
double peakAmplitude(const std::vector<float>& samples, size_t from, size_t count);

// Runs of samples louder than `threshold`, merged across quiet gaps shorter
// than minGap samples.
struct Span {
    size_t begin = 0;
    size_t end = 0;
    size_t size() const { return end - begin; }
};
std::vector<Span> audibleSpans(const std::vector<float>& samples, float threshold, size_t minGap);

// A scratch folder made the working directory (the game opens its sound
// files by relative paths), with SDL's audio output sent to a file in it.
// The previous working directory comes back at the end.
class AudioScratch {
public:
    explicit AudioScratch(int delayMs = 10);
    ~AudioScratch();
    AudioScratch(const AudioScratch&) = delete;
    AudioScratch& operator=(const AudioScratch&) = delete;

    // Folder + "/" + name, creating the folders on the way.
    std::string file(const std::string& name) const;
    // What the device has written so far, as readDiskAudio gives it, and
    // how long that is in seconds.
    std::vector<float> output() const;
    double outputSeconds() const;

private:
    std::string previous_;
    TempDir dir_;
};

// An ID3v2.4 tag of bodyBytes zero bytes, its size "synchsafe" as the tag
// format writes it.
inline std::string id3Tag(size_t bodyBytes)
{
    std::string tag = "ID3\x04";
    tag += '\0';
    tag += '\0';
    for (int shift : {21, 14, 7, 0})
        tag += static_cast<char>((bodyBytes >> shift) & 0x7F);
    return tag + std::string(bodyBytes, '\0');
}
