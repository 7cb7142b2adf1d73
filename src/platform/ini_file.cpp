/*
 * Keeps a GBK settings file in memory as head lines (before any section) and sections of lines,
 * each line holding its UTF-8 text, its parsed key and value, and, while unchanged, its bytes as
 * read. Lookups of sections and keys fold only ASCII case. Each write edits the lines in memory,
 * drops their saved bytes and calls changed(): with autoSave it saves at once, and while
 * deferDepth_ is above zero it only marks a change, which EndUpdate saves once when the depth
 * returns to zero. UpdateFile writes unchanged lines back byte for byte, encodes every other line
 * strictly as GBK and replaces the file through WriteFileAtomic.
 */
#include "platform/ini_file.h"

#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/encoding.h"

namespace qorvel {

namespace {

// Blanks at the ends of lines, names and values. A NUL counts as a blank
// there (a file damaged by a crash may hold runs of zero bytes); inside a
// name or value it is an ordinary byte.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

// A trailing CR is dropped along with blanks, so CRLF lines trim the same as LF lines; a leading
// CR is kept.
std::string_view trim(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (Blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Only ASCII letters are folded; any other byte, such as a byte of a CJK name, must match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// A missing path or a directory gives false and leaves out untouched.
bool ReadFileBytes(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Writes to path + ".tmp" + pid, syncs it to disk and then renames it over path, so the target is
// replaced in one step and never holds a half-written file; the process id keeps two processes
// from sharing one temporary name.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        if (error) *error = "无法创建文件 " + tmp + "（" + std::strerror(errno) + "）";
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Each call comes before "&& ok", so flush, sync and close all run even after an earlier step
    // failed, and the file is always closed.
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        if (error) *error = "无法写入文件 " + tmp + "（" + std::strerror(errno) + "）";
        // On any failure the temporary file is removed and path is left as it was.
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = "无法替换文件 " + path + "（" + std::strerror(errno) + "）";
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// The file is read at once; a missing file gives empty contents with loaded_ false.
IniFile::IniFile(std::string path, bool autoSave) : path_(std::move(path)), autoSave_(autoSave) { reload(); }

bool IniFile::reload() {
    // Cleared first, so a failed read leaves an empty file in memory rather than the old contents.
    head_.clear();
    sections_.clear();
    std::string bytes;
    loaded_ = ReadFileBytes(path_, bytes);
    std::error_code ec;
    // A file that is there but cannot be read must not be replaced by a write.
    unreadable_ = !loaded_ && std::filesystem::exists(path_, ec);
    if (!loaded_) return false;
    // Lines are split on the bytes (a GBK trail byte is never CR or LF) and
    // each keeps its bytes, so that lines the program does not change are
    // written back exactly as they were read.
    size_t pos = 0;
    while (pos <= bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        std::string_view disk(bytes.data() + pos, (nl == std::string::npos ? bytes.size() : nl) - pos);
        if (!disk.empty() && disk.back() == '\r') disk.remove_suffix(1);
        // The empty piece after a final newline is not a line: "a\n" yields one line and an empty
        // file none, while "a\n\n" keeps its blank line.
        if (!(nl == std::string::npos && disk.empty())) {
            std::string raw = GbkToUtf8(disk);
            std::string_view t = trim(raw);
            // A header needs '[' first and a ']' anywhere after it; the name is the trimmed text
            // between them, so "[ Main ] ;x" is section "Main", while the whole line stays in
            // disk.
            if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
                Section s;
                s.name = std::string(trim(t.substr(1, t.find(']') - 1)));
                s.disk = std::string(disk);
                sections_.push_back(std::move(s));
            } else {
                Line line = ParseLine(std::move(raw));
                line.disk = std::string(disk);
                (sections_.empty() ? head_ : sections_.back().lines).push_back(std::move(line));
            }
        }
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return true;
}

// A key needs an '=' that is not first and a line that does not start with ';': " a = b " gives
// key "a" and value "b", while "=x" or ";a=b" keep only raw. Lines without a key are written back
// but skipped by every lookup.
IniFile::Line IniFile::ParseLine(std::string raw) {
    Line line;
    std::string_view t = trim(raw);
    size_t eq = t.find('=');
    if (!t.empty() && t.front() != ';' && eq != std::string_view::npos && eq > 0) {
        line.key = std::string(trim(t.substr(0, eq)));
        line.value = std::string(trim(t.substr(eq + 1)));
    }
    line.raw = std::move(raw);
    return line;
}

IniFile::Section* IniFile::find(std::string_view section) {
    for (auto& s : sections_)
        if (SameName(s.name, section)) return &s;
    return nullptr;
}

const IniFile::Section* IniFile::find(std::string_view section) const {
    for (const auto& s : sections_)
        if (SameName(s.name, section)) return &s;
    return nullptr;
}

IniFile::Section& IniFile::FindOrAdd(std::string_view section) {
    if (Section* s = find(section)) return *s;
    // A new section has no disk bytes, so UpdateFile writes it as "[name]".
    sections_.push_back(Section{std::string(section), {}, std::nullopt});
    return sections_.back();
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    if (const Section* s = find(section))
        for (const auto& l : s->lines)
            if (!l.key.empty() && SameName(l.key, key)) return l.value;
    return std::string(def);
}

// Accepts an optional sign, then decimal digits, "0x" hex or "$" hex: "-$10" gives -16. "0x" alone
// parses as decimal and fails on the 'x'.
int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    if (!ValueExists(section, key)) return def;
    const std::string v = ReadString(section, key);
    std::string_view digits = v;
    bool neg = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        neg = digits.front() == '-';
        digits.remove_prefix(1);
    }
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    } else if (!digits.empty() && digits[0] == '$') {
        base = 16;
        digits.remove_prefix(1);
    }
    // Every byte must be a digit (a NUL or a blank inside is not).
    unsigned long long n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n, base);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return def;
    // One more is allowed when negative, so "-2147483648" fits while "2147483648" gives def.
    if (n > 2147483647ULL + (neg ? 1 : 0)) return def;
    // Negated as long long, so 2147483648 becomes the int minimum without overflowing int.
    return neg ? static_cast<int>(-static_cast<long long>(n)) : static_cast<int>(n);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // Any nonzero integer reads as true; a word such as "true" is not an integer and gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
    std::string v = ReadString(section, key);
    if (v.empty()) return def;
    // Always '.' as the decimal point, whatever the process locale says.
    const char* first = v.data();
    const char* last = v.data() + v.size();
    // from_chars takes no leading '+', so it is skipped here; "1,5" or "1.5x" give def.
    if (first != last && *first == '+') ++first;
    double d = 0;
    auto [ptr, ec] = std::from_chars(first, last, d);
    if (ec != std::errc() || ptr != last) return def;
    return d;
}

// While deferred, it reports success; otherwise the result is that of the save, or true without
// autoSave.
bool IniFile::changed() {
    if (deferDepth_ > 0) {
        deferredChange_ = true;
        return true;
    }
    return autoSave_ ? UpdateFile() : true;
}

bool IniFile::EndUpdate() {
    // Extra calls at depth 0 keep the depth at 0, and a save happens only when a change was
    // marked.
    if (deferDepth_ > 0) --deferDepth_;
    if (deferDepth_ > 0 || !deferredChange_) return true;
    deferredChange_ = false;
    return autoSave_ ? UpdateFile() : true;
}

namespace {
// A line break inside a name or value would split it into other lines of the file.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}
}  // namespace

bool IniFile::Storable(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) {
        std::string bad;
        if (!HasGbkForm(text, &bad)) {
            error_ = GbkRefusalMessage(bad);
            return false;
        }
    }
    return true;
}

