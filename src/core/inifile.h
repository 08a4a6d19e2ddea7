// In-memory INI file: ordered sections of ordered key/value entries, parsed
// from a text file and written back. Keys, values and names are byte strings
// compared exactly. Nothing here fails: an unreadable file is an empty one,
// malformed lines are skipped and malformed values give the caller's default.
#pragma once

#include "core/hashindex.h"
#include "core/textfile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One line of an INI text as the parser reads it (see IniFile::forEachLine).
struct IniLine {
    enum Kind {
        BLANK,   // empty or only blanks
        COMMENT, // starts with ';'
        SECTION, // "[name]": `section` is the name
        ENTRY,   // "key=value" inside a section
        STRAY,   // anything else: no '=', or an entry before any section
    };
    Kind kind = BLANK;
    int number = 0;             // from 1
    std::string_view text;      // without blanks around it
    std::string_view section;   // the section it is in (or opens)
    std::string_view key;       // for ENTRY, as it stands ("a " for "a = 1")
    std::string_view value;
};

// A range of an IniFile's text.
struct IniSpan {
    uint32_t offset = 0;
    uint32_t size = 0;
};

// One section, kept inside its IniFile: its name and its entries in order,
// chained through the file's entries.
class IniSection {
private:
    friend class IniFile;
    IniSpan name;
    uint32_t firstEntry = UINT32_MAX;
    uint32_t lastEntry = UINT32_MAX;
};

class IniFile {
public:
    // No settings file is this big: only the lines within this many bytes
    // are read, so that a huge or endless file cannot stall the start.
    static constexpr size_t MAX_FILE_SIZE = 1 << 20;

    IniFile() = default;
    explicit IniFile(const std::string& fileName);
    // The bytes of a file already read.
    static IniFile fromText(std::string text);

    // Calls line(const IniLine&) for every line of text, read by the
    // parser's rules: lines trimmed of blanks, ';' starts a comment, a
    // section's name is trimmed, key and value are kept as they stand
    // around the first '='. A UTF-8 byte-order mark before the first line
    // is no content and is skipped.
    template <class Line>
    static void forEachLine(std::string_view text, Line&& line);

    // Writes every section; an error is logged at WTF and reported by the
    // result and, when `error` is given, in it (the caller may go on regardless).
    bool save(const std::string& fileName, std::string* error = nullptr) const;
    // The section of that name, or nullptr; valid until a section is added.
    const IniSection* findSection(std::string_view name) const;
    // The existing section, or a new empty one appended.
    const IniSection& section(std::string_view name);
    // The entry's value, or "" when the section or the key is missing.
    std::string value(std::string_view section, std::string_view key) const;
    std::string getString(std::string_view section, std::string_view key, const std::string& def) const;
    // A decimal 32-bit integer with an optional sign and nothing around it;
    // anything else (empty, out of range, trailing text) gives def.
    int getInt(std::string_view section, std::string_view key, int def) const;
    // Exactly "true" or "false"; anything else gives def.
    bool getBool(std::string_view section, std::string_view key, bool def) const;
    void set(std::string_view section, std::string_view key, std::string_view value);
    void setInt(std::string_view section, std::string_view key, int value);
    void setBool(std::string_view section, std::string_view key, bool value);

    // The text save() writes: per section its "[name]" line, its "key=value"
    // lines, then one empty line.
    std::string text() const;

    // How far reading the file got (WHOLE for an IniFile built empty).
    TextRead readOutcome() const { return readOutcome_; }

private:
    static constexpr uint32_t NO_ENTRY = UINT32_MAX;

    static std::string_view trim(std::string_view text);
    void parse();

    using Span = IniSpan;
    struct Entry {
        uint32_t section;
        Span key;
        Span value;
        uint32_t next = NO_ENTRY; // the section's next entry
    };

    std::string_view view(Span span) const { return std::string_view(text_).substr(span.offset, span.size); }
    // The range of a view into text_.
    Span spanOf(std::string_view inText) const;
    // Appends bytes to text_ and gives their range.
    Span keep(std::string_view bytes);
    // Positions in sections_ and entries_, or HashIndex::NONE.
    size_t sectionPosition(std::string_view name) const;
    size_t entryPosition(size_t section, std::string_view key) const;
    size_t addSection(Span name);
    void addEntry(size_t section, Span key, Span value);
    // Whether that entry exists; its value goes to `value`.
    bool find(std::string_view section, std::string_view key, std::string_view& value) const;

    // The file as read, then every name, key and value set since: names,
    // keys and values are ranges of it (a replaced value's bytes stay
    // unused). One buffer instead of a string each keeps a large file to a
    // few allocations and no copies.
    std::string text_;
    std::vector<IniSection> sections_;
    std::vector<Entry> entries_;
    HashIndex sectionIndex_; // by name
    HashIndex entryIndex_;   // by section and key
    TextRead readOutcome_ = TextRead::WHOLE;
};

template <class Line>
void IniFile::forEachLine(std::string_view text, Line&& line)
{
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        text.remove_prefix(BYTE_ORDER_MARK.size());
    IniLine current;
    bool inSection = false;
    ::forEachLine(text, [&](std::string_view raw) {
        IniLine l;
        l.number = ++current.number;
        l.text = trim(raw);
        l.section = current.section;
        if (l.text.empty()) {
            l.kind = IniLine::BLANK;
        } else if (l.text[0] == ';') {
            l.kind = IniLine::COMMENT;
        } else if (l.text.size() >= 2 && l.text.front() == '[' && l.text.back() == ']') {
            l.kind = IniLine::SECTION;
            l.section = current.section = trim(l.text.substr(1, l.text.size() - 2));
            inSection = true;
        } else {
            const size_t equals = l.text.find('=');
            if (equals == std::string_view::npos || !inSection) {
                l.kind = IniLine::STRAY;
            } else {
                l.kind = IniLine::ENTRY;
                l.key = l.text.substr(0, equals);
                l.value = l.text.substr(equals + 1);
            }
        }
        line(static_cast<const IniLine&>(l));
    });
}
