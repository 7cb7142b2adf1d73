#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// An INI file kept in memory, GBK on disk, UTF-8 in the program.
// Section and key names compare without regard to Latin letter case; the file's
// order of sections, keys, comments and other raw lines is kept on writing.
// With autoSave on (the default) every write goes to disk at once, through a
// temporary file in the same folder and a rename; a failed write returns false
// and leaves lastError() set, and the file on disk as it was.
//
// A write whose section, key, value or line holds a character that GBK cannot
// hold (or an invalid UTF-8 byte) is refused before anything changes: it
// returns false with a Chinese message in lastError(), and neither the file
// nor the object is changed. Lines the program does not change are written
// back with the bytes they were read with.
//
// Blanks (space, tab, NUL) at the ends of lines, names and values are not part
// of them; a NUL inside a name or value is an ordinary byte of it.
class IniFile {
public:
    explicit IniFile(std::string path, bool autoSave = true);

    const std::string& fileName() const { return path_; }
    bool loaded() const { return loaded_; }  // false when the file was missing or unreadable

    // Reads again from disk (discarding unsaved changes).
    bool reload();

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    // A missing key or a value that is not an integer (decimal, or hex with 0x/$) gives def.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    // Booleans are integers: non-zero is true.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    double ReadFloat(std::string_view section, std::string_view key, double def) const;

    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);
    bool WriteFloat(std::string_view section, std::string_view key, double value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(std::string_view section) const;  // key names in order
    // key=value pairs of a section, in order, as "key=value" texts.
    std::vector<std::string> ReadSectionValues(std::string_view section) const;
    // Every raw line of a section (blank lines dropped), as stored.
    std::vector<std::string> ReadSectionLines(std::string_view section) const;
    // Replaces a section's raw lines (creating the section at the end when missing).
    bool WriteSectionLines(std::string_view section, const std::vector<std::string>& lines);
    bool EraseSection(std::string_view section);
    bool DeleteKey(std::string_view section, std::string_view key);

    // Writes the whole file now (needed only with autoSave off).
    bool UpdateFile();

    // Between BeginUpdate and EndUpdate the writes of an autoSave file stay in
    // memory; EndUpdate writes the file once when anything changed and reports
    // whether that write succeeded. Pairs may nest.
    void BeginUpdate() { ++deferDepth_; }
    bool EndUpdate();
    const std::string& lastError() const { return error_; }

private:
    struct Line {
        std::string raw;  // the line as read or written (UTF-8)
        std::string key;  // empty when the line holds no key
        std::string value;
        std::optional<std::string> disk;  // the bytes read, while the line is unchanged
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
        std::optional<std::string> disk;  // the header line's bytes as read
    };

    static Line ParseLine(std::string raw);
    // False, with the refusal in error_, when a text has no GBK form.
    bool Storable(std::initializer_list<std::string_view> texts);

    Section* find(std::string_view section);
    const Section* find(std::string_view section) const;
    Section& FindOrAdd(std::string_view section);
    bool changed();

    std::string path_;
    bool autoSave_;
    bool loaded_ = false;
    bool unreadable_ = false;  // the file exists but could not be read
    int deferDepth_ = 0;
    bool deferredChange_ = false;
    std::vector<Line> head_;  // lines before the first section
    std::vector<Section> sections_;
    std::string error_;
};

// Compares two names without regard to Latin letter case.
bool SameName(std::string_view a, std::string_view b);

// Reads a whole file's bytes; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& out);
// Writes bytes through a temporary file in the same folder and a rename.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace qorvel
