// The loaded audio library, one per process: it owns the back end's entry
// points and turns the code of the last failure into a log line or an
// exception. BASSSystem, BASSStream and BASSSample build on it.
#pragma once

#include "audio/backend.h"

#include <memory>
#include <stdexcept>
#include <string>

// what(): the "Bass error N : NAME" line; reason(): why, in the words of
// SDL, SDL_mixer or the system ("" when they gave none), logged after it.
class BASSError : public std::runtime_error {
public:
    explicit BASSError(const std::string& message, std::string reason = std::string())
        : std::runtime_error(message), reason_(std::move(reason))
    {
    }
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

class BASS {
public:
    static constexpr const char* LIBRARY = "libSDL_mixer-1.2.so.0";

    // The process-wide library object, loaded on the first call. Throws
    // LibraryLoadError when the library or one of its functions is missing;
    // the next call tries again.
    static BASS& instance() { return instance(LIBRARY); }
    // The same for another library file (tests use it to stand for a
    // machine without the library); one object per file name.
    static BASS& instance(const std::string& libraryName);

    explicit BASS(const std::string& libraryName);
    ~BASS();
    BASS(const BASS&) = delete;
    BASS& operator=(const BASS&) = delete;

    AudioBackend& api() { return *api_; }

    // Each does nothing while the last call succeeded (warnIfError then
    // returns true). Otherwise: throwIfError throws a BASSError, warnIfError
    // logs a warning, followed by the reason when there is one, and returns
    // false.
    void throwIfError();
    bool warnIfError();
    // For a file that failed to load: logs "<path> cannot be loaded." as a
    // warning, then throwIfError().
    void refuseFile(const std::string& path);

    // "Bass error <code> : <name>", the text of every failure.
    static std::string errorMessage(int code);
    static const char* errorName(int code);

private:
    std::unique_ptr<AudioBackend> api_;
};
