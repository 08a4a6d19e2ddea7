// The parsers of files a player can edit or replace stay linear: a 1 MiB
// input of any shape reads in a few milliseconds (the settings loader reads
// no more than that of a file). Shapes: many keys in one section, many
// sections, one endless line, nothing but line ends; and the MPEG frame
// check over its whole 64 KiB window of almost-headers.
#include "audio/mpegprobe.h"
#include "core/inifile.h"
#include "res/settings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t MIB = 1 << 20;

std::string scratchFile(const std::string& name, const std::string& bytes)
{
    const std::string path = "/tmp/orbivex-bench-" + std::to_string(::getpid()) + "-" + name;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

// Lines from `line(i)` until the text is just under a mebibyte.
template <class Line>
std::string mebibyteOf(Line line)
{
    std::string text;
    for (int i = 0;; ++i) {
        const std::string next = line(i);
        if (text.size() + next.size() > MIB)
            return text;
        text += next;
    }
}

std::string shape(int which)
{
    switch (which) {
    case 0: return "[game]\n" + mebibyteOf([](int i) { return "key" + std::to_string(i) + "=" + std::to_string(i) + "\n"; });
    case 1: return mebibyteOf([](int i) { return "[s" + std::to_string(i) + "]\nk=1\n"; });
    case 2: return "[game]\nhumans=" + std::string(MIB - 20, '7');
    default: return std::string(MIB, '\n');
    }
}

const char* const SHAPE_NAMES[] = {"keys", "sections", "one line", "line ends"};

void BM_ParseIniMebibyte(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const std::string bytes = shape(which);
    const std::string path = scratchFile("parse.ini", bytes);
    for (auto _ : state) {
        const IniFile ini(path);
        benchmark::DoNotOptimize(ini.value("game", "humans"));
    }
    state.SetLabel(SHAPE_NAMES[which]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_ParseIniMebibyte)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The whole start-up load of a settings file of that size.
void BM_LoadSettingsMebibyte(benchmark::State& state)
{
    const std::string path = scratchFile("settings.ini", shape(0));
    for (auto _ : state) {
        Settings settings;
        settings.load(path);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadSettingsMebibyte)->Unit(benchmark::kMillisecond);

// Frame sync bytes everywhere, none of them a valid header: every position
// of the window is checked.
void BM_MpegProbeWorstWindow(benchmark::State& state)
{
    const std::string path = scratchFile("probe.mp3", std::string(64 * 1024, '\xff'));
    for (auto _ : state)
        benchmark::DoNotOptimize(containsMpegAudio(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_MpegProbeWorstWindow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
