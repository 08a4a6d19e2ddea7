// The whole math library in one include.
//
// Matrices are row-major and act on column vectors (see mat4.h); float
// values that were never assigned hold NaN, int values 0; angles are radians
// except perspective()'s field of view.
#pragma once

#include "math/box2.h"
#include "math/box3.h"
#include "math/common.h"
#include "math/mat3.h"
#include "math/mat4.h"
#include "math/quat.h"
#include "math/random.h"
#include "math/ray.h"
#include "math/rounding.h"
#include "math/sphere.h"
#include "math/torus3.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "math/vec4.h"
#include "math/vectorop.h"
