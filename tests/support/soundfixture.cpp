/*
 * Makes test sounds and measures what comes out of the audio device. Tones are written either as
 * WAV or as hand-packed MPEG frames, then SDL's disk driver, chosen through environment variables,
 * stores the mix as raw samples. These are read back as mono floats, on which the analysis
 * functions find levels, frequencies and audible stretches. AudioScratch ties the steps together
 * and must exist before the audio device opens.
 */
#include "support/soundfixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

const double PI = 3.14159265358979323846;

// Packs values into bytes with the highest bit first, as MPEG headers need. bit_ counts all bits
// written, so bit_ % 8 is the place in the current byte and a new byte starts when it is 0.
class BitWriter {
public:
    void put(uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            if (bit_ % 8 == 0)
                bytes_.push_back(0);
            if ((value >> i) & 1u)
                bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (bit_ % 8)));
            ++bit_;
        }
    }
    // Pads with zero bytes up to size, or cuts off what lies beyond it. The bit position is not
    // reset, so a writer serves for one frame.
    std::string take(size_t size)
    {
        bytes_.resize(size, '\0');
        return bytes_;
    }

private:
    std::string bytes_;
    int bit_ = 0;
};

void putLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

// The length is rounded down to whole samples. The amplitude must not exceed 1, or the peaks no
// longer fit 16 bits.
std::vector<int16_t> sineTone(double frequency, double seconds, double amplitude)
{
    std::vector<int16_t> samples(static_cast<size_t>(seconds * FIXTURE_RATE));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * PI * frequency * i / FIXTURE_RATE)));
    return samples;
}

void writeWav(const std::string& path, const std::vector<int16_t>& samples)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    putLE(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLE(out, 16, 4);
    putLE(out, 1, 2); // PCM
    putLE(out, 1, 2); // mono
    putLE(out, FIXTURE_RATE, 4);
    // Bytes per second, then below it bytes per sample frame and bits per sample.
    putLE(out, FIXTURE_RATE * 2, 4);
    putLE(out, 2, 2);
    putLE(out, 16, 2);
    out += "data";
    putLE(out, dataBytes, 4);
    for (int16_t sample : samples)
        putLE(out, static_cast<uint16_t>(sample), 2);
    writeFileBytes(path, out);
}

double toneMp3Frequency(int band)
{
    // The 32 subbands split 0 to 22050 Hz evenly, so band 8 gives 8 * 44100 / 64 = 5512.5 Hz.
    return band * FIXTURE_RATE / 64.0;
}

void writeToneMp3(const std::string& path, const std::vector<ToneSegment>& segments, double amplitude)
{
    // 64 kbit/s mono at 44.1 kHz: 68-byte frames of 384 samples (the padding
    // slot is never used, which decoders accept).
    const int bits = 15;      // allocation code 14: 15-bit samples
    const int scaleIndex = 3; // scale factor 1.0
    const size_t frameBytes = 68;
    // A subband value x comes out as a sine of peak x * sqrt(2).
    const double x = amplitude / std::sqrt(2.0);
    const double levels = std::pow(2.0, bits);
    // Inverts the decoder's requantization, which adds one step and scales by levels / (levels -
    // 1). For amplitude 0.5, x is 0.35355 and the result is 5791.
    int quantized = static_cast<int>(std::lround((x * (levels - 1) / levels - 2.0 / levels) * levels / 2));
    quantized = std::clamp(quantized, -(1 << (bits - 1)), (1 << (bits - 1)) - 2); // all ones is forbidden
    const uint32_t code = (static_cast<uint32_t>(quantized) & ((1u << bits) - 1)) ^ (1u << (bits - 1));

    std::string out;
    for (const ToneSegment& segment : segments) {
        // Only whole frames are written: 0.5 s is 57.4 frames, so 57 come out, lasting about 0.496
        // s.
        const int frames = static_cast<int>(std::lround(segment.seconds * FIXTURE_RATE / 384.0));
        for (int frame = 0; frame < frames; ++frame) {
            BitWriter w;
            w.put(0xFFF, 12); // sync
            w.put(1, 1);      // MPEG-1
            w.put(3, 2);      // layer I
            w.put(1, 1);      // no CRC
            w.put(2, 4);      // 64 kbit/s
            w.put(0, 2);      // 44.1 kHz
            w.put(0, 2);      // no padding, private bit
            w.put(3, 2);      // single channel
            w.put(0, 6);      // mode extension, copyright, original, emphasis
            // A subband with allocation 0 has no scale factor and no samples in the frame, so one
            // scale factor and 12 samples follow for the single active band.
            for (int subband = 0; subband < 32; ++subband)
                w.put(subband == segment.band ? bits - 1 : 0, 4);
            w.put(scaleIndex, 6);
            for (int slot = 0; slot < 12; ++slot)
                w.put(code, bits);
            // The fields take 32 + 128 + 6 + 180 = 346 bits, or 44 bytes; zeros fill the frame up
            // to the length its bit rate implies.
            out += w.take(frameBytes);
        }
    }
    writeFileBytes(path, out);
}

