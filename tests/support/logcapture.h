// Records what the process-wide logger is asked to write while it lives, so
// a test can check a message and its level without reading log.htm (which
// every test process in the build folder shares).
#pragma once

#include "core/logger.h"

#include <string>
#include <utility>
#include <vector>

class LogCapture : public Logger {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    using Logger::log;
    void log(int level, const std::string& message) override;

    const std::vector<std::pair<int, std::string>>& messages() const { return messages_; }
    // Number of messages of that level containing the text.
    int count(int level, const std::string& text) const;
    // Messages of that level, in order.
    std::vector<std::string> at(int level) const;

private:
    std::vector<std::pair<int, std::string>> messages_;
};
