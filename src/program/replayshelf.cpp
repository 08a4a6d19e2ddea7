#include "program/replayshelf.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/logger.h"

namespace fs = std::filesystem;

namespace {

// A replay is a few hundred bytes; anything this large is not one.
constexpr std::uintmax_t MAX_FILE_SIZE = 4u << 20;

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void warn(const std::string& message)
{
    FileLogger::instance().log(Logger::WTF, message);
}

} // namespace

std::string ReplayShelf::newFileName() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof(stamp), "%Y-%m-%d_%H-%M-%S", &local);
    // Several rounds can end in one second (Return held): they are numbered
    // after the last one of that second, with leading zeros, so that the
    // names still sort in the rounds' order (also once older ones are gone).
    const std::string base = folder_ + "/round_" + stamp;
    int last = 0;
    for (const std::string& name : files()) {
        if (name.compare(0, base.size(), base) != 0)
            continue;
        const std::string rest = name.substr(base.size());
        last = std::max(last, rest.size() > 1 && rest[0] == '_' ? std::atoi(rest.c_str() + 1) : 1);
    }
    char number[16] = {};
    if (last > 0)
        std::snprintf(number, sizeof(number), "_%04d", last + 1);
    return base + number + Replay::EXTENSION;
}

void ReplayShelf::keep(const Replay& replay)
{
    if (folder_.empty())
        return;
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        warn("Cannot create the replays folder " + folder_ + ": " + error.message());
        return;
    }
    const std::string name = newFileName();
    const std::string temporary = name + ".tmp";
    const std::string bytes = encodeReplay(replay);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            warn("Cannot write the replay " + temporary + ": " + std::strerror(errno));
            fs::remove(temporary, error);
            return;
        }
    }
    fs::rename(temporary, name, error);
    if (error) {
        warn("Cannot write the replay " + name + ": " + error.message());
        fs::remove(temporary, error);
        return;
    }
    // The oldest go, so that the folder holds the last KEEP rounds.
    std::vector<std::string> all = files();
    for (size_t i = 0; i + KEEP < all.size(); ++i)
        fs::remove(all[i], error);
}

std::vector<std::string> ReplayShelf::files() const
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().string();
        if (endsWith(name, Replay::EXTENSION) && it->is_regular_file(error))
            names.push_back(name);
    }
    // The names hold the time: their order is the rounds' order.
    std::sort(names.begin(), names.end());
    return names;
}

bool loadReplay(const std::string& path, Replay& replay, std::string& error)
{
    std::error_code fsError;
    const std::uintmax_t size = fs::file_size(path, fsError);
    if (fsError) {
        error = path + ": cannot be read (" + fsError.message() + ")";
        return false;
    }
    if (size > MAX_FILE_SIZE) {
        error = path + ": it is not an Orbivex replay (far too large)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = path + ": cannot be read";
        return false;
    }
    std::string why;
    if (!decodeReplay(bytes, replay, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}
