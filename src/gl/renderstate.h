// The fixed-function state the drawing sets besides bindings, as one value:
// which capabilities are on, blending, the alpha and depth tests, viewport,
// scissor box, clear colour, point size and the two matrices. GLState keeps
// the one record of what GL holds; a RenderPass keeps what it must put back.
#pragma once

#include <GL/glew.h>

#include "math/box2.h"
#include "math/mat4.h"
#include "math/vec4.h"

struct BlendState {
    GLenum colorMode = GL_FUNC_ADD;
    GLenum colorSource = GL_ONE;
    GLenum colorDestination = GL_ZERO;
    GLenum alphaMode = GL_FUNC_ADD;
    GLenum alphaSource = GL_ONE;
    GLenum alphaDestination = GL_ZERO;

    bool operator==(const BlendState& b) const
    {
        return colorMode == b.colorMode && colorSource == b.colorSource && colorDestination == b.colorDestination &&
               alphaMode == b.alphaMode && alphaSource == b.alphaSource && alphaDestination == b.alphaDestination;
    }
    bool operator!=(const BlendState& b) const { return !(*this == b); }
};

struct RenderState {
    // The capabilities the game switches, one bit each (GL's defaults: all
    // off). Texture targets are the texture units' business.
    static constexpr GLenum CAPABILITIES[] = {GL_DEPTH_TEST,     GL_CULL_FACE,   GL_BLEND,        GL_ALPHA_TEST,
                                              GL_SCISSOR_TEST,   GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH,
                                              GL_FOG,            GL_LIGHTING,    GL_NORMALIZE,    GL_STENCIL_TEST,
                                              GL_AUTO_NORMAL};
    static constexpr int CAPABILITY_COUNT = static_cast<int>(sizeof(CAPABILITIES) / sizeof(CAPABILITIES[0]));
    // The bit of a capability, or -1 when it is not one of the list.
    static int capabilityBit(GLenum capability)
    {
        for (int i = 0; i < CAPABILITY_COUNT; ++i)
            if (CAPABILITIES[i] == capability)
                return i;
        return -1;
    }

    // The parts besides the capabilities, one bit each: what a pass set, or
    // what the record knows.
    enum Part : unsigned {
        VIEWPORT = 1u << 0,
        SCISSOR = 1u << 1,
        BLEND = 1u << 2,
        ALPHA_FUNC = 1u << 3,
        DEPTH_FUNC = 1u << 4,
        CLEAR_COLOUR = 1u << 5,
        POINT_SIZE = 1u << 6,
        PROJECTION = 1u << 7,
        MODEL_VIEW = 1u << 8,
        ALL_PARTS = (1u << 9) - 1,
    };

    unsigned enabled = 0; // bit i: CAPABILITIES[i] is on
    BlendState blend;
    GLenum alphaFunction = GL_ALWAYS;
    float alphaReference = 0.0f;
    GLenum depthFunction = GL_LESS;
    box2 viewport;
    box2 scissor;
    vec4 clearColour = vec4(0.0f, 0.0f, 0.0f, 0.0f);
    float pointSize = 1.0f;
    mat4 projection = mat4::IDENTITY;
    mat4 modelView = mat4::IDENTITY;
};
