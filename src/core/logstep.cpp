/*
 * Builds the closing line before logging the opening one, so the destructor only has to send it,
 * also at INFO.
 */
#include "core/logstep.h"

#include <utility>

LogStep::LogStep(const std::string& name, Logger& logger) : LogStep(name, name, logger) {}

LogStep::LogStep(const std::string& name, std::string closingName, Logger& logger)
    : logger_(logger), closing_("<" + std::move(closingName))
{
    logger_.log(Logger::INFO, ">" + name);
}

LogStep::~LogStep() { logger_.log(Logger::INFO, closing_); }
