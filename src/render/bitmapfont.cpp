/*
 * Turns strings into textured quads cut from a grid of glyphs, whose widths the constructor
 * measures once. The drawing methods open a RenderPass, set the program and its textures, and call
 * emitRun() between glBegin and glEnd; it places the pen and has glyphQuad() send one quad per
 * byte. The spaced width from textWidth() decides where a run starts, but the bare glyph widths
 * move the pen. extent() works out the same placement without drawing, so it must change together
 * with emitRun().
 */
#include "render/bitmapfont.h"

#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "gl/glstate.h"
#include "gl/texture2d.h"
#include "gl/texturedquad.h"
#include "res/shaderpool.h"
#include "sdl/image.h"
#include "sdl/sdlimage.h"

#include <algorithm>

namespace {

constexpr int GRID = 16;
// One cell is 1/16 of the texture; a small margin on each side keeps the
// neighbouring cells from bleeding in under linear filtering.
constexpr float CELL = 0.0625f;
constexpr float MARGIN = 0.000625f;
// CELL less a margin on both sides: 0.0625 - 2 * 0.000625 = 0.06125.
constexpr float CELL_INSIDE = 0.06125f;

// An sRGB picture with its mip chain; glyphs are drawn at many sizes.
std::unique_ptr<Texture2D> loadPicture(SDLImage& picture, Texture::Wrap wrap)
{
    auto texture = std::make_unique<Texture2D>(Texture::RGBA, false, true);
    texture->setMinFilter(Texture::LINEAR_MIPMAP_LINEAR);
    texture->setMagFilter(Texture::LINEAR);
    texture->setWrapS(wrap);
    texture->setWrapT(wrap);
    picture.lock();
    texture->setImage(0, picture.width(), picture.height(), Texture::Format::RGBA, Texture::UNSIGNED_BYTE,
                      picture.pixels(), true);
    picture.unlock();
    return texture;
}

} // namespace

