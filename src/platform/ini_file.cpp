#include "platform/ini_file.h"

#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/encoding.h"

namespace qorvel {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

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

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        if (error) *error = "cannot write " + tmp + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

IniFile::IniFile(std::string path, bool autoSave) : path_(std::move(path)), autoSave_(autoSave) { reload(); }

bool IniFile::reload() {
    head_.clear();
    sections_.clear();
    std::string bytes;
    loaded_ = ReadFileBytes(path_, bytes);
    std::error_code ec;
    // A file that is there but cannot be read must not be replaced by a write.
    unreadable_ = !loaded_ && std::filesystem::exists(path_, ec);
    if (!loaded_) return false;
    std::string text = GbkToUtf8(bytes);
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw(text.data() + pos, (nl == std::string::npos ? text.size() : nl) - pos);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string_view t = trim(raw);
        if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
            Section s;
            s.name = std::string(trim(t.substr(1, t.find(']') - 1)));
            sections_.push_back(std::move(s));
        } else if (!(nl == std::string::npos && raw.empty())) {
            Line line;
            line.raw = std::string(raw);
            size_t eq = t.find('=');
            if (!t.empty() && t.front() != ';' && eq != std::string_view::npos && eq > 0) {
                line.key = std::string(trim(t.substr(0, eq)));
                line.value = std::string(trim(t.substr(eq + 1)));
            }
            (sections_.empty() ? head_ : sections_.back().lines).push_back(std::move(line));
        }
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return true;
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
    sections_.push_back(Section{std::string(section), {}});
    return sections_.back();
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    if (const Section* s = find(section))
        for (const auto& l : s->lines)
            if (!l.key.empty() && SameName(l.key, key)) return l.value;
    return std::string(def);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    if (!ValueExists(section, key)) return def;
    std::string v = ReadString(section, key);
    if (v.empty()) return def;
    const char* p = v.c_str();
    int base = 10;
    std::string digits = v;
    bool neg = false;
    if (digits[0] == '-' || digits[0] == '+') {
        neg = digits[0] == '-';
        digits.erase(0, 1);
    }
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.erase(0, 2);
    } else if (!digits.empty() && digits[0] == '$') {
        base = 16;
        digits.erase(0, 1);
    }
    if (digits.empty()) return def;
    errno = 0;
    char* end = nullptr;
    p = digits.c_str();
    long long n = std::strtoll(p, &end, base);
    if (*end != '\0' || errno == ERANGE || n > 2147483647LL + (neg ? 1 : 0)) return def;
    return static_cast<int>(neg ? -n : n);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
    std::string v = ReadString(section, key);
    if (v.empty()) return def;
    // Always '.' as the decimal point, whatever the process locale says.
    const char* first = v.data();
    const char* last = v.data() + v.size();
    if (first != last && *first == '+') ++first;
    double d = 0;
    auto [ptr, ec] = std::from_chars(first, last, d);
    if (ec != std::errc() || ptr != last) return def;
    return d;
}

bool IniFile::changed() {
    if (deferDepth_ > 0) {
        deferredChange_ = true;
        return true;
    }
    return autoSave_ ? UpdateFile() : true;
}

bool IniFile::EndUpdate() {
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

bool IniFile::WriteString(std::string_view sectionIn, std::string_view keyIn, std::string_view valueIn) {
    const std::string section = OneLine(sectionIn), key = OneLine(keyIn), value = OneLine(valueIn);
    Section& s = FindOrAdd(section);
    for (auto& l : s.lines) {
        if (!l.key.empty() && SameName(l.key, key)) {
            l.value = std::string(value);
            l.raw = l.key + "=" + l.value;
            return changed();
        }
    }
    Line line{std::string(key) + "=" + std::string(value), std::string(key), std::string(value)};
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
    Section& s = FindOrAdd(section);
    s.lines.clear();
    for (const auto& raw : lines) {
        Line line;
        line.raw = raw;
        std::string_view t = trim(raw);
        size_t eq = t.find('=');
        if (!t.empty() && t.front() != ';' && eq != std::string_view::npos && eq > 0) {
            line.key = std::string(trim(t.substr(0, eq)));
            line.value = std::string(trim(t.substr(eq + 1)));
        }
        s.lines.push_back(std::move(line));
    }
    return changed();
}

bool IniFile::EraseSection(std::string_view section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
        if (SameName(it->name, section)) {
            sections_.erase(it);
            return changed();
        }
    return true;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
    if (Section* s = find(section))
        for (auto it = s->lines.begin(); it != s->lines.end(); ++it)
            if (!it->key.empty() && SameName(it->key, key)) {
                s->lines.erase(it);
                return changed();
            }
    return true;
}

bool IniFile::UpdateFile() {
    std::string text;
    for (const auto& l : head_) text += l.raw + "\r\n";
    for (const auto& s : sections_) {
        text += "[" + s.name + "]\r\n";
        for (const auto& l : s.lines) text += l.raw + "\r\n";
    }
    error_.clear();
    if (unreadable_) {
        error_ = "cannot read " + path_ + "; not overwriting it";
        return false;
    }
    if (!WriteFileAtomic(path_, Utf8ToGbk(text), &error_)) return false;
    loaded_ = true;
    return true;
}

}  // namespace qorvel
