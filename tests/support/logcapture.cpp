/*
 * Adds itself to FileLogger's observers for its own lifetime and appends each message it is handed
 * to one list. Queries scan that list from the start, so they see only what has arrived between
 * construction and the call.
 */
#include "support/logcapture.h"

LogCapture::LogCapture()
{
    FileLogger::instance().addObserver(this);
}

LogCapture::~LogCapture()
{
    FileLogger::instance().removeObserver(this);
}

void LogCapture::log(int level, const std::string& message)
{
    messages_.emplace_back(level, message);
}

int LogCapture::count(int level, const std::string& text) const
{
    int found = 0;
    for (const auto& message : messages_)
        if (message.first == level && message.second.find(text) != std::string::npos)
            ++found;
    return found;
}

std::vector<std::string> LogCapture::at(int level) const
{
    std::vector<std::string> result;
    for (const auto& message : messages_)
        if (message.first == level)
            result.push_back(message.second);
    return result;
}
