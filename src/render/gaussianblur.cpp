#include "render/gaussianblur.h"

#include <vector>

#include "gl/currentstate.h"
#include "gl/fbo.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "gl/glstate.h"
#include "gl/texture2d.h"
#include "gl/texturedquad.h"
#include "math/mat4.h"
#include "core/assert.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/logstep.h"
#include "res/shaderpool.h"

#include <algorithm>

namespace {

void logInfo(const std::string& message)
{
    FileLogger::instance().log(Logger::INFO, message);
}

} // namespace

int GaussianBlur::shiftedSize(int size, int shift)
{
    return std::max(1, std::max(1, size) >> shift);
}

GaussianBlur::GaussianBlur(ShaderPool& pool, Texture2D& source, int startLevel, int maxLevels)
    : source_(source), startLevel_(startLevel)
{
    const LogStep step("GaussianBlur.this()");
    try {
        shader_ = &pool.get("pyramid");

        logInfo("*Find out the max level");
        while (levels_ < maxLevels && (levelWidth(levels_) != 1 || levelHeight(levels_) != 1))
            ++levels_;

        logInfo("*Create the levels' textures");
        createTextures();
        logInfo("*Create FBOs");
        createFBOs();
    } catch (const OpenGLError& error) {
        // Without its program or targets the blur is a broken build, not a
        // missing feature: end the program like any internal fault.
        throw AssertError(std::string("GaussianBlur: ") + error.what());
    }
}

GaussianBlur::~GaussianBlur() = default;

int GaussianBlur::levelWidth(int level) const
{
    return shiftedSize(source_.imageWidth(), startLevel_ + level);
}

int GaussianBlur::levelHeight(int level) const
{
    return shiftedSize(source_.imageHeight(), startLevel_ + level);
}

Texture2D& GaussianBlur::level(int i)
{
    ORBIVEX_ASSERT(i >= 0 && i < levels_);
    return *blurred_[static_cast<size_t>(i)];
}

void GaussianBlur::createTextures()
{
    // The pyramid keeps the frame's precision (float in linear light).
    const Texture::IFormat format =
        source_.internalFormat() == static_cast<GLenum>(Texture::RGBA16F) ? Texture::RGBA16F : Texture::RGBA;
    for (int level = 0; level < levels_; ++level)
        for (auto* textures : {&shrunk_, &blurred_}) {
            auto texture = std::make_unique<Texture2D>(format, false, false, Texture2D::Storage::EXACT);
            texture->setMinFilter(Texture::LINEAR);
            texture->setMagFilter(Texture::LINEAR);
            texture->setWrapS(Texture::CLAMP_TO_EDGE);
            texture->setWrapT(Texture::CLAMP_TO_EDGE);
            texture->setImage(0, levelWidth(level), levelHeight(level), Texture::Format::RGBA, Texture::FLOAT, nullptr,
                              false);
            texture->fill(0, 0.0f, 0.0f, 0.0f, 1.0f);
            textures->push_back(std::move(texture));
        }
}

void GaussianBlur::createFBOs()
{
    for (int level = 0; level < levels_; ++level) {
        auto fbo = std::make_unique<FBO>();
        fbo->setWriteMask(FBO::OFFSCREEN_MASK);
        fbo->color(0).attachTexture2D(*shrunk_[static_cast<size_t>(level)]);
        fbo->color(1).attachTexture2D(*blurred_[static_cast<size_t>(level)]);
        // A driver that cannot render into this format or level is asked
        // first, so that the game can do without the blur rather than stop.
        const GLenum status = fbo->status();
        if (status != GL_FRAMEBUFFER_COMPLETE_EXT)
            throw GaussianBlurError(strFormat("GaussianBlur: level %d cannot be rendered into (status 0x%X)", level,
                                              static_cast<unsigned>(status)));
        fbo->checkStatus();
        fbos_.push_back(std::move(fbo));
    }
}

void GaussianBlur::run()
{
    // One pass over all levels: each level moves the target and viewport on.
    RenderPass pyramid;
    for (int level = 0; level < levels_; ++level) {
        const int width = levelWidth(level);
        const int height = levelHeight(level);
        const float aspect = static_cast<float>(width) / static_cast<float>(height);

        FBO& target = *fbos_[level];
        pyramid.viewport(0, 0, width, height)
            .projection(mat4::IDENTITY)
            .modelView(mat4::scale(1.0f / aspect, 1.0f, 1.0f))
            .target(target);
        // Shrink: a 4 x 4 box of the previous level (of the source for the
        // first) into the first texture, taps one input texel apart. The
        // source is read minified (its level names the shrink), so its own
        // bilinear min filter applies; a first level of the source's own size
        // only blurs, with taps half a texel apart.
        const size_t index = static_cast<size_t>(level);
        if (level == 0) {
            const float texels = startLevel_ == 0 ? 0.5f : 1.0f;
            pass(target, 0, Input{source_, static_cast<float>(startLevel_)}, aspect, texels);
        } else {
            pass(target, 0, Input{*blurred_[index - 1], 0.0f}, aspect, 1.0f);
        }
        // Blur: 1:2:1 along both axes into the second texture, the level.
        pass(target, 1, Input{*shrunk_[index], 0.0f}, aspect, 0.5f);
    }
}

void GaussianBlur::pass(FBO& target, int drawBuffer, const Input& input, float aspect, float texels)
{
    // Built once: a list made per pass was a heap allocation per pass.
    static const std::vector<int> ONLY[2] = {{0}, {1}};
    target.setDrawBuffers(ONLY[drawBuffer]);
    Texture2D& texture = input.texture;
    shader_->setSampler("tex", texture);
    shader_->setFloat("level", input.lod);
    shader_->setVec2("tapStep", texels / static_cast<float>(texture.width(0)),
                     texels / static_cast<float>(texture.height(0)));

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drawTexturedQuad(QuadRect{-aspect, -1.0f, aspect, 1.0f},
                     QuadRect{texture.minU(0), texture.minV(0), texture.maxU(0), texture.maxV(0)});
    currentGLState().check();
}
