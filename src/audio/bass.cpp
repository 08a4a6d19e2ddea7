/*
 * Shares one back end per library file name among all callers and turns its last error code into
 * text, a log line or an exception. Callers make a call through api(), then ask throwIfError or
 * warnIfError straight away, because both read only the code and reason the back end holds at that
 * moment.
 */
#include "audio/bass.h"

#include "core/assert.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/logstep.h"

#include <map>

namespace {

struct ErrorName {
    int code;
    const char* name;
};

// Searched from top to bottom, so the order is free. The numbering has gaps: 10, for instance, has
// no entry and gets the fallback text of errorName, while -1 has a name of its own.
const ErrorName ERROR_NAMES[] = {
    {-1, "BASS_ERROR_UNKNOWN"}, {0, "BASS_OK"},           {1, "BASS_ERROR_MEM"},      {2, "BASS_ERROR_FILEOPEN"},
    {3, "BASS_ERROR_DRIVER"},   {4, "BASS_ERROR_BUFLOST"}, {5, "BASS_ERROR_HANDLE"},   {6, "BASS_ERROR_FORMAT"},
    {7, "BASS_ERROR_POSITION"}, {8, "BASS_ERROR_INIT"},    {9, "BASS_ERROR_START"},    {14, "BASS_ERROR_ALREADY"},
    {18, "BASS_ERROR_NOCHAN"},  {19, "BASS_ERROR_ILLTYPE"}, {20, "BASS_ERROR_ILLPARAM"}, {21, "BASS_ERROR_NO3D"},
    {22, "BASS_ERROR_NOEAX"},   {23, "BASS_ERROR_DEVICE"}, {24, "BASS_ERROR_NOPLAY"},  {25, "BASS_ERROR_FREQ"},
    {27, "BASS_ERROR_NOTFILE"}, {29, "BASS_ERROR_NOHW"},   {31, "BASS_ERROR_EMPTY"},   {32, "BASS_ERROR_NONET"},
    {33, "BASS_ERROR_CREATE"},  {34, "BASS_ERROR_NOFX"},   {37, "BASS_ERROR_NOTAVAIL"}, {38, "BASS_ERROR_DECODE"},
    {39, "BASS_ERROR_DX"},      {40, "BASS_ERROR_TIMEOUT"}, {41, "BASS_ERROR_FILEFORM"}, {42, "BASS_ERROR_SPEAKER"},
    {43, "BASS_ERROR_VERSION"}, {44, "BASS_ERROR_CODEC"},  {45, "BASS_ERROR_ENDED"},
};

} // namespace

BASS& BASS::instance(const std::string& libraryName)
{
    // The library objects log when they are unloaded at exit: the log must
    // exist before them so that it is destroyed after them.
    FileLogger::instance();
    static std::map<std::string, std::unique_ptr<BASS>> loaded;
    // The lookup inserts a null pointer for a new name. If the constructor below throws, that null
    // entry stays in the map and the next call tries to load again.
    std::unique_ptr<BASS>& bass = loaded[libraryName];
    if (!bass)
        bass = std::make_unique<BASS>(libraryName);
    return *bass;
}

BASS::BASS(const std::string& libraryName)
{
    const LogStep step("bass.state.BASS.this()");
    api_ = std::make_unique<AudioBackend>(libraryName);
}

BASS::~BASS()
{
    const LogStep step("bass.state.BASS.~this()");
    // Released here, not by the member's own destruction, so that the library goes while the log
    // step is still alive.
    api_.reset();
}

const char* BASS::errorName(int code)
{
    for (const ErrorName& entry : ERROR_NAMES)
        if (entry.code == code)
            return entry.name;
    return "unknown BASS error";
}

std::string BASS::errorMessage(int code)
{
    return strFormat("Bass error %d : %s", code, errorName(code));
}

void BASS::throwIfError()
{
    // Reading does not clear the code: asking twice without a call in between reports the same
    // failure twice.
    const int code = api_->errorGetCode();
    if (code != 0)
        throw BASSError(errorMessage(code), api_->errorReason());
}

bool BASS::warnIfError()
{
    const int code = api_->errorGetCode();
    if (code == 0)
        return true;
    FileLogger::instance().log(Logger::WTF, errorMessage(code));
    if (!api_->errorReason().empty())
        FileLogger::instance().log(Logger::WTF, api_->errorReason());
    return false;
}

void BASS::refuseFile(const std::string& path)
{
    // Logged first because throwIfError may leave by exception, and its message, such as "Bass
    // error 2 : BASS_ERROR_FILEOPEN", does not contain the path.
    FileLogger::instance().log(Logger::WTF, strFormat("%s cannot be loaded.", path.c_str()));
    throwIfError();
}