void useDiskAudio(const std::string& file, int delayMs)
{
    // These variables apply to the whole process and stay set afterwards.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
}

std::vector<float> readDiskAudio(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<float> mono;
    unsigned char frame[4];
    // An incomplete last frame is dropped, and a file that cannot be opened gives an empty result.
    while (in.read(reinterpret_cast<char*>(frame), 4)) {
        const int16_t left = static_cast<int16_t>(frame[0] | (frame[1] << 8));
        const int16_t right = static_cast<int16_t>(frame[2] | (frame[3] << 8));
        // Averages the channels and scales to full range in one division: 16384 on both sides
        // gives 32768 / 65536 = 0.5.
        mono.push_back((left + right) / 65536.0f);
    }
    return mono;
}

double toneAmplitude(const std::vector<float>& samples, size_t from, size_t count, double frequency)
{
    // Correlation with a sine and a cosine over the window.
    double re = 0.0;
    double im = 0.0;
    const size_t end = std::min(samples.size(), from + count);
    for (size_t i = from; i < end; ++i) {
        const double phase = 2.0 * PI * frequency * static_cast<double>(i) / FIXTURE_RATE;
        re += samples[i] * std::cos(phase);
        im += samples[i] * std::sin(phase);
    }
    const double n = static_cast<double>(end > from ? end - from : 1);
    // A sine of amplitude A correlates to A * n / 2, hence the factor 2. Using both sine and
    // cosine makes the result independent of phase; it is most exact when the window covers many
    // periods.
    return 2.0 * std::sqrt(re * re + im * im) / n;
}

double peakAmplitude(const std::vector<float>& samples, size_t from, size_t count)
{
    double peak = 0.0;
    const size_t end = std::min(samples.size(), from + count);
    for (size_t i = from; i < end; ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(samples[i])));
    return peak;
}

std::vector<Span> audibleSpans(const std::vector<float>& samples, float threshold, size_t minGap)
{
    std::vector<Span> spans;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) <= threshold)
            continue;
        // end is one past the last loud sample, so the difference is the number of quiet samples
        // between. Loud samples at 10 and 15 have 4 between them: minGap 5 merges them into
        // 10..16, minGap 4 does not.
        if (!spans.empty() && i - spans.back().end < minGap)
            spans.back().end = i + 1;
        else
            spans.push_back({i, i + 1});
    }
    return spans;
}

// previous_ is read before the working directory changes.
AudioScratch::AudioScratch(int delayMs) : previous_(std::filesystem::current_path().string())
{
    std::filesystem::current_path(dir_.path());
    useDiskAudio(dir_.file("out.raw"), delayMs);
}

AudioScratch::~AudioScratch()
{
    // Leaves the folder before dir_ is destroyed, since members go after this body and TempDir
    // then deletes the folder. The error code keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

std::string AudioScratch::file(const std::string& name) const
{
    const std::string path = dir_.file(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
}

std::vector<float> AudioScratch::output() const
{
    return readDiskAudio(dir_.file("out.raw"));
}

double AudioScratch::outputSeconds() const
{
    std::error_code missing;
    const auto bytes = std::filesystem::file_size(dir_.file("out.raw"), missing);
    // A stereo frame of 16-bit samples takes 4 bytes. Before the driver has created the file the
    // result is 0.
    return missing ? 0.0 : static_cast<double>(bytes) / 4.0 / FIXTURE_RATE;
}
