// All text of the game: a 16 x 16 grid of glyphs in one picture (character
// byte c in column c % 16, row c / 16 from the top), drawn as textured quads
// with the "font" program, which fills the glyphs with a second, repeating
// picture. Each glyph's advance is measured from the picture's alpha when the
// font is made. Both pictures must be a power of two in each dimension:
// glyph coordinates are fractions of the whole texture.
#pragma once

#include "math/vec2.h"
#include "math/vec4.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Image;
class ShaderPool;
class Texture2D;

// One string of a batch: centred on `centre`, glyph cells `size` units tall.
struct TextRun {
    std::string text;
    vec2 centre;
    float size = 0.0f;
    vec4 colour;

    bool operator==(const TextRun& other) const
    {
        return text == other.text && centre == other.centre && size == other.size && colour == other.colour;
    }
    bool operator!=(const TextRun& other) const { return !(*this == other); }
};

// Where a text's eight outline copies go around its own place, `distance`
// away (the four sides and the four diagonals): drawn first in a dark
// colour, they keep the text readable over any background.
std::array<vec2, 8> outlineOffsets(float distance);

// Sets run `used` of a batch rebuilt every frame (added when the batch is
// that short) and counts it: the runs are overwritten in place, so that
// their strings keep their storage from frame to frame.
void setRun(std::vector<TextRun>& runs, size_t& used, const std::string& text, vec2 centre, float size,
            vec4 colour);

// How a batch is blended into its target.
enum class TextBlend {
    // Over the frame, like every flat layer (RenderPass::overlay()).
    OVER_FRAME,
    // Into a cleared off-screen layer that is laid over the frame later in
    // one step: colour as over the frame (so it ends up premultiplied by the
    // coverage) and coverage accumulated as 1 - (1 - a1)(1 - a2)...
    INTO_LAYER,
};

class BitmapFont {
public:
    // Raises SDLError naming a picture that cannot be loaded.
    BitmapFont(ShaderPool& pool, const std::string& fontFile, const std::string& fillFile);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Sum of (glyph width + 2) over the bytes, in glyph-picture pixels.
    int textWidth(const std::string& text) const;
    // How far the pen moves over the text (the sum of the glyph widths): a
    // text drawn after another starts this far from the other's start.
    int penAdvance(const std::string& text) const;
    // Centred on (x, y), glyph cells `size` units tall, in the current
    // matrices, as a pass of its own over the frame (RenderPass::overlay()):
    // the GL state is as it was afterwards.
    void draw(const std::string& text, float x, float y, float size, const vec4& colour);
    // The same, straight onto the display-encoded window after the
    // post-processing, whatever the frame's own encoding.
    void drawOnDisplay(const std::string& text, float x, float y, float size, const vec4& colour);
    // Every run in one batch, in order (later runs over earlier ones), as one
    // pass: the same picture as drawing them one by one, for one draw call.
    void draw(const std::vector<TextRun>& runs, TextBlend blend = TextBlend::OVER_FRAME);
    // Where a run's glyph quads lie, in the units of its centre.
    struct Extent {
        float left, bottom, right, top;
    };
    Extent extent(const TextRun& run) const;

    // Index of the glyph's rightmost column holding any non-transparent
    // pixel; half a cell for an empty cell.
    int glyphWidth(unsigned char c) const { return widths_[c]; }
    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }

private:
    void drawEncoded(const std::string& text, float x, float y, float size, const vec4& colour, bool linear);
    void useProgram(bool linear);
    void emitRun(const std::string& text, float x, float y, float size, const vec4& colour);
    void measure(const Image& picture);
    void glyphQuad(unsigned char c, float x, float bottom, float scale, const vec4& colour);

    std::unique_ptr<Texture2D> fontTexture_;
    std::unique_ptr<Texture2D> fillTexture_;
    ShaderPool& shaderPool_;
    std::array<int, 256> widths_{};
    int cellWidth_ = 0;
    int cellHeight_ = 0;
};
