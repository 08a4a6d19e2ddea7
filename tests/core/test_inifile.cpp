/*
 * Checks IniFile in three parts: reading text into sections, converting values through the typed
 * getters, and writing the content back. The parsing tests go through parse(), which sends the
 * bytes through a real file; the getter tests use set(), so their values skip the line rules. Many
 * checks compare text(), which shows section order, key order and dropped lines at once.
 */
#include "core/inifile.h"

#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// The folder object ends with this call, so the returned IniFile must have read everything in its
// constructor.
IniFile parse(const std::string& bytes)
{
    TempDir dir;
    writeFileBytes(dir.file("t.ini"), bytes);
    return IniFile(dir.file("t.ini"));
}

TEST(IniFileParse, FollowsTheLineRules)
{
    const IniFile ini = parse(
        "orphan=1\n"
        "; comment=1\n"
        "  [ sound ]  \n"
        "music = 5\n"
        "\tsoundfx=3 \t\n"
        "no equals sign\n"
        "path=a=b\n"
        "[graphics]\n"
        "gammaModifier=4\n"
        "[sound]\n"
        "soundfx=9\n"
        "extra=\n");
    // A key before the first header is dropped: it gets no unnamed section and does not move into
    // the next one.
    EXPECT_EQ(nullptr, ini.findSection(""));
    EXPECT_EQ("", ini.value("sound", "orphan"));
    EXPECT_EQ("", ini.value("sound", "; comment"));
    ASSERT_NE(nullptr, ini.findSection("sound"));
    // Blanks inside the brackets are trimmed, unlike those around '='.
    EXPECT_EQ(nullptr, ini.findSection(" sound "));
    // Keys and values are not trimmed around '='.
    EXPECT_EQ(" 5", ini.value("sound", "music "));
    // "music = 5" is stored under "music " with the value " 5", so "music" is not found and the
    // default 7 comes back.
    EXPECT_EQ(7, ini.getInt("sound", "music", 7));
    EXPECT_EQ("a=b", ini.value("sound", "path"));
    // The repeated section merged, the repeated key kept its place and the last value.
    EXPECT_EQ(9, ini.getInt("sound", "soundfx", 7));
    // A key that is present but empty gives its empty value; the default is for a missing key.
    EXPECT_EQ("", ini.getString("sound", "extra", "default"));
    EXPECT_EQ("default", ini.getString("sound", "missing", "default"));
    EXPECT_EQ(4, ini.getInt("graphics", "gammaModifier", 2));
    EXPECT_EQ("[sound]\nmusic = 5\nsoundfx=9\npath=a=b\nextra=\n\n[graphics]\ngammaModifier=4\n\n", ini.text());
}

TEST(IniFileParse, LineEndsAndBlanksDoNotMatter)
{
    const std::string clean = "[a]\nx=1\ny=two\n[b]\nz=true\n";
    const std::string expected = parse(clean).text();
    EXPECT_EQ(expected, parse("[a]\r\nx=1\r\ny=two\r\n[b]\r\nz=true\r\n").text());
    // A lone carriage return ends a line as well, and the last line counts without any line end.
    EXPECT_EQ(expected, parse("[a]\rx=1\ry=two\r[b]\rz=true").text());
    EXPECT_EQ(expected, parse(" \t[a]\t\n  x=1  \n\ty=two\n[b] \nz=true\t\r\n").text());
}

// The default 42 marks a refused value. The values come from set(), so "5 " keeps the trailing
// blank that reading a file would trim. The smallest int is written as -2147483647 - 1 because
// 2147483648 does not fit an int literal.
TEST(IniFileGetters, IntegersAreStrictDecimal32Bit)
{
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"5", 5},           {"+5", 5},           {"-1", -1},          {"007", 7},
        {"2147483647", 2147483647},               {"-2147483648", -2147483647 - 1},
        {"2147483648", 42}, {"-2147483649", 42}, {"99999999999", 42}, {"abc", 42},
        {"5x", 42},         {"x5", 42},          {"", 42},            {"+", 42},
        {"-", 42},          {"+-5", 42},         {"--5", 42},         {"5 ", 42},
        {"0x10", 42},       {"1e3", 42},         {"1.5", 42},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.set("s", "k", c.value);
        EXPECT_EQ(c.expected, ini.getInt("s", "k", 42)) << '"' << c.value << '"';
    }
    EXPECT_EQ(42, IniFile().getInt("s", "k", 42));
}

// For the refused words the default is the opposite of a lenient reading: "True" with default
// false must stay false, "FALSE" with default true must stay true.
TEST(IniFileGetters, BooleansAreExactLowerCaseWords)
{
    const struct {
        const char* value;
        bool def;
        bool expected;
    } cases[] = {
        {"true", false, true},  {"false", true, false}, {"True", false, false}, {"1", false, false},
        {"FALSE", true, true},  {"", true, true},       {"true ", false, false},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.set("s", "k", c.value);
        EXPECT_EQ(c.expected, ini.getBool("s", "k", c.def)) << '"' << c.value << '"';
    }
    EXPECT_TRUE(IniFile().getBool("s", "k", true));
}

TEST(IniFileWrite, SettersBuildSectionsInFirstTouchOrder)
{
    IniFile ini;
    ini.setInt("b", "n", -12);
    ini.setBool("a", "t", true);
    ini.setBool("b", "f", false);
    // Setting a key again replaces the value in place, so n stays ahead of f.
    ini.setInt("b", "n", 3);
    // Asking for a section creates it, whereas value() and findSection() below must not.
    ini.section("empty");
    EXPECT_EQ("[b]\nn=3\nf=false\n\n[a]\nt=true\n\n[empty]\n\n", ini.text());
    EXPECT_EQ("", ini.value("nowhere", "n"));
    EXPECT_EQ(nullptr, ini.findSection("nowhere"));
}

TEST(IniFileWrite, SaveWritesTheTextAndRoundTrips)
{
    TempDir dir;
    IniFile ini;
    ini.set("graphics", "resolution", "3");
    ini.set("sound", "music", "5");
    ASSERT_TRUE(ini.save(dir.file("out.ini")));
    EXPECT_EQ("[graphics]\nresolution=3\n\n[sound]\nmusic=5\n\n", readFileBytes(dir.file("out.ini")));
    EXPECT_EQ(ini.text(), IniFile(dir.file("out.ini")).text());

    // Saving an empty IniFile over the earlier one must leave nothing of the old text.
    ASSERT_TRUE(IniFile().save(dir.file("out.ini")));
    EXPECT_EQ("", readFileBytes(dir.file("out.ini")));
}

TEST(IniFileWrite, UnwritableFileIsLoggedNotThrown)
{
    TempDir dir;
    LogCapture log;
    IniFile ini;
    ini.set("a", "b", "c");
    // The parent folders do not exist and save() does not create them, so opening fails.
    EXPECT_FALSE(ini.save(dir.file("no/such/folder.ini")));
    EXPECT_EQ(1, log.count(Logger::WTF, "folder.ini"));
}

TEST(IniFileParse, MissingFileIsEmpty)
{
    TempDir dir;
    LogCapture log;
    const IniFile ini(dir.file("absent.ini"));
    EXPECT_EQ("", ini.text());
    EXPECT_EQ(1, log.count(Logger::WTF, "absent.ini"));
}

} // namespace
