// The game's one diagnostic channel: a colour-coded HTML log, log.htm, in the
// working directory unless the entry point names another place. Messages starting with '>' open an indented step, '<'
// closes one, '*' marks a note inside a step.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class Logger {
public:
    enum MessageType { CRAP = 0, INFO = 1, WTF = 2, EPICFAIL = 3 };

    virtual ~Logger() = default;
    virtual void log(const std::string& message) { log(CRAP, message); }
    virtual void log(int level, const std::string& message) = 0;
};

class FileLogger : public Logger {
public:
    // The process-wide logger, created (and log.htm rewritten) on first use.
    static FileLogger& instance();
    // The file instance() will create: "log.htm" unless changed before its
    // first use (the entry point may keep the log in the player's folder).
    static void setInstanceFileName(const std::string& fileName);

    // Opens (truncates) fileName and writes the document header; a file that
    // cannot be opened leaves a logger that only keeps the indentation.
    explicit FileLogger(const std::string& fileName);
    ~FileLogger() override;
    FileLogger(const FileLogger&) = delete;
    FileLogger& operator=(const FileLogger&) = delete;

    using Logger::log;
    void log(int level, const std::string& message) override;

    int indent() const { return indent_; }
    bool hasFile() const { return file_ != nullptr; }

    // Observers see every message as it was passed in (tests use this to
    // check what a step logged without reading the shared log.htm).
    void addObserver(Logger* observer);
    void removeObserver(Logger* observer);

    static constexpr int MAX_INDENT = 32;

private:
    bool writeLine(const std::string& line);
    void reportFailure(const char* what);

    int indent_ = 0;
    std::FILE* file_ = nullptr;
    std::vector<Logger*> observers_;
};
