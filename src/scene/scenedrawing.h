// Shader set-up shared by the round's drawing code.
#pragma once

#include <string>

class Shader;
class ShaderPool;

// Makes the shader current (in use, and the one whose uniforms are set).
Shader& makeCurrent(Shader& shader);
// Makes the named shader current and sets its "isRGBLinear" flag for the
// frame's colour space.
void useLinearLightShader(ShaderPool& pool, const std::string& name);
// Makes the pool's flat-colour shader ("put" or "putsrgb") current.
void usePutShader(ShaderPool& pool);
