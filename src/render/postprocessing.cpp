#include "render/postprocessing.h"

#include "gl/currentstate.h"
#include "gl/fbo.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "gl/glstate.h"
#include "gl/texture2d.h"
#include "gl/texturedquad.h"
#include "math/mat4.h"
#include "core/logger.h"
#include "core/logstep.h"
#include "render/gaussianblur.h"
#include "res/settings.h"
#include "res/shaderpool.h"

#include <algorithm>

namespace {

// The first pyramid level is a quarter of the frame each way, the finest
// level the final pass reads: a half-size level in between cost a third of
// the post-processing and was only ever read by the next level.
constexpr int BLUR_START_LEVEL = 2;
// The final pass reads the pyramid's first and last levels (final.fs):
// deeper levels would be drawn every frame for nothing.
constexpr int BLUR_LEVELS = 4;
// Display encoding of linear light, before the user's gamma factor.
constexpr float LINEAR_TO_DISPLAY = 1.0f / 2.2f;

} // namespace

std::unique_ptr<GaussianBlur> PostProcessing::defaultBlur(ShaderPool& pool, Texture2D& source)
{
    return std::make_unique<GaussianBlur>(pool, source, BLUR_START_LEVEL, BLUR_LEVELS);
}

PostProcessing::PostProcessing(const Settings& settings, FBO& output, ShaderPool& pool, Texture2D& source,
                               box2 viewport)
    : PostProcessing(settings, output, pool, source, viewport, defaultBlur)
{
}

PostProcessing::PostProcessing(const Settings& settings, FBO& output, ShaderPool& pool, Texture2D& source,
                               box2 viewport, const BlurFactory& makeBlur)
    : settings_(settings), viewport_(viewport), source_(source), output_(output), pool_(pool)
{
    const LogStep step("PostProcessing.this()");
    try {
        blur_ = makeBlur(pool, source);
        blurAvailable_ = true;
    } catch (const GaussianBlurError& error) {
        blur_.reset();
        blurFailed(error);
    }
    finalShader_ = &pool.get("final");
    // The final pass reads the frame texel for pixel and the pyramid only
    // ever shrinks it, so magnification never needs to blend four texels:
    // nearest reads the same values at a fraction of a software renderer's cost.
    source_.setMagFilter(Texture::NEAREST);
}

PostProcessing::~PostProcessing() = default;

// What the machine refuses is kept apart from what the player chose: the
// blur is off for this run, the saved choice stays.
void PostProcessing::blurFailed(const std::exception& error)
{
    FileLogger::instance().log(Logger::WTF, error.what());
    blurAvailable_ = false;
}

float PostProcessing::gammaExp() const
{
    const int modifier = std::clamp(settings_.gammaModifier(), 0, settings::MAX_GAMMA_MODIFIER);
    const float encoding = settings_.hdrInEffect() ? LINEAR_TO_DISPLAY : 1.0f;
    return encoding / settings::GAMMAS[modifier];
}

const DisplayCurve& PostProcessing::displayCurve()
{
    const float exponent = gammaExp();
    if (curve_.exponent() != exponent)
        curve_ = DisplayCurve(exponent);
    return curve_;
}

void PostProcessing::render(const PostLook& look)
{
    RenderPass pass;
    pass.disable({GL_DEPTH_TEST, GL_ALPHA_TEST, GL_CULL_FACE, GL_BLEND});

    // A frame too small for a single pyramid level has no blur to read.
    const bool useBlur = blurAvailable_ && settings_.blurQuality() && blur_ != nullptr && blur_->levels() > 0;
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

    const int width = viewport_.x1 - viewport_.x0;
    const int height = viewport_.y1 - viewport_.y0;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    pass.target(output_)
        .viewport(viewport_.x0, viewport_.y0, width, height)
        .projection(mat4::IDENTITY)
        .modelView(mat4::scale(1.0f / aspect, 1.0f, 1.0f));

    // The fine and the wide blur: the pyramid's first and last levels, or
    // the frame itself, whose mipmaps stand in for them.
    Texture2D& fine = useBlur ? blur_->level(0) : source_;
    Texture2D& wide = useBlur ? blur_->level(blur_->levels() - 1) : source_;
    if (!useBlur && !mipmapFinalShader_)
        mipmapFinalShader_ = &pool_.variant("final", "FRAME_MIPMAPS");
    Shader& final = useBlur ? *finalShader_ : *mipmapFinalShader_;
    final.setSampler("tex", source_);
    final.setSampler("fineTex", fine);
    final.setSampler("wideTex", wide);
    final.setFloat("PPAmount", look.ppAmount);
    final.setFloat("HFAmount", look.hfAmount);
    final.setFloat("blurAmount", look.blurAmount);
    const DisplayCurve& curve = displayCurve();
    const auto& c = curve.coefficients();
    final.setVec4("curve", c[0], c[1], c[2], c[3]);
    final.setVec4("curveTop", c[4], c[5], curve.squared() ? 1.0f : 0.0f, 0.0f);

    // Every texture the pass reads spans the same texture coordinates: the
    // frame's, or the whole of a level's exact storage.
    drawTexturedQuad(QuadRect{-aspect, -1.0f, aspect, 1.0f},
                     QuadRect{source_.minU(), source_.minV(), source_.maxU(), source_.maxV()},
                     QuadRect{fine.minU(), fine.minV(), fine.maxU(), fine.maxV()});
    currentGLState().check();

    if (!useBlur)
        source_.setMinFilter(Texture::LINEAR);
}
