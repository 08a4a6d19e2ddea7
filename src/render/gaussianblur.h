// The blur pyramid behind the bloom: every frame, progressively halved and
// blurred copies of the frame texture, each level a texture of its own
// without mipmaps (a CPU renderer samples such a texture faster than a
// level of a mipmapped one: no level of detail to work out, no level to
// look up). Each level is one pass that shrinks the previous level (the
// frame for the first) into the level's first texture and one pass that
// blurs it into its second, both drawn with the "pyramid" program; the
// kernel lives in the shader, the CPU only picks sizes and tap spacing.
#pragma once

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class FBO;
class Shader;
class ShaderPool;
class Texture2D;

// The blur cannot be used; post-processing falls back to plain mipmaps.
class GaussianBlurError : public std::runtime_error {
public:
    explicit GaussianBlurError(const std::string& message) : std::runtime_error(message) {}
};

class GaussianBlur {
public:
    // startLevel: how many halvings the first pyramid level lies below the
    // source; maxLevels: how deep the pyramid goes at most (down to 2 x 1
    // or 1 x 2 otherwise). GL failures while building are fatal; a level the
    // driver cannot render into raises GaussianBlurError.
    GaussianBlur(ShaderPool& pool, Texture2D& source, int startLevel,
                 int maxLevels = std::numeric_limits<int>::max());
    virtual ~GaussianBlur();
    GaussianBlur(const GaussianBlur&) = delete;
    GaussianBlur& operator=(const GaussianBlur&) = delete;

    // Rebuilds the pyramid from the source's current content, in one pass
    // that leaves the GL state as it found it.
    virtual void run();
    // The blurred copy at pyramid level i, 0 .. levels() - 1.
    Texture2D& level(int i);

    int levels() const { return levels_; }
    // Image size of pyramid level i (the source's size shifted by startLevel + i).
    int levelWidth(int level) const;
    int levelHeight(int level) const;

    // max(1, max(1, size) >> shift)
    static int shiftedSize(int size, int shift);

private:
    void createTextures();
    void createFBOs();
    // What a pass reads: a texture, sampled at level of detail lod (the
    // source is read minified, at the level of the shrink, so that its own
    // bilinear min filter applies).
    struct Input {
        Texture2D& texture;
        float lod;
    };
    // Draws one level into draw buffer drawBuffer of target, the taps
    // `texels` input texels apart along each axis.
    void pass(FBO& target, int drawBuffer, const Input& input, float aspect, float texels);

    Shader* shader_ = nullptr;
    Texture2D& source_;
    int startLevel_ = 0;
    int levels_ = 0;
    // Per level: the shrunk copy and the blurred one.
    std::vector<std::unique_ptr<Texture2D>> shrunk_;
    std::vector<std::unique_ptr<Texture2D>> blurred_;
    std::vector<std::unique_ptr<FBO>> fbos_;
};
