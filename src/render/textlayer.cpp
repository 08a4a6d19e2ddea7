/*
 * Caches rendered text in a texture and lays it over the frame with textured quads. Each draw call
 * compares the runs, viewport size and aspect with those of the last redraw. On a difference it
 * recomputes the rectangles around the text, fits one pixel box around them and has the font
 * render into a texture covering just that box. The overlay then uses the rectangles as quads and
 * the box as the texel offset, so rectangles, box and texture contents must all come from the same
 * redraw.
 */
#include "render/textlayer.h"

#include "gl/currentstate.h"
#include "gl/fbo.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "gl/texture2d.h"
#include "res/shaderpool.h"

#include <algorithm>
#include <cmath>

namespace {

// The comparisons are inclusive, so rectangles that merely share an edge count as touching and get
// joined.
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
    if (width != width_ || height != height_ || aspect != aspect_ || runs != drawn_ || !texture_)
        redraw(runs, width, height, aspect);
    // No areas means no text, or text wholly outside the viewport; texture_ may still be null
    // then, so nothing below may run.
    if (areas_.empty())
        return;

    // Premultiplied colour over the frame; the coverage never lowers what
    // the frame holds, as with every flat layer.
    RenderPass pass;
    pass.overlay().blend(GLState::ADD, GLState::ONE, GLState::ONE_MINUS_SRC_ALPHA, GLState::MAX, GLState::ONE,
                         GLState::ONE);
    Shader& shader = shaderPool_.get("blit");
    shader.setSampler("tex", *texture_);
    // Each pixel reads the texel the same pixel was drawn into.
    const float toU = 0.5f * static_cast<float>(width) / static_cast<float>(texture_->width(0));
    const float toV = 0.5f * static_cast<float>(height) / static_cast<float>(texture_->height(0));
    const float u0 = static_cast<float>(box_.x0) / static_cast<float>(texture_->width(0));
    const float v0 = static_cast<float>(box_.y0) / static_cast<float>(texture_->height(0));
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    for (const QuadRect& area : areas_) {
        // Screen units become viewport pixels, then texels relative to the box's corner. With
        // width 800, box_.x0 300 and a texture 200 wide, x = 0 is pixel 400 and gives 1 * 2 - 1.5
        // = 0.5, which is texel 100. The divisor is the texture's size, not the box's, because a
        // reused texture can be larger than the box.
        const QuadRect texCoords{(area.left / aspect + 1.0f) * toU - u0, (area.bottom + 1.0f) * toV - v0,
                                 (area.right / aspect + 1.0f) * toU - u0, (area.top + 1.0f) * toV - v0};
        emitTexturedQuad(area, texCoords);
    }
    glEnd();
    currentGLState().check();
}

void TextLayer::redraw(const std::vector<TextRun>& runs, int width, int height, float aspect)
{
    ++redraws_;
    drawn_ = runs;
    width_ = width;
    height_ = height;
    aspect_ = aspect;
    // Needs height_ already updated, since the margin around each run is derived from it.
    findAreas(runs);

    // The layer holds only the pixels of the box around the areas.
    box2 box(width, height, 0, 0);
    // Edges round outward to keep partly covered pixels: 300.4 and 499.2 become 300 and 500. The
    // box starts inverted, so without areas it stays empty.
    for (const QuadRect& area : areas_) {
        box.x0 = std::min(box.x0, static_cast<int>(std::floor((area.left / aspect + 1.0f) * 0.5f * width)));
        box.y0 = std::min(box.y0, static_cast<int>(std::floor((area.bottom + 1.0f) * 0.5f * height)));
        box.x1 = std::max(box.x1, static_cast<int>(std::ceil((area.right / aspect + 1.0f) * 0.5f * width)));
        box.y1 = std::max(box.y1, static_cast<int>(std::ceil((area.top + 1.0f) * 0.5f * height)));
    }
    box_ = box2(std::max(0, box.x0), std::max(0, box.y0), std::min(width, box.x1), std::min(height, box.y1));
    if (box_.width() <= 0 || box_.height() <= 0) {
        areas_.clear();
        return;
    }
    // A texture big enough both ways is reused, with the box in its corner. Otherwise the FBO is
    // rebuilt along with it, since its attachment refers to the old texture.
    if (!texture_ || texture_->width(0) < box_.width() || texture_->height(0) < box_.height()) {
        // Float storage: selected items are brighter than 1 in a linear-light
        // frame, and no clamping may happen before the frame's own.
        texture_ = std::make_unique<Texture2D>(Texture::RGBA16F);
        texture_->setMinFilter(Texture::NEAREST);
        texture_->setMagFilter(Texture::NEAREST);
        texture_->setWrapS(Texture::CLAMP_TO_EDGE);
        texture_->setWrapT(Texture::CLAMP_TO_EDGE);
        texture_->setImage(0, box_.width(), box_.height(), Texture::Format::RGBA, Texture::FLOAT, nullptr, false);
        fbo_ = std::make_unique<FBO>();
        fbo_->color(0).attachTexture2D(*texture_);
    }

    // The screen-space units of the whole viewport, shifted so that the
    // box's corner pixel is the layer's first.
    const float boxWidth = static_cast<float>(box_.width());
    const float boxHeight = static_cast<float>(box_.height());
    // Maps the box to -1 .. 1. With width 800, box_.x0 300 and boxWidth 200, the shift is 200 /
    // 200 - 1 = 0 and the scale 4 / aspect, so pixel 300 (x = -0.25 * aspect) lands on -1 and
    // pixel 500 on 1.
    const mat4 units = mat4::translation((static_cast<float>(width - 2 * box_.x0)) / boxWidth - 1.0f,
                                         (static_cast<float>(height - 2 * box_.y0)) / boxHeight - 1.0f, 0.0f) *
                       mat4::scale(static_cast<float>(width) / (aspect * boxWidth),
                                   static_cast<float>(height) / boxHeight, 1.0f);
    RenderPass pass;
    pass.target(*fbo_).viewport(0, 0, box_.width(), box_.height()).projection(units).modelView(mat4::IDENTITY);
    // Zero coverage leaves the frame unchanged where no glyph lands, and a reused texture loses
    // its old text.
    pass.clear(vec4(0.0f, 0.0f, 0.0f, 0.0f));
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
        // A join enlarges the area, which may now reach rectangles already passed over, so the
        // search restarts. It ends because each join removes one entry.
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
