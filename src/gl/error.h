// Errors of the GL layer that are not internal faults: a GL library or
// version that cannot be loaded, a framebuffer the driver refuses.
#pragma once

#include <stdexcept>
#include <string>

class OpenGLError : public std::runtime_error {
public:
    explicit OpenGLError(const std::string& message) : std::runtime_error(message) {}
};

class FBOError : public OpenGLError {
public:
    explicit FBOError(const std::string& message) : OpenGLError(message) {}
};
