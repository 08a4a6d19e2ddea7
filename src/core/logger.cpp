/*
 * Writes log messages as lines of an HTML page and passes them on to observers. The constructor
 * writes the page's head and the destructor its end; in between, log() informs the observers,
 * updates the indentation and writes one flushed line. A null file_ marks a logger without a file,
 * which still does the first two.
 */
#include "core/logger.h"

#include <cerrno>
#include <cstring>

namespace {

const char* const HEADER[] = {
    "<html>",
    "<head>",
    "<style>",
    "body { margin: 0px; padding: 0px; font-family: courier new, courier; font-size: 9pt; color: white; "
    "background-color: #000000; }",
    "div { margin: 5px 5px 5px 5px; }",
    ".CRAP { color: #9b7766; text-align: left;}",
    ".INFO { color: #80cf49; text-align: left;}",
    ".WTF { color: #ff8020; text-align: left; text-decoration: bold;}",
    ".EPICFAIL { color: #ff2020; text-align: left; text-decoration: bold;}",
    "b { color: #ffff20; text-align: left; }",
    "</style>",
    "</head>",
    "<body>",
};

// The name is both the visible label and the CSS class, so it must match a style in HEADER. Any
// level outside the enum counts as EPICFAIL.
const char* levelName(int level)
{
    switch (level) {
    case Logger::CRAP: return "CRAP";
    case Logger::INFO: return "INFO";
    case Logger::WTF: return "WTF";
    default: return "EPICFAIL";
    }
}

std::string& instanceFileName()
{
    static std::string name = "log.htm";
    return name;
}

} // namespace

FileLogger& FileLogger::instance()
{
    // Built on the first call, which reads the name once; changing the name later has no effect on
    // the open file.
    static FileLogger logger(instanceFileName());
    return logger;
}

void FileLogger::setInstanceFileName(const std::string& fileName)
{
    instanceFileName() = fileName;
}

FileLogger::FileLogger(const std::string& fileName)
{
    file_ = std::fopen(fileName.c_str(), "w");
    if (!file_) {
        reportFailure("cannot create the log file");
        return;
    }
    bool written = true;
    for (const char* line : HEADER)
        written = written && writeLine(line);
    // The header sits in the stream's buffer until the flush: only the flush
    // tells whether it reached the file.
    if (!written || std::fflush(file_) != 0) {
        // Reported before fclose, which could overwrite the errno that the message shows.
        reportFailure("cannot write the log header");
        std::fclose(file_);
        file_ = nullptr;
    }
}

FileLogger::~FileLogger()
{
    if (!file_)
        return;
    writeLine("</body>");
    writeLine("</html>");
    std::fclose(file_);
}

void FileLogger::addObserver(Logger* observer)
{
    observers_.push_back(observer);
}

void FileLogger::removeObserver(Logger* observer)
{
    // Removes one registration only: an observer added twice must be removed twice.
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if (*it == observer) {
            observers_.erase(it);
            return;
        }
    }
}

void FileLogger::log(int level, const std::string& message)
{
    if (message.empty())
        return;
    for (Logger* observer : observers_)
        observer->log(level, message);
    const char marker = message[0];
    // A closing line steps back before it is shown and an opening one steps in afterwards, so both
    // stand at the same depth. From 0, ">a", "x", "<a" are shown at 0, 1 and 0, that is 0pt, 30pt
    // and 0pt.
    if (marker == '<' && indent_ > 0)
        --indent_;
    const int shown = indent_;
    if (marker == '>' && indent_ < MAX_INDENT)
        ++indent_;
    if (!file_)
        return;

    std::string text;
    switch (marker) {
    // The marker gives way to an HTML symbol; for a message of the marker alone, substr(1) is
    // validly empty.
    case '>': text = "&rarr; " + message.substr(1); break;
    case '<': text = "&larr; " + message.substr(1); break;
    case '*': text = "&diams; " + message.substr(1); break;
    default: text = message; break;
    }
    const char* name = levelName(level);
    // Built by concatenation, not printf: a '%' in the message stays as it is.
    const std::string line = std::string("<div class=\"") + name + "\" style=\"margin-left: " +
                             std::to_string(shown * 30) + "pt;\" ><b>[" + name + "]</b> " + text + "</div>";
    // Flushed line by line, so that what was logged before a crash is already out of the stream's
    // buffer.
    if (!writeLine(line) || std::fflush(file_) != 0)
        reportFailure("cannot write to the log file");
}

bool FileLogger::writeLine(const std::string& line)
{
    return std::fputs(line.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF;
}

void FileLogger::reportFailure(const char* what)
{
    // The log itself is unavailable: standard output is the only place left.
    std::printf("%s: %s\n", what, std::strerror(errno));
    std::fflush(stdout);
}
