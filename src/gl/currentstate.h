// Every GL object takes the process-wide GL state when it is built; building
// one before the window made that state is a programming error.
#pragma once

#include "gl/glstate.h"
#include "core/assert.h"

inline GLState& currentGLState() {
    GLState* state = GLState::current();
    ORBIVEX_ASSERT(state != nullptr);
    return *state;
}
