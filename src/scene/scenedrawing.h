// Shader set-up and placement shared by the round's drawing code.
#pragma once

#include <string>

#include "math/mat4.h"

class Shader;
class ShaderPool;

// Uses the named shader and sets its "isRGBLinear" flag for the
// frame's colour space.
void useLinearLightShader(ShaderPool& pool, const std::string& name);
// The same for the shader's variant compiled with define; returns it.
Shader& useLinearLightVariant(ShaderPool& pool, const std::string& name, const std::string& define);
// Uses the pool's flat-colour shader ("put" or "putsrgb").
void usePutShader(ShaderPool& pool);

// Within its scope the GL model-view matrix also carries an object's
// placement (object to world): what is drawn in the object's own
// coordinates lands where the object is. The matrix is put back at the end.
class Placement {
public:
    explicit Placement(const mat4& modelMatrix);
    ~Placement();
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;
};
