// One indented step of the log as a scope: the opening line (">name") when
// it is made, the closing line ("<name") when the scope ends, also when an
// exception leaves it, so that every later line keeps its indentation.
#pragma once

#include <string>

#include "core/logger.h"

class LogStep {
public:
    explicit LogStep(const std::string& name, Logger& logger = FileLogger::instance());
    // For a step whose closing line reads differently from its opening one.
    LogStep(const std::string& name, std::string closingName, Logger& logger = FileLogger::instance());
    ~LogStep();
    LogStep(const LogStep&) = delete;
    LogStep& operator=(const LogStep&) = delete;

private:
    Logger& logger_;
    std::string closing_;
};
