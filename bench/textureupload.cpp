// What a picture upload costs on the CPU renderer: the same-size update the
// game could do per frame, the first upload that allocates power-of-two
// storage, and the mipmap generation every pooled picture gets. Real time:
// llvmpipe does the work on its own threads.
#include "glbenchcontext.h"

#include "gl/texture2d.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<uint32_t> picture(int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    return pixels;
}

void setBytes(benchmark::State& state, int width, int height) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * height * 4);
}

// Same size every time: an in-place update of the image's corner.
void BM_UpdateInPlace(benchmark::State& state) {
    ensureBenchGLContext();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::vector<uint32_t> pixels = picture(width, height);
    Texture2D texture(Texture::RGBA);
    texture.setImage(0, width, height, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, pixels.data(), false);
    for (auto _ : state) {
        texture.setImage(0, width, height, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, pixels.data(), false);
        glFinish();
    }
    setBytes(state, width, height);
}

// A new texture each time, as the pool loads a picture: allocation, upload
// and, with range(2), the mipmap chain.
void BM_LoadLikeThePool(benchmark::State& state) {
    ensureBenchGLContext();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool mipmaps = state.range(2) != 0;
    const std::vector<uint32_t> pixels = picture(width, height);
    for (auto _ : state) {
        Texture2D texture(Texture::RGBA);
        texture.setMinFilter(mipmaps ? Texture::LINEAR_MIPMAP_LINEAR : Texture::LINEAR);
        texture.setImage(0, width, height, Texture::Format::RGBA, Texture::UNSIGNED_BYTE, pixels.data(), mipmaps);
        glFinish();
    }
    setBytes(state, width, height);
}

// Clearing a whole render-target-sized float texture from the CPU.
void BM_Fill(benchmark::State& state) {
    ensureBenchGLContext();
    Texture2D texture(Texture::RGBA16F, false, false, Texture2D::Storage::EXACT);
    texture.setImage(0, 1280, 720, Texture::Format::RGBA, Texture::FLOAT, nullptr, false);
    for (auto _ : state) {
        texture.fill(0, 0.0f, 0.0f, 0.0f, 1.0f);
        glFinish();
    }
}

} // namespace

BENCHMARK(BM_UpdateInPlace)
    ->Args({256, 256})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadLikeThePool)
    ->Args({256, 256, 0})
    ->Args({256, 256, 1})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
