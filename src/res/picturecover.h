// Where a picture holds anything: rectangles of whole cells around every
// pixel with a non-zero alpha. A creature is mostly transparent around its
// outline, and on a software rasteriser a transparent pixel costs as much to
// shade as any other before the alpha test throws it away; drawn through its
// cover, only the rectangles are shaded, and the picture is the same.
//
// Each cell holding coverage is taken with its eight neighbours, so a pixel
// left out lies at least a cell (16 texels) from any covered texel. A
// trilinear read at mip level of detail L reaches under 2^(L + 2) texels
// from its point: a pixel left out reads nothing but transparent texels while
// the picture is drawn at more than a quarter of its size (the creatures are
// drawn at 1/2 to 2/3 of theirs in a 720-pixel window).
#pragma once

#include <vector>

class Image;

class PictureCover {
public:
    static constexpr int CELL = 16;

    // Fractions of the picture's width and height, y from its top row.
    struct Rect {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
    };

    explicit PictureCover(const Image& picture);

    // Disjoint; none for a wholly transparent picture.
    const std::vector<Rect>& rects() const { return rects_; }

private:
    std::vector<Rect> rects_;
};
