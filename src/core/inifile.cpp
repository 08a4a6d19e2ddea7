/*
 * Parses INI text into sections and entries, answers typed lookups, takes changes and writes the
 * result back. Parsing and changing share one path: a name is looked up through a hash index and,
 * if absent, appended to a vector and indexed there, so positions in the vectors stay fixed.
 * Names, keys and values are offset ranges into text_, which may grow when something is set, so a
 * string_view taken from it lasts only until the next change. Comments, blank lines and stray
 * lines are not stored, so saving drops them.
 */
#include "core/inifile.h"

#include "core/format.h"
#include "core/logger.h"
#include "core/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Strict decimal conversion: optional sign, at least one digit, nothing else,
// inside the 32-bit range.
bool parseInt32(std::string_view text, int& result)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Rejects both an empty text and a lone sign.
    if (i == text.size())
        return false;
    // The negative side reaches one further: "-2147483648" passes, while "2147483648" exceeds the
    // limit at its last digit.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is.
        if (magnitude > limit)
            return false;
    }
    result = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

size_t nameHash(std::string_view name) { return std::hash<std::string_view>()(name); }

// A key's hash within its section: the same key in two sections differs.
size_t entryHash(size_t section, std::string_view key)
{
    // Adding 1 keeps section 0 from multiplying to zero, which would leave the key's plain hash.
    // Colliding hashes do no harm, as entryPosition also compares the section and the key.
    return nameHash(key) ^ ((section + 1) * 0x9E3779B97F4A7C15ull);
}

} // namespace

