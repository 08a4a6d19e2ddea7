// Shader set-up shared by the round's drawing code.
#pragma once

#include <string>

class ShaderPool;

// Uses the named shader and sets its "isRGBLinear" flag for the
// frame's colour space.
void useLinearLightShader(ShaderPool& pool, const std::string& name);
// Uses the pool's flat-colour shader ("put" or "putsrgb").
void usePutShader(ShaderPool& pool);
