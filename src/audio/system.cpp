/*
 * Opens the output device on construction and closes it on destruction.
 */
#include "audio/system.h"

#include "core/logger.h"

namespace {
const uint32_t FREQUENCY = 44100;
}

BASSSystem::BASSSystem(void* window, BASS& bass) : bass_(bass)
{
    if (!bass_.api().init(AudioBackend::DEFAULT_DEVICE, FREQUENCY, window)) {
        FileLogger::instance().log(Logger::WTF, "Cannot open audio");
        bass_.throwIfError();
    }
}

BASSSystem::~BASSSystem()
{
    bass_.api().free();
    // Logs instead of throwing, because an exception leaving a destructor would end the program.
    bass_.warnIfError();
}
