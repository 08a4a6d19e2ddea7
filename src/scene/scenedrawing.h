// Shader set-up shared by the round's drawing code.
#pragma once

#include <string>

class Shader;
class ShaderPool;

// Uses the named shader and sets its "isRGBLinear" flag for the
// frame's colour space.
void useLinearLightShader(ShaderPool& pool, const std::string& name);
// The same for the shader's variant compiled with define; returns it.
Shader& useLinearLightVariant(ShaderPool& pool, const std::string& name, const std::string& define);
// Uses the pool's flat-colour shader ("put" or "putsrgb").
void usePutShader(ShaderPool& pool);
