#include "render/textlayer.h"

#include "gl/currentstate.h"
#include "gl/fbo.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "gl/texture2d.h"
#include "res/shaderpool.h"

#include <algorithm>

namespace {

bool touch(const QuadRect& a, const QuadRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

QuadRect joined(const QuadRect& a, const QuadRect& b)
{
    return QuadRect{std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
                    std::max(a.top, b.top)};
}

} // namespace

TextLayer::TextLayer(ShaderPool& pool, BitmapFont& font) : shaderPool_(pool), font_(font) {}

TextLayer::~TextLayer() = default;

void TextLayer::draw(const std::vector<TextRun>& runs, int width, int height, float aspect)
{
    if (width <= 0 || height <= 0)
        return;
    if (width != width_ || height != height_ || !texture_) {
        // Float storage: selected items are brighter than 1 in a linear-light
        // frame, and no clamping may happen before the frame's own.
        texture_ = std::make_unique<Texture2D>(Texture::RGBA16F);
        texture_->setMinFilter(Texture::NEAREST);
        texture_->setMagFilter(Texture::NEAREST);
        texture_->setWrapS(Texture::CLAMP_TO_EDGE);
        texture_->setWrapT(Texture::CLAMP_TO_EDGE);
        texture_->setImage(0, width, height, Texture::Format::RGBA, Texture::FLOAT, nullptr, false);
        fbo_ = std::make_unique<FBO>();
        FBO::Attachment& colour = fbo_->color(0);
        colour.texture = texture_.get();
        colour.kind = GL_TEXTURE_2D;
        colour.level = 0;
        colour.attach();
        width_ = width;
        height_ = height;
        drawn_.clear();
        redraw(runs, aspect);
    } else if (runs != drawn_ || aspect != aspect_) {
        redraw(runs, aspect);
    }
    if (areas_.empty())
        return;

    // Premultiplied colour over the frame; the coverage never lowers what
    // the frame holds, as with every flat layer.
    RenderPass pass;
    pass.overlay().blend(GLState::ADD, GLState::ONE, GLState::ONE_MINUS_SRC_ALPHA, GLState::MAX, GLState::ONE, GLState::ONE);
    Shader& shader = shaderPool_.get("blit");
    shader.setSampler("tex", *texture_);
    const float maxU = texture_->maxU(0);
    const float maxV = texture_->maxV(0);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    for (const QuadRect& area : areas_) {
        // The layer was drawn over a viewport of the same size, so each pixel
        // reads its own texel.
        const QuadRect texCoords{(area.left / aspect + 1.0f) * 0.5f * maxU, (area.bottom + 1.0f) * 0.5f * maxV,
                                 (area.right / aspect + 1.0f) * 0.5f * maxU, (area.top + 1.0f) * 0.5f * maxV};
        emitTexturedQuad(area, texCoords);
    }
    glEnd();
    currentGLState().check();
}

void TextLayer::redraw(const std::vector<TextRun>& runs, float aspect)
{
    ++redraws_;
    drawn_ = runs;
    aspect_ = aspect;
    findAreas(runs);

    RenderPass pass;
    pass.target(*fbo_).viewport(0, 0, width_, height_).screenSpace(aspect);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    font_.draw(runs, TextBlend::INTO_LAYER);
}

void TextLayer::findAreas(const std::vector<TextRun>& runs)
{
    // One pixel of margin around each run's quads; overlapping rectangles
    // are joined, since a pixel laid over twice would be blended twice.
    const float pixel = 2.0f / static_cast<float>(height_);
    areas_.clear();
    for (const TextRun& run : runs) {
        if (run.text.empty())
            continue;
        const BitmapFont::Extent e = font_.extent(run);
        QuadRect area{e.left - pixel, e.bottom - pixel, e.right + pixel, e.top + pixel};
        bool joinedAny = true;
        while (joinedAny) {
            joinedAny = false;
            for (size_t i = 0; i < areas_.size(); ++i) {
                if (touch(areas_[i], area)) {
                    area = joined(area, areas_[i]);
                    areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(i));
                    joinedAny = true;
                    break;
                }
            }
        }
        areas_.push_back(area);
    }
}
