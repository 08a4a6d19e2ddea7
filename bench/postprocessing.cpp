// One post-processed frame at 1280 x 720 (the blur pyramid, or the frame's
// own mipmaps, then the final pass onto the window and the swap) against a
// bare clear-and-swap frame in the same run. Real time: llvmpipe renders on
// its own threads. Run from the build folder (or anywhere: it finds data/
// beside the bench folder).
#include "glbenchcontext.h"

#include "gl/fbo.h"
#include "gl/renderbuffer.h"
#include "gl/shaders.h"
#include "gl/texture2d.h"
#include "gl/texturedquad.h"
#include "render/gaussianblur.h"
#include "render/postprocessing.h"
#include "res/settings.h"
#include "res/shaderpool.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <string>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

void openWindow()
{
    if (!std::filesystem::exists("data/shaders")) {
        const auto binary = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::current_path(binary.parent_path().parent_path());
    }
    ensureBenchGLContext(WIDTH, HEIGHT);
    GLState::current()->clampColor(false, false, false);
}

// The main target as the game makes it, holding a frame with bright and dark
// parts so the blur and the bloom have something to work on.
struct MainTarget {
    explicit MainTarget(bool hdr)
        : texture(hdr ? Texture::RGBA16F : Texture::RGBA, false, false, Texture2D::Storage::EXACT)
    {
        texture.setMinFilter(Texture::LINEAR);
        texture.setMagFilter(Texture::LINEAR);
        texture.setWrapS(Texture::CLAMP_TO_EDGE);
        texture.setWrapT(Texture::CLAMP_TO_EDGE);
        std::vector<float> texels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                float* t = &texels[(static_cast<size_t>(y) * WIDTH + x) * 4];
                const float wave = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.05f) * std::cos(y * 0.07f);
                t[0] = wave * (hdr ? 2.0f : 1.0f);
                t[1] = 0.3f * wave;
                t[2] = 0.1f;
                t[3] = 1.0f;
            }
        texture.setImage(0, WIDTH, HEIGHT, Texture::Format::RGBA, Texture::FLOAT, texels.data(), false);
        fbo.color(0).attachTexture2D(texture);
    }
    Texture2D texture;
    FBO fbo;
};

void BM_ClearAndSwap(benchmark::State& state)
{
    openWindow();
    FBO window(true);
    for (auto _ : state) {
        window.use();
        glViewport(0, 0, WIDTH, HEIGHT);
        glClearColor(0.0f, 0.0f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapBuffers();
        glFinish();
    }
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): linear light (float frame); range(1): the Gaussian pyramid (1)
// or the frame's mipmaps (0).
void BM_PostProcessedFrame(benchmark::State& state)
{
    openWindow();
    Settings settings;
    settings.set(Setting::HDR, state.range(0) != 0);
    settings.set(Setting::BLUR_QUALITY, state.range(1) != 0);
    settings.startRun();
    setFrameInLinearLight(settings.hdrInEffect());
    ShaderPool pool;
    MainTarget target(settings.hdrInEffect());
    FBO window(true);
    PostProcessing post(settings, window, pool, target.texture, box2(0, 0, WIDTH, HEIGHT));
    PostLook look;
    look.blurAmount = 1.0f;
    look.ppAmount = 0.7f;
    look.hfAmount = 1.0f;
    for (auto _ : state) {
        post.render(look);
        SDL_GL_SwapBuffers();
        glFinish();
    }
}
BENCHMARK(BM_PostProcessedFrame)
    ->ArgNames({"hdr", "pyramid"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The passes of a post-processed frame apart, each followed by glFinish and
// its processor time taken on its own, interleaved in every iteration so that all of them see
// the same load on a shared machine. Counters: the median milliseconds of
// the copy pass (the frame read texel for pixel and written to the window by
// a one-read program, the unavoidable part), of each pyramid level (the
// difference between pyramids of one level more and less), of the final
// pass alone, and the final pass as a multiple of the copy pass.

// A pyramid that keeps what it holds: the final pass alone.
class StillBlur : public GaussianBlur {
public:
    using GaussianBlur::GaussianBlur;
    void run() override {}
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Processor time of the whole process (the GL driver's threads too) spent
// on a pass: on a machine shared with other work, the wall-clock time of a
// pass mostly measures the others' load, its processor time the pass's work.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

template <class Pass> double timed(Pass pass)
{
    glFinish();
    const double start = cpuMs();
    pass();
    glFinish();
    return cpuMs() - start;
}

void BM_PassProfile(benchmark::State& state)
{
    openWindow();
    Settings settings;
    settings.set(Setting::HDR, true);
    settings.startRun();
    setFrameInLinearLight(true);
    ShaderPool pool;
    MainTarget target(true);
    FBO window(true);
    static constexpr int LEVELS = 4;
    std::vector<std::unique_ptr<GaussianBlur>> pyramids;
    for (int levels = 1; levels <= LEVELS; ++levels)
        pyramids.push_back(std::make_unique<GaussianBlur>(pool, target.texture, 2, levels));
    PostProcessing post(settings, window, pool, target.texture, box2(0, 0, WIDTH, HEIGHT),
                        [](ShaderPool& shaders, Texture2D& source) -> std::unique_ptr<GaussianBlur> {
                            auto blur = std::make_unique<StillBlur>(shaders, source, 2, LEVELS);
                            blur->GaussianBlur::run();
                            return blur;
                        });
    target.texture.setMagFilter(Texture::NEAREST);
    Shader& copy = pool.get("blit");
    auto copyPass = [&] {
        window.use();
        glViewport(0, 0, WIDTH, HEIGHT);
        GLState::current()->disable({GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_ALPHA_TEST});
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        copy.setSampler("tex", target.texture);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        drawTexturedQuad(QuadRect{-1.0f, -1.0f, 1.0f, 1.0f}, QuadRect{0.0f, 0.0f, 1.0f, 1.0f});
    };

    std::vector<double> copies, finals, pyramidTimes[LEVELS];
    for (auto _ : state) {
        copies.push_back(timed(copyPass));
        for (int i = 0; i < LEVELS; ++i)
            pyramidTimes[i].push_back(timed([&] { pyramids[static_cast<size_t>(i)]->run(); }));
        finals.push_back(timed([&] { post.render(PostLook{}); }));
        SDL_GL_SwapBuffers();
    }
    const double copyMs = median(copies);
    const double finalMs = median(finals);
    state.counters["copy_ms"] = copyMs;
    double previous = 0.0;
    for (int i = 0; i < LEVELS; ++i) {
        const double whole = median(pyramidTimes[i]);
        state.counters["level" + std::to_string(i) + "_ms"] = whole - previous;
        previous = whole;
    }
    state.counters["pyramid_ms"] = previous;
    state.counters["final_ms"] = finalMs;
    state.counters["final_x_copy"] = copyMs > 0.0 ? finalMs / copyMs : 0.0;
}
BENCHMARK(BM_PassProfile)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
