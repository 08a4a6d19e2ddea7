// Text that stays the same for many frames (a menu screen's outlined lines),
// drawn once into an off-screen layer holding the pixels around it and laid
// over every frame from there. Drawn directly, each outlined line is nine glyph
// layers with two texture reads per pixel each; from the layer it is one read
// and one blend per pixel, and only inside the text's own rectangles.
//
// The layer keeps the colour premultiplied by the coverage, so laying it over
// the frame gives the picture the runs would have given drawn over it one by
// one (up to the rounding of the frame's format between the layers).
#pragma once

#include "gl/texturedquad.h"
#include "math/box2.h"
#include "render/bitmapfont.h"

#include <memory>
#include <vector>

class FBO;
class ShaderPool;
class Texture2D;

class TextLayer {
public:
    TextLayer(ShaderPool& pool, BitmapFont& font);
    ~TextLayer();
    TextLayer(const TextLayer&) = delete;
    TextLayer& operator=(const TextLayer&) = delete;

    // Lays the runs over the current target, inside a screen-space pass over
    // a viewport of width x height pixels (x from -aspect to aspect, y from
    // -1 to 1). The layer is drawn again only when the runs or the size
    // differ from the last call.
    void draw(const std::vector<TextRun>& runs, int width, int height, float aspect);

    // How many times the layer has been drawn: once per change.
    int redraws() const { return redraws_; }

private:
    void redraw(const std::vector<TextRun>& runs, int width, int height, float aspect);
    void findAreas(const std::vector<TextRun>& runs);

    ShaderPool& shaderPool_;
    BitmapFont& font_;
    std::unique_ptr<Texture2D> texture_;
    std::unique_ptr<FBO> fbo_;
    int width_ = 0;
    int height_ = 0;
    float aspect_ = 0.0f;
    // The viewport's pixels the layer holds, from its corner.
    box2 box_;
    std::vector<TextRun> drawn_;
    // Non-overlapping rectangles holding every glyph, in screen units.
    std::vector<QuadRect> areas_;
    int redraws_ = 0;
};