BitmapFont::BitmapFont(ShaderPool& pool, const std::string& fontFile, const std::string& fillFile)
    : shaderPool_(pool)
{
    // The glyph picture stays loaded until measure() has read its pixels; the fill picture is
    // needed only for its upload and goes at the end of the inner block.
    SDLImage glyphs(fontFile);
    fontTexture_ = loadPicture(glyphs, Texture::CLAMP_TO_EDGE);
    {
        SDLImage fill(fillFile);
        fillTexture_ = loadPicture(fill, Texture::REPEAT);
    }
    measure(Image(glyphs));
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::measure(const Image& picture)
{
    cellWidth_ = std::max(1, picture.width()) / GRID;
    cellHeight_ = std::max(1, picture.height()) / GRID;
    const int lastX = std::max(0, picture.width() - 1);
    const int lastY = std::max(0, picture.height() - 1);
    for (int c = 0; c < 256; ++c) {
        const int x0 = cellWidth_ * (c % GRID);
        const int y0 = cellHeight_ * (c / GRID);
        // Stays for a cell without a visible pixel, such as a space: 8 in a cell 16 pixels wide.
        widths_[c] = cellWidth_ / 2;
        bool found = false;
        // Columns are searched from the right, so the first pixel with any alpha (the top byte)
        // gives the width and ends both loops.
        for (int x = cellWidth_ - 1; x >= 0 && !found; --x) {
            for (int y = 0; y < cellHeight_ && !found; ++y) {
                const uint32_t pixel = picture.pixel(std::clamp(x0 + x, 0, lastX), std::clamp(y0 + y, 0, lastY));
                if ((pixel >> 24) != 0) {
                    widths_[c] = x;
                    found = true;
                }
            }
        }
    }
}

std::array<vec2, 8> outlineOffsets(float distance)
{
    const float d = distance;
    // Scaled by 1/sqrt(2), so that the diagonal copies lie as far from the centre as the straight
    // ones.
    const float diagonal = 0.7071f * d;
    return {vec2(d, 0.0f),          vec2(-d, 0.0f),           vec2(0.0f, d),
            vec2(0.0f, -d),         vec2(diagonal, diagonal),  vec2(-diagonal, diagonal),
            vec2(diagonal, -diagonal), vec2(-diagonal, -diagonal)};
}

void setRun(std::vector<TextRun>& runs, size_t& used, const std::string& text, vec2 centre, float size,
            vec4 colour)
{
    // `used` starts at 0 for each rebuild and must not exceed runs.size(). The batch draw() goes
    // through the whole vector, so runs left beyond `used` are drawn too unless the caller cuts
    // them off.
    if (used == runs.size())
        runs.emplace_back();
    TextRun& run = runs[used++];
    run.text.assign(text);
    run.centre = centre;
    run.size = size;
    run.colour = colour;
}

int BitmapFont::textWidth(const std::string& text) const
{
    int width = 0;
    // Read as unsigned, since a byte above 127 would otherwise give a negative index wherever char
    // is signed.
    for (unsigned char c : text)
        width += widths_[c] + 2;
    return width;
}

int BitmapFont::penAdvance(const std::string& text) const
{
    int advance = 0;
    for (unsigned char c : text)
        advance += widths_[c];
    return advance;
}

void BitmapFont::draw(const std::string& text, float x, float y, float size, const vec4& colour)
{
    drawEncoded(text, x, y, size, colour, frameInLinearLight());
}

void BitmapFont::drawOnDisplay(const std::string& text, float x, float y, float size, const vec4& colour)
{
    drawEncoded(text, x, y, size, colour, false);
}

void BitmapFont::useProgram(bool linear)
{
    Shader& shader = shaderPool_.get("font");
    shader.setSampler("tex", *fontTexture_);
    shader.setSampler("fill", *fillTexture_);
    shader.setInt("isRGBLinear", linear ? 1 : 0);
}

void BitmapFont::drawEncoded(const std::string& text, float x, float y, float size, const vec4& colour, bool linear)
{
    if (text.empty())
        return;
    RenderPass pass;
    pass.overlay();
    // The program and its uniforms must be set before glBegin, as GL does not allow changing them
    // inside the pair; the error check waits for glEnd for the same reason.
    useProgram(linear);
    glBegin(GL_QUADS);
    emitRun(text, x, y, size, colour);
    glEnd();
    currentGLState().check();
}

void BitmapFont::draw(const std::vector<TextRun>& runs, TextBlend blend)
{
    if (runs.empty())
        return;
    RenderPass pass;
    pass.overlay();
    // Alpha gets a source factor of its own, ONE, so that coverage adds up properly: two layers of
    // 0.5 give 0.5 + 0.5 * 0.5 = 0.75, where SRC_ALPHA would give only 0.375.
    if (blend == TextBlend::INTO_LAYER)
        pass.blend(GLState::ADD, GLState::SRC_ALPHA, GLState::ONE_MINUS_SRC_ALPHA, GLState::ADD, GLState::ONE,
                   GLState::ONE_MINUS_SRC_ALPHA);
    useProgram(frameInLinearLight());
    glBegin(GL_QUADS);
    for (const TextRun& run : runs)
        emitRun(run.text, run.centre.x, run.centre.y, run.size, run.colour);
    glEnd();
    currentGLState().check();
}

BitmapFont::Extent BitmapFont::extent(const TextRun& run) const
{
    const float scale = run.size / static_cast<float>(cellHeight_);
    // The last glyph's quad is a whole cell wide from its pen position.
    const int advance = penAdvance(run.text);
    const float left = run.centre.x - static_cast<float>(textWidth(run.text)) * scale * 0.5f;
    const float right = left + static_cast<float>(advance + cellWidth_) * scale;
    const float half = static_cast<float>(cellHeight_) * scale * 0.5f;
    return Extent{left, run.centre.y - half, right, run.centre.y + half};
}

// The 2-pixel spacing that textWidth counts is left out of the advance.
void BitmapFont::emitRun(const std::string& text, float x, float y, float size, const vec4& colour)
{
    // With cells 16 pixels high and size 32 the scale is 2. Two glyphs of width 8 have a textWidth
    // of 20, so the pen starts 20 units left of x and moves 16 per glyph.
    const float scale = size / static_cast<float>(cellHeight_);
    float penX = x - static_cast<float>(textWidth(text)) * scale * 0.5f;
    const float bottom = y - static_cast<float>(cellHeight_) * scale * 0.5f;
    for (unsigned char c : text) {
        // Each quad is a whole cell wide and can overlap the next one; the columns to the right of
        // the measured width are transparent.
        glyphQuad(c, penX, bottom, scale, colour);
        penX += static_cast<float>(widths_[c]) * scale;
    }
}

void BitmapFont::glyphQuad(unsigned char c, float x, float bottom, float scale, const vec4& colour)
{
    const float right = x + static_cast<float>(cellWidth_) * scale;
    const float top = bottom + static_cast<float>(cellHeight_) * scale;
    // Byte 65 is in column 1, row 4: uLeft is 0.063125, uRight 0.124375 and vTop 0.250625.
    const float uLeft = static_cast<float>(c % GRID) * CELL + MARGIN;
    const float uRight = uLeft + CELL_INSIDE;
    // Picture rows are stored top row first: vTop is the top of the cell.
    const float vTop = static_cast<float>(c / GRID) * CELL + MARGIN;
    const float vBottom = vTop + CELL_INSIDE;
    const GLfloat rgba[4] = {colour.x, colour.y, colour.z, colour.w};
    glColor4fv(rgba);
    // v grows downwards in the picture while y grows upwards, so the quad's bottom edge takes the
    // larger v; swapping them would turn the glyphs upside down.
    emitTexturedQuad(QuadRect{x, bottom, right, top}, QuadRect{uLeft, vBottom, uRight, vTop});
}
