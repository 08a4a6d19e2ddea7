// In-memory INI file: ordered sections of ordered key/value entries, parsed
// from a text file and written back. Keys, values and names are byte strings
// compared exactly. Nothing here fails: an unreadable file is an empty one,
// malformed lines are skipped and malformed values give the caller's default.
#pragma once

#include "misc/textfile.h"

#include <deque>
#include <ostream>
#include <string>
#include <unordered_map>

class IniEntry {
public:
    IniEntry(const std::string& key, const std::string& value) : key_(key), value_(value) {}

    const std::string& key() const { return key_; }
    const std::string& value() const { return value_; }
    void setValue(const std::string& value) { value_ = value; }
    // One "key=value" line.
    void write(std::ostream& out) const;

private:
    std::string key_;
    std::string value_;
};

class IniSection {
public:
    explicit IniSection(const std::string& name) : name_(name) {}

    const std::string& name() const { return name_; }
    // The entry of that key, or nullptr.
    IniEntry* find(const std::string& key);
    const IniEntry* find(const std::string& key) const;
    // The existing entry, or a new one with an empty value appended.
    IniEntry& entry(const std::string& key);
    // The header, its entries, then one empty line.
    void write(std::ostream& out) const;

private:
    std::string name_;
    // A deque keeps references valid when entries are appended.
    std::deque<IniEntry> entries_;
    // Position of each key's entry: a file of many keys still reads in linear time.
    std::unordered_map<std::string, size_t> index_;
};

class IniFile {
public:
    // No settings file is this big: only the lines within this many bytes
    // are read, so that a huge or endless file cannot stall the start.
    static constexpr size_t MAX_FILE_SIZE = 1 << 20;

    IniFile() = default;
    explicit IniFile(const std::string& fileName);

    // Writes every section; an error is logged at WTF and reported by the
    // result and, when `error` is given, in it (the caller may go on regardless).
    bool save(const std::string& fileName, std::string* error = nullptr) const;
    IniSection* findSection(const std::string& name);
    const IniSection* findSection(const std::string& name) const;
    // The existing section, or a new empty one appended.
    IniSection& section(const std::string& name);
    // The entry's value, or "" when the section or the key is missing.
    std::string value(const std::string& section, const std::string& key) const;
    std::string getString(const std::string& section, const std::string& key, const std::string& def) const;
    // A decimal 32-bit integer with an optional sign and nothing around it;
    // anything else (empty, out of range, trailing text) gives def.
    int getInt(const std::string& section, const std::string& key, int def) const;
    // Exactly "true" or "false"; anything else gives def.
    bool getBool(const std::string& section, const std::string& key, bool def) const;
    void set(const std::string& section, const std::string& key, const std::string& value);
    void setInt(const std::string& section, const std::string& key, int value);
    void setBool(const std::string& section, const std::string& key, bool value);

    // The text save() writes.
    std::string text() const;

    // How far reading the file got (WHOLE for an IniFile built empty).
    TextRead readOutcome() const { return readOutcome_; }

private:
    const IniEntry* findEntry(const std::string& section, const std::string& key) const;

    std::deque<IniSection> sections_;
    std::unordered_map<std::string, size_t> index_; // position of each section
    TextRead readOutcome_ = TextRead::WHOLE;
};