std::string_view IniFile::trim(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

IniFile::IniFile(const std::string& fileName)
{
    // The file's bytes become the text that names and values are ranges
    // of: no line, name or value is copied.
    text_ = readTextBytes(fileName, MAX_FILE_SIZE, &readOutcome_);
    parse();
}

IniFile IniFile::fromText(std::string text)
{
    // Ranges are offsets, not pointers, so they stay right when the finished object is moved or
    // copied and its text lands at another address.
    IniFile ini;
    ini.text_ = std::move(text);
    ini.parse();
    return ini;
}

void IniFile::parse()
{
    // Room for as many entries and sections as the text could hold, taken
    // at once: the address space is set aside, only what is used is touched.
    const size_t lines = static_cast<size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1;
    // An entry needs a line of its own and a '=', so the smaller count is an upper bound: "a=b=c"
    // has two '=' but is one entry.
    const size_t entries = std::min(lines, static_cast<size_t>(std::count(text_.begin(), text_.end(), '=')));
    const size_t sections = std::min(lines, static_cast<size_t>(std::count(text_.begin(), text_.end(), '[')));
    entries_.reserve(entries);
    entryIndex_.reserve(entries);
    sections_.reserve(sections);
    sectionIndex_.reserve(sections);
    size_t current = HashIndex::NONE;
    forEachLine(text_, [this, &current](const IniLine& line) {
        if (line.kind == IniLine::SECTION) {
            // A header met again reopens its section, so entries under a second "[a]" join those
            // of the first.
            current = sectionPosition(line.section);
            if (current == HashIndex::NONE)
                current = addSection(spanOf(line.section));
            return;
        }
        // Lines before the first header arrive as STRAY and stop here, so `current` is a real
        // section below.
        if (line.kind != IniLine::ENTRY)
            return;
        // Key and value are kept as they stand: "a = 1" is the key "a ".
        const size_t found = entryPosition(current, line.key);
        // A repeated key keeps its first place and takes the last value: a=1, b=2, a=3 is written
        // back as a=3, b=2.
        if (found == HashIndex::NONE)
            addEntry(current, spanOf(line.key), spanOf(line.value));
        else
            entries_[found].value = spanOf(line.value);
    });
}

IniFile::Span IniFile::spanOf(std::string_view inText) const
{
    // The view must point into text_, since the offset is the distance between two pointers into
    // that one buffer.
    return Span{static_cast<uint32_t>(inText.data() - text_.data()), static_cast<uint32_t>(inText.size())};
}

IniFile::Span IniFile::keep(std::string_view bytes)
{
    // The offset is the text's size before the append. Appending may move the buffer, which breaks
    // views into it but not ranges.
    const Span span{static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(bytes.size())};
    text_.append(bytes);
    return span;
}

size_t IniFile::sectionPosition(std::string_view name) const
{
    return sectionIndex_.find(nameHash(name), [this, name](size_t i) { return view(sections_[i].name) == name; });
}

// The name must be absent: HashIndex::add does not look for duplicates.
size_t IniFile::addSection(Span name)
{
    IniSection section;
    section.name = name;
    sections_.push_back(section);
    sectionIndex_.add(nameHash(view(name)), sections_.size() - 1);
    return sections_.size() - 1;
}

size_t IniFile::entryPosition(size_t section, std::string_view key) const
{
    return entryIndex_.find(entryHash(section, key), [this, section, key](size_t i) {
        return entries_[i].section == section && view(entries_[i].key) == key;
    });
}

void IniFile::addEntry(size_t section, Span key, Span value)
{
    Entry entry;
    entry.section = static_cast<uint32_t>(section);
    entry.key = key;
    entry.value = value;
    const uint32_t position = static_cast<uint32_t>(entries_.size());
    entries_.push_back(entry);
    // Entries of different sections can lie mixed in entries_, so each section links its own: the
    // first entry becomes the head, a later one is hooked behind the old tail.
    IniSection& owner = sections_[section];
    if (owner.lastEntry == NO_ENTRY)
        owner.firstEntry = position;
    else
        entries_[owner.lastEntry].next = position;
    owner.lastEntry = position;
    entryIndex_.add(entryHash(section, view(key)), position);
}

// On success `value` is a view into text_, to be copied before anything is set; on failure it is
// left untouched.
bool IniFile::find(std::string_view section, std::string_view key, std::string_view& value) const
{
    const size_t s = sectionPosition(section);
    if (s == HashIndex::NONE)
        return false;
    const size_t e = entryPosition(s, key);
    if (e == HashIndex::NONE)
        return false;
    value = view(entries_[e].value);
    return true;
}

std::string IniFile::text() const
{
    std::string out;
    for (const IniSection& section : sections_) {
        out += '[';
        out += view(section.name);
        out += "]\n";
        // Follows the chain rather than entries_ itself, so an entry set late still comes out
        // under its own section.
        for (uint32_t e = section.firstEntry; e != NO_ENTRY; e = entries_[e].next) {
            out += view(entries_[e].key);
            out += '=';
            out += view(entries_[e].value);
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

bool IniFile::save(const std::string& fileName, std::string* error) const
{
    const std::string content = text();
    int failure = 0;
    if (std::FILE* file = std::fopen(fileName.c_str(), "wb")) {
        if (std::fwrite(content.data(), 1, content.size(), file) != content.size())
            failure = errno;
        // Buffered bytes may reach the disk only on closing, so fclose can be the first to fail;
        // an earlier error is kept, being the cause.
        if (std::fclose(file) != 0 && failure == 0)
            failure = errno;
    } else {
        failure = errno;
    }
    if (failure == 0)
        return true;
    const std::string message = strFormat("Cannot write %s: %s", fileName.c_str(), std::strerror(failure));
    FileLogger::instance().log(Logger::WTF, message);
    if (error)
        *error = message;
    return false;
}

const IniSection* IniFile::findSection(std::string_view name) const
{
    const size_t found = sectionPosition(name);
    return found == HashIndex::NONE ? nullptr : &sections_[found];
}

// The reference points into sections_ and may dangle once another section is added.
const IniSection& IniFile::section(std::string_view name)
{
    size_t found = sectionPosition(name);
    if (found == HashIndex::NONE)
        found = addSection(keep(name));
    return sections_[found];
}

std::string IniFile::value(std::string_view section, std::string_view key) const
{
    std::string_view found;
    return find(section, key, found) ? std::string(found) : std::string();
}

// The default stands in only for a missing entry: "key=" exists and gives an empty string.
std::string IniFile::getString(std::string_view section, std::string_view key, const std::string& def) const
{
    std::string_view found;
    return find(section, key, found) ? std::string(found) : def;
}

int IniFile::getInt(std::string_view section, std::string_view key, int def) const
{
    std::string_view found;
    int result = 0;
    if (find(section, key, found) && parseInt32(found, result))
        return result;
    return def;
}

bool IniFile::getBool(std::string_view section, std::string_view key, bool def) const
{
    std::string_view found;
    if (!find(section, key, found))
        return def;
    if (found == "true")
        return true;
    if (found == "false")
        return false;
    return def;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value)
{
    size_t s = sectionPosition(section);
    if (s == HashIndex::NONE)
        s = addSection(keep(section));
    const size_t found = entryPosition(s, key);
    if (found == HashIndex::NONE) {
        // The key is kept in a statement of its own, so its bytes always precede the value's in
        // text_.
        const Span keptKey = keep(key);
        addEntry(s, keptKey, keep(value));
        return;
    }
    // A value no longer than the old one takes its place; a longer one goes
    // to the end of the text.
    Span& old = entries_[found].value;
    if (value.size() <= old.size) {
        // The text keeps its length, so no other range shifts. Setting "50" over "100" overwrites
        // two bytes and leaves the third unused; the range is now 2 long, so a later "100" goes to
        // the end.
        text_.replace(old.offset, value.size(), value);
        old.size = static_cast<uint32_t>(value.size());
    } else {
        old = keep(value);
    }
}

void IniFile::setInt(std::string_view section, std::string_view key, int value)
{
    set(section, key, std::to_string(value));
}

void IniFile::setBool(std::string_view section, std::string_view key, bool value)
{
    set(section, key, value ? "true" : "false");
}
