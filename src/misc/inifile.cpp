/*
 * Parses INI text into sections and entries, answers lookups and writes the result back. The
 * constructor passes the lines from readTextFile to section() and entry(), the same find-or-append
 * steps that set() uses. Each level pairs a deque, which holds the order, with a hash map from
 * name to position, and the two must grow together. The getters go through findEntry() and fall
 * back to a default. Only stored entries are written, so comments and skipped lines do not survive
 * loading and saving.
 */
#include "misc/inifile.h"

#include "misc/format.h"
#include "misc/logger.h"
#include "misc/textfile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Text made only of blanks gives an empty string: begin reaches end, and the second loop does not
// run.
std::string trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Strict decimal conversion: optional sign, at least one digit, nothing else,
// inside the 32-bit range.
bool parseInt32(const std::string& text, int& result)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return false;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not. Only
    // a 64-bit magnitude can hold that value before the sign is applied.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so a long run of digits is rejected before the magnitude
        // itself could overflow.
        if (magnitude > limit)
            return false;
    }
    result = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace

void IniEntry::write(std::ostream& out) const
{
    out << key_ << '=' << value_ << '\n';
}

IniEntry* IniSection::find(const std::string& key)
{
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second];
}

const IniEntry* IniSection::find(const std::string& key) const
{
    // The non-const find() modifies nothing, so the cast merely shares its code; the result is
    // const again.
    return const_cast<IniSection*>(this)->find(key);
}

IniEntry& IniSection::entry(const std::string& key)
{
    if (IniEntry* existing = find(key))
        return *existing;
    // The size before the append is the position the new entry will get; with the two lines
    // swapped the index would point one past it.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, "");
    return entries_.back();
}

void IniSection::write(std::ostream& out) const
{
    out << '[' << name_ << "]\n";
    for (const IniEntry& entry : entries_)
        entry.write(out);
    out << '\n';
}

IniFile::IniFile(const std::string& fileName)
{
    // Stays valid as sections are added, because appending to a deque moves no element. It is null
    // until the first header, so entries above that are dropped.
    IniSection* current = nullptr;
    for (const std::string& raw : readTextFile(fileName, MAX_FILE_SIZE, &readOutcome_)) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // A repeated header finds the section already there and adds to it. A repeated key
            // keeps its first position and takes the last value.
            current = &section(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        // Only the first '=' separates: "a=b=c" is the key "a" with the value "b=c".
        const size_t equals = line.find('=');
        if (equals == std::string::npos || !current)
            continue;
        // Key and value are kept as they stand: "a = 1" is the key "a ".
        current->entry(line.substr(0, equals)).setValue(line.substr(equals + 1));
    }
}

std::string IniFile::text() const
{
    std::ostringstream out;
    for (const IniSection& section : sections_)
        section.write(out);
    return out.str();
}

bool IniFile::save(const std::string& fileName, std::string* error) const
{
    const std::string content = text();
    int failure = 0;
    // Opening empties an existing file before anything is written, so a later failure does not
    // leave the old content. Binary mode keeps '\n' as a single byte.
    if (std::FILE* file = std::fopen(fileName.c_str(), "wb")) {
        if (std::fwrite(content.data(), 1, content.size(), file) != content.size())
            failure = errno;
        // Buffered bytes may reach the file only now, so a failing close counts as a failed write.
        // An earlier error takes precedence.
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

IniSection* IniFile::findSection(const std::string& name)
{
    const auto found = index_.find(name);
    return found == index_.end() ? nullptr : &sections_[found->second];
}

const IniSection* IniFile::findSection(const std::string& name) const
{
    return const_cast<IniFile*>(this)->findSection(name);
}

IniSection& IniFile::section(const std::string& name)
{
    if (IniSection* existing = findSection(name))
        return *existing;
    // As in IniSection::entry(), the position must be recorded before the section is appended.
    index_.emplace(name, sections_.size());
    sections_.emplace_back(name);
    return sections_.back();
}

const IniEntry* IniFile::findEntry(const std::string& section, const std::string& key) const
{
    const IniSection* found = findSection(section);
    return found ? found->find(key) : nullptr;
}

std::string IniFile::value(const std::string& section, const std::string& key) const
{
    const IniEntry* entry = findEntry(section, key);
    return entry ? entry->value() : std::string();
}

std::string IniFile::getString(const std::string& section, const std::string& key, const std::string& def) const
{
    const IniEntry* entry = findEntry(section, key);
    // A key that is present but empty gives "", not def.
    return entry ? entry->value() : def;
}

int IniFile::getInt(const std::string& section, const std::string& key, int def) const
{
    const IniEntry* entry = findEntry(section, key);
    int result = 0;
    if (entry && parseInt32(entry->value(), result))
        return result;
    return def;
}

bool IniFile::getBool(const std::string& section, const std::string& key, bool def) const
{
    const IniEntry* entry = findEntry(section, key);
    if (!entry)
        return def;
    if (entry->value() == "true")
        return true;
    if (entry->value() == "false")
        return false;
    return def;
}

void IniFile::set(const std::string& section, const std::string& key, const std::string& value)
{
    // Creates a missing section or key on the way; existing ones keep their place in the file.
    this->section(section).entry(key).setValue(value);
}

void IniFile::setInt(const std::string& section, const std::string& key, int value)
{
    set(section, key, std::to_string(value));
}

void IniFile::setBool(const std::string& section, const std::string& key, bool value)
{
    set(section, key, value ? "true" : "false");
}