// Line breaks become spaces before trimming, so " a\nb " is stored as key "a b".
bool IniFile::WriteString(std::string_view sectionIn, std::string_view keyIn, std::string_view valueIn) {
    // Names and values are kept as a read of the file gives them back: without
    // blanks at their ends. A name that would read back as another is refused.
    const std::string section = std::string(trim(OneLine(sectionIn))), key = std::string(trim(OneLine(keyIn))),
                      value = std::string(trim(OneLine(valueIn)));
    // A ']' would end the section header early, an '=' would split the key, and a leading ';' or
    // '[' would read back as a comment or a header.
    if (section.find(']') != std::string::npos || key.empty() || key.find('=') != std::string::npos ||
        key.front() == ';' || key.front() == '[') {
        error_ = "设置项的名称不能含有“]”或“=”，也不能以“;”或“[”开头。";
        return false;
    }
    // Checked before FindOrAdd, so a refused write adds no empty section.
    if (!Storable({section, key, value})) return false;
    Section& s = FindOrAdd(section);
    for (auto& l : s.lines) {
        if (!l.key.empty() && SameName(l.key, key)) {
            l.value = value;
            // The stored key keeps its own case and the line is rebuilt without its old spacing;
            // dropping disk makes UpdateFile encode it again.
            l.raw = l.key + "=" + l.value;
            l.disk.reset();
            return changed();
        }
    }
    Line line{key + "=" + value, key, value, std::nullopt};
    // Keep new keys before trailing blank lines of the section.
    auto it = s.lines.end();
    while (it != s.lines.begin() && trim((it - 1)->raw).empty()) --it;
    s.lines.insert(it, std::move(line));
    return changed();
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

bool IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
    char buf[64];
    // 15 significant digits in general form: 0.1 is written "0.1" and 1e20 "1e+20", both of which
    // ReadFloat parses back.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (ec != std::errc()) return false;
    return WriteString(section, key, std::string_view(buf, static_cast<size_t>(ptr - buf)));
}

