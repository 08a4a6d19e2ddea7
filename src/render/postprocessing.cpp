#include "render/postprocessing.h"

#include "gl/currentstate.h"
#include "gl/fbo.h"
#include "gl/shaders.h"
#include "gl/state.h"
#include "gl/texture2d.h"
#include "math/mat4.h"
#include "misc/logger.h"
#include "render/gaussianblur.h"
#include "res/settings.h"
#include "res/shaderpool.h"

#include <algorithm>

namespace {

// The first pyramid level is half the frame: the bloom needs no more detail.
constexpr int BLUR_START_LEVEL = 1;
// Display encoding of linear light, before the user's gamma factor.
constexpr float LINEAR_TO_DISPLAY = 1.0f / 2.2f;

void blurFailed(const GaussianBlurError& error)
{
    FileLogger::instance().log(Logger::WTF, error.what());
    settings::blurQuality = false;
    settings::blurAvailable = false;
}

} // namespace

std::unique_ptr<GaussianBlur> PostProcessing::defaultBlur(ShaderPool& pool, Texture2D& source)
{
    return std::make_unique<GaussianBlur>(pool, source, BLUR_START_LEVEL);
}

PostProcessing::PostProcessing(FBO& output, ShaderPool& pool, Texture2D& source, box2 viewport)
    : PostProcessing(output, pool, source, viewport, defaultBlur)
{
}

PostProcessing::PostProcessing(FBO& output, ShaderPool& pool, Texture2D& source, box2 viewport,
                               const BlurFactory& makeBlur)
    : viewport_(viewport), source_(source), output_(output)
{
    FileLogger::instance().log(Logger::INFO, ">PostProcessing.this()");
    try {
        blur_ = makeBlur(pool, source);
        settings::blurAvailable = true;
    } catch (const GaussianBlurError& error) {
        blur_.reset();
        blurFailed(error);
    }
    blurAmount = 2.0f;
    ppAmount = 1.0f;
    hfAmount = 1.5f;
    finalShader_ = &pool.get("final");
    FileLogger::instance().log(Logger::INFO, "<PostProcessing.this()");
}

PostProcessing::~PostProcessing() = default;

float PostProcessing::gammaExp()
{
    const int modifier = std::clamp(settings::gammaModifier, 0, settings::MAX_GAMMA_MODIFIER);
    const float encoding = settings::hdrAtStart ? LINEAR_TO_DISPLAY : 1.0f;
    return encoding / settings::GAMMAS[modifier];
}

void PostProcessing::render()
{
    GLState& glState = currentGLState();
    glState.disable({GL_DEPTH_TEST, GL_ALPHA_TEST, GL_CULL_FACE, GL_BLEND});
    const int width = viewport_.x1 - viewport_.x0;
    const int height = viewport_.y1 - viewport_.y0;
    glViewport(0, 0, width, height);
    glState.check();

    const bool useBlur = settings::blurAvailable && settings::blurQuality && blur_ != nullptr;
    if (useBlur) {
        try {
            blur_->run();
        } catch (const GaussianBlurError& error) {
            blurFailed(error); // this frame still shows what the pyramid holds
        }
    } else {
        // The frame's own mipmaps stand in for the pyramid.
        source_.setMinFilter(Texture::LINEAR_MIPMAP_NEAREST);
        source_.generateMipmaps();
    }

    output_.use();
    glViewport(viewport_.x0, viewport_.y0, width, height);
    glState.check();

    Texture2D& blurred = useBlur ? blur_->result() : source_;
    finalShader_->setSampler("tex", source_);
    finalShader_->setSampler("blurTex", blurred);
    finalShader_->setFloat("PPAmount", ppAmount);
    finalShader_->setFloat("HFAmount", hfAmount);
    finalShader_->setFloat("blurAmount", blurAmount);
    finalShader_->setFloat("gammaExp", gammaExp());

    drawQuad(source_, blurred, static_cast<float>(width) / static_cast<float>(height));

    if (!useBlur)
        source_.setMinFilter(Texture::LINEAR);
}

void PostProcessing::drawQuad(Texture2D& frame, Texture2D& blurred, float aspect)
{
    GLState& glState = currentGLState();
    glMatrixMode(GL_PROJECTION);
    glState.loadMatrix(mat4::IDENTITY);
    glMatrixMode(GL_MODELVIEW);
    glState.loadMatrix(mat4::scale(1.0f / aspect, 1.0f, 1.0f));

    const float u0 = frame.minU(), v0 = frame.minV(), u1 = frame.maxU(), v1 = frame.maxV();
    const float bu0 = blurred.minU(), bv0 = blurred.minV(), bu1 = blurred.maxU(), bv1 = blurred.maxV();
    glBegin(GL_QUADS);
    glMultiTexCoord2f(GL_TEXTURE0, u0, v0);
    glMultiTexCoord2f(GL_TEXTURE1, bu0, bv0);
    glVertex2f(-aspect, -1.0f);
    glMultiTexCoord2f(GL_TEXTURE0, u1, v0);
    glMultiTexCoord2f(GL_TEXTURE1, bu1, bv0);
    glVertex2f(aspect, -1.0f);
    glMultiTexCoord2f(GL_TEXTURE0, u1, v1);
    glMultiTexCoord2f(GL_TEXTURE1, bu1, bv1);
    glVertex2f(aspect, 1.0f);
    glMultiTexCoord2f(GL_TEXTURE0, u0, v1);
    glMultiTexCoord2f(GL_TEXTURE1, bu0, bv1);
    glVertex2f(-aspect, 1.0f);
    glEnd();
    glState.check();
}
