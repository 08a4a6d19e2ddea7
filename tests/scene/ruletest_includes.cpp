// The rules' sources include nothing of the drawing, the window or the
// platform's devices: every file they reach through their quoted includes,
// followed to the end, lies in core/, math/, platform/, scene/ or is
// audio/fx.h (the effects' names), and no file reached includes GL, SDL or
// X11 headers. The build links the rules without those libraries; this
// catches what the linker cannot see, such as a GL type in a header.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string SOURCE_DIR = ORBIVEX_SOURCE_DIR;

std::vector<std::string> rulesSources()
{
    std::vector<std::string> sources;
    std::stringstream list(ORBIVEX_RULES_SOURCES);
    std::string path;
    while (std::getline(list, path, ','))
        sources.push_back(path.substr(SOURCE_DIR.size() + 1 + 4)); // without "<source dir>/src/"
    return sources;
}

struct Include {
    std::string name;
    bool quoted;
};

std::vector<Include> includesOf(const std::string& file)
{
    std::ifstream in(SOURCE_DIR + "/src/" + file);
    EXPECT_TRUE(in.good()) << file;
    static const std::regex line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        if (std::regex_search(text, m, line))
            found.push_back({m[2].str(), m[1].str() == "\""});
    }
    return found;
}

bool allowedProjectFile(const std::string& file)
{
    for (const char* folder : {"core/", "math/", "platform/", "scene/"})
        if (file.rfind(folder, 0) == 0)
            return true;
    return file == "audio/fx.h";
}

bool windowingHeader(const std::string& name)
{
    for (const char* prefix : {"GL/", "SDL", "X11/", "glm", "EGL/"})
        if (name.rfind(prefix, 0) == 0)
            return true;
    return false;
}

} // namespace

TEST(RulesAlone, SourcesReachNoDrawingWindowOrDeviceCode)
{
    const std::vector<std::string> sources = rulesSources();
    ASSERT_GT(sources.size(), 10u);
    std::map<std::string, std::string> reachedFrom; // file -> the file that included it
    std::vector<std::string> pending = sources;
    for (const std::string& s : sources)
        reachedFrom[s] = "(the rules' source list)";
    while (!pending.empty()) {
        const std::string file = pending.back();
        pending.pop_back();
        EXPECT_TRUE(allowedProjectFile(file)) << file << ", included by " << reachedFrom[file];
        for (const Include& include : includesOf(file)) {
            if (!include.quoted) {
                EXPECT_FALSE(windowingHeader(include.name)) << file << " includes <" << include.name << ">";
                continue;
            }
            if (reachedFrom.emplace(include.name, file).second)
                pending.push_back(include.name);
        }
    }
    // The walk saw the rules' headers, not just their sources.
    EXPECT_TRUE(reachedFrom.count("scene/player.h"));
    EXPECT_TRUE(reachedFrom.count("scene/scenemanager.h"));
}
