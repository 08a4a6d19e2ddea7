// One post-processed frame at 1280 x 720 (the blur pyramid, or the frame's
// own mipmaps, then the final pass onto the window and the swap) against a
// bare clear-and-swap frame in the same run. Real time: llvmpipe renders on
// its own threads. Run from the build folder (or anywhere: it finds data/
// beside the bench folder).
#include "glbenchcontext.h"

#include "gl/fbo.h"
#include "gl/renderbuffer.h"
#include "gl/texture2d.h"
#include "render/postprocessing.h"
#include "res/settings.h"
#include "res/shaderpool.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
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
    post.blurAmount = 1.0f;
    post.ppAmount = 0.7f;
    post.hfAmount = 1.0f;
    for (auto _ : state) {
        post.render();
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

} // namespace

BENCHMARK_MAIN();