bool IniFile::SectionExists(std::string_view section) const { return find(section) != nullptr; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    if (const Section* s = find(section))
        for (const auto& l : s->lines)
            if (!l.key.empty() && SameName(l.key, key)) return true;
    return false;
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> out;
    for (const auto& s : sections_) out.push_back(s.name);
    return out;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = find(section))
        for (const auto& l : s->lines)
            if (!l.key.empty()) out.push_back(l.key);
    return out;
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = find(section))
        for (const auto& l : s->lines)
            if (!l.key.empty()) out.push_back(l.key + "=" + l.value);
    return out;
}

std::vector<std::string> IniFile::ReadSectionLines(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = find(section))
        for (const auto& l : s->lines)
            if (!trim(l.raw).empty()) out.push_back(l.raw);
    return out;
}

bool IniFile::WriteSectionLines(std::string_view section, const std::vector<std::string>& lines) {
    // Every text is checked before the section is touched, so a refusal leaves it as it was.
    if (!Storable({section})) return false;
    for (const auto& raw : lines)
        if (!Storable({raw})) return false;
    Section& s = FindOrAdd(section);
    s.lines.clear();
    // The new lines have no disk bytes, so all of them are encoded again on save.
    for (const auto& raw : lines) s.lines.push_back(ParseLine(raw));
    return changed();
}

bool IniFile::EraseSection(std::string_view section) {
    // Only the first section with a matching name is erased; when none matches nothing changes and
    // no save happens.
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
        if (SameName(it->name, section)) {
            sections_.erase(it);
            return changed();
        }
    return true;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
    // Only the first matching key is removed; a missing key or section needs no save.
    if (Section* s = find(section))
        for (auto it = s->lines.begin(); it != s->lines.end(); ++it)
            if (!it->key.empty() && SameName(it->key, key)) {
                s->lines.erase(it);
                return changed();
            }
    return true;
}

bool IniFile::UpdateFile() {
    error_.clear();
    // Set by reload when the file exists but could not be read.
    if (unreadable_) {
        error_ = "无法读取文件 " + path_ + "，不覆盖它";
        return false;
    }
    // Lines as read keep their bytes; every other text was checked when it was
    // written, and is checked again here so that no character becomes '?'.
    std::string bytes;
    // A line with disk bytes is copied without conversion; any other line that fails the strict
    // conversion stops the save with its message in error_. Every line, the last included, ends in
    // CRLF.
    auto put = [&](const std::optional<std::string>& disk, const std::string& text) {
        std::string gbk;
        if (!disk && !Utf8ToGbkStrict(text, gbk, &error_)) return false;
        bytes += disk ? *disk : gbk;
        bytes += "\r\n";
        return true;
    };
    for (const auto& l : head_)
        if (!put(l.disk, l.raw)) return false;
    for (const auto& s : sections_) {
        if (!put(s.disk, "[" + s.name + "]")) return false;
        for (const auto& l : s.lines)
            if (!put(l.disk, l.raw)) return false;
    }
    // Nothing reaches the disk until every line has converted, so a refused save leaves the file
    // unchanged.
    if (!WriteFileAtomic(path_, bytes, &error_)) return false;
    loaded_ = true;
    return true;
}

}  // namespace qorvel
