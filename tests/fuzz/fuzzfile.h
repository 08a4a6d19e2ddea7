// The parsers under fuzzing read files: each input is written to a scratch
// file first, in memory-backed /dev/shm when there is one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

// A scratch folder of this process, removed at exit.
class FuzzFolder {
public:
    FuzzFolder()
    {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path_ = std::string(base) + "/orbivex-fuzz-" + std::to_string(::getpid());
        std::filesystem::create_directories(path_);
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Writes the bytes to `name` and returns its path.
    std::string write(const std::string& name, const uint8_t* data, size_t size) const
    {
        const std::string path = file(name);
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            if (size > 0)
                std::fwrite(data, 1, size, out);
            std::fclose(out);
        }
        return path;
    }

private:
    std::string path_;
};

inline const FuzzFolder& fuzzFolder()
{
    static const FuzzFolder folder;
    return folder;
}

// Fails the run loudly: libFuzzer keeps the input that got here.
#define FUZZ_CHECK(condition)                                                                    \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);   \
            std::abort();                                                                        \
        }                                                                                        \
    } while (0)
