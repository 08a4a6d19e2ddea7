// A scratch folder for one test, removed with everything in it at the end.
#pragma once

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string path_;
};

// Whole file as bytes ("" when it cannot be read), and the reverse.
std::string readFileBytes(const std::string& fileName);
void writeFileBytes(const std::string& fileName, const std::string& bytes);
