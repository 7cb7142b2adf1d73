/*
 * Reads and writes the main window's settings, and the script editor's font, through an IniFile.
 * Loading starts from MainSettings' defaults and replaces each one only when the file gives a
 * usable value. Saving first checks which texts GBK can hold. It then writes every key between
 * BeginUpdate and EndUpdate, and combines each write's success with that check into one result and
 * one message.
 */
#include "windowmodels/main_settings.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

std::string IndexKey(int i) { return "index" + std::to_string(i); }

// The shortest text that reads back as the same float.
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes the shortest round-tripping form, which fits easily in 32 bytes. "0" stands
    // in only if it reports an error.
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Writes a whole sequence, remembering whether every write succeeded.
class Writer {
public:
    explicit Writer(IniFile& ini) : ini_(ini) {}
    void str(std::string_view sec, std::string_view key, std::string_view v) {
        // The write comes before && so it is attempted even after an earlier failure. ok_ only
        // records that some write failed.
        ok_ = ini_.WriteString(sec, key, v) && ok_;
    }
    void num(std::string_view sec, std::string_view key, int v) { ok_ = ini_.WriteInteger(sec, key, v) && ok_; }
    void real(std::string_view sec, std::string_view key, float v) { str(sec, key, FloatText(v)); }
    bool ok() const { return ok_; }

private:
    IniFile& ini_;
    bool ok_ = true;
};

// Collects why texts were left out of the GBK settings file.
class GbkCheck {
public:
    // True when the text can be stored; otherwise notes "<what>没有保存：<field>中的…".
    bool Storable(std::string_view what, std::string_view field, std::string_view text) {
        std::string bad;
        if (HasGbkForm(text, &bad)) return true;
        // Several refusals in one save are joined line by line.
        if (!message_.empty()) message_ += "\n";
        message_ += std::string(what) + "没有保存：" + std::string(field) + "中的" + GbkRefusalMessage(bad);
        return false;
    }
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// A [window] integer within lo..hi; false (and *value unchanged) when the key
// is missing, unreadable or out of the range.
bool ReadWindowInteger(const IniFile& ini, std::string_view key, int lo, int hi, int* value) {
    const int v = ini.ReadInteger("window", key, lo - 1);  // lo - 1: missing or unreadable (lo is far above INT_MIN)
    if (v < lo || v > hi) return false;
    *value = v;
    return true;
}

}  // namespace

MainSettings LoadMainSettings(const IniFile& ini) {
    MainSettings s;
    // Each read passes the current field as the fallback, so a missing key leaves the struct's
    // default in place.
    s.province = ini.ReadInteger("address", "iProv", s.province);
    s.city = ini.ReadInteger("address", "iCity", s.city);
    s.placeName = TruncGbk(ini.ReadString("address", "name", s.placeName), kPlaceNameBytes);
    s.longitude = static_cast<float>(ini.ReadFloat("address", "fLong", s.longitude));
    s.latitude = static_cast<float>(ini.ReadFloat("address", "fLat", s.latitude));
    // index0..index4 fall back to -1 each, matching the array's default.
    for (int i = 0; i < 5; ++i) s.addrExtra[i] = ini.ReadInteger("address", IndexKey(i), -1);

    const bool leftRead = ReadWindowInteger(ini, "left", kMinWindowPosition, kMaxWindowPosition, &s.left);
    const bool topRead = ReadWindowInteger(ini, "top", kMinWindowPosition, kMaxWindowPosition, &s.top);
    const bool widthRead = ReadWindowInteger(ini, "width", 1, kMaxWindowExtent, &s.width);
    const bool heightRead = ReadWindowInteger(ini, "height", 1, kMaxWindowExtent, &s.height);
    // Each valid value is kept even when another one fails. geometryStored only tells whether all
    // four were present and in range.
    s.geometryStored = leftRead && topRead && widthRead && heightRead;
    ReadWindowInteger(ini, "state", WindowState::kNormal, WindowState::kMaximised, &s.state);
    // The panels: a small value reads as the smallest panel, one beyond any
    // screen as the default.
    if (const int v = ini.ReadInteger("window", "treewid", s.treeWidth); v <= kMaxWindowExtent)
        s.treeWidth = std::max(30, v);
    if (const int v = ini.ReadInteger("window", "pinghei", s.remarkHeight); v <= kMaxWindowExtent)
        s.remarkHeight = std::max(20, v);
    s.treeFontName = ini.ReadString("window", "tFontName", s.treeFontName);
    s.treeFontSize = ini.ReadInteger("window", "tFontSize", s.treeFontSize);
    s.treeFontColor = ini.ReadInteger("window", "tFontColor", s.treeFontColor);
    s.inputVisible = ini.ReadBool("window", "inputVisible", s.inputVisible);
    s.remarkVisible = ini.ReadBool("window", "remarkVisible", s.remarkVisible);
    s.skinned = ini.ReadBool("window", "skined", s.skinned);
    s.skinName = ini.ReadString("window", "skinname", s.skinName);

    s.chartFontName = ini.ReadString("minggao", "fname", s.chartFontName);
    // A stored 0 or 500 leaves the default 12.
    if (const int v = ini.ReadInteger("minggao", "fsize", s.chartFontSize); v >= 1 && v <= kMaxChartFontSize)
        s.chartFontSize = v;
    s.chartBackColor = ini.ReadInteger("minggao", "bcolor", s.chartBackColor);

    s.treeShowStyle = ini.ReadInteger("tree", "showStyle", s.treeShowStyle);
    s.treeSort = ini.ReadInteger("tree", "sort", s.treeSort);

    s.musicFile = ini.ReadString("music", "playFile", s.musicFile);
    s.musicOn = ini.ReadBool("music", "use", s.musicOn);
    s.musicMenuChecked = ini.ReadBool("music", "back", s.musicMenuChecked);
    return s;
}

bool SaveMainSettings(IniFile& ini, const MainSettings& s, std::string* error) {
    // A text that GBK cannot hold is left out before anything is written, and
    // the file keeps what it had: for the place name the whole last place, so
    // that its indexes, name and coordinates stay one place.
    GbkCheck check;
    // The name is truncated before the check, so the text that is checked is exactly the text that
    // is written.
    const std::string placeName = TruncGbk(s.placeName, kPlaceNameBytes);
    const bool placeStorable = check.Storable("上次的地点", "地名", placeName);
    const bool chartFontStorable = check.Storable("命盘字体", "字体名", s.chartFontName);
    const bool treeFontStorable = check.Storable("案例树字体", "字体名", s.treeFontName);

    ini.BeginUpdate();  // one write of the file for all the keys
    Writer w(ini);
    // The state itself is written for every state, so a maximised window reopens maximised over
    // the last normal geometry.
    if (s.state == WindowState::kNormal) {
        w.num("window", "left", s.left);
        w.num("window", "top", s.top);
        w.num("window", "width", s.width);
        w.num("window", "height", s.height);
    }
    w.num("window", "treewid", s.treeWidth);
    w.num("window", "pinghei", s.remarkHeight);
    w.num("window", "state", s.state);

    if (chartFontStorable) w.str("minggao", "fname", s.chartFontName);
    w.num("minggao", "fsize", s.chartFontSize);
    w.num("minggao", "bcolor", s.chartBackColor);

    w.num("window", "inputVisible", s.inputVisible ? 1 : 0);
    w.num("window", "remarkVisible", s.remarkVisible ? 1 : 0);

    // The whole group is skipped together, so the indexes, name and coordinates never come from
    // two different places.
    if (placeStorable) {
        w.num("address", "iProv", s.province);
        w.num("address", "iCity", s.city);
        w.str("address", "name", placeName);
        w.real("address", "fLong", s.longitude);
        w.real("address", "flat", s.latitude);
        for (int i = 0; i < 5; ++i) w.num("address", IndexKey(i), s.addrExtra[i]);
    }

    if (treeFontStorable) w.str("window", "tFontName", s.treeFontName);
    w.num("window", "tFontSize", s.treeFontSize);
    w.num("window", "tFontColor", s.treeFontColor);

    w.num("tree", "showStyle", s.treeShowStyle);
    w.num("tree", "sort", s.treeSort);

    // [music] use and playFile, like the skin keys, are only read here; [music] back is the one
    // music key saved.
    w.num("music", "back", s.musicMenuChecked ? 1 : 0);
    // EndUpdate is called first, so the file is flushed even when a single write has failed.
    const bool written = ini.EndUpdate() && w.ok();
    // On success the message holds only the GBK refusals, and it is empty when there were none.
    if (error) *error = written ? check.message() : "无法保存设置：" + ini.lastError();
    return written && check.message().empty();
}

// For example, 0 gives 5 and 3 gives 3.
int TreeSortMenuEntry(int treeSort) { return treeSort == 0 ? 5 : treeSort; }

int StoredColorToRgb(int stored) {
    unsigned v = static_cast<unsigned>(stored);
    // This swaps the low and high bytes and drops anything above 24 bits. For example, the stored
    // 0xC0CCD0 (12635344) becomes 0xD0CCC0.
    return static_cast<int>(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
}

// Swapping bytes 0 and 2 undoes itself, so the same function converts in both directions.
int RgbToStoredColor(int rgb) { return StoredColorToRgb(rgb); }

EditorFontSettings LoadEditorFont(const IniFile& ini) {
    EditorFontSettings f;
    f.name = ini.ReadString("edit", "name", f.name);
    f.size = ini.ReadInteger("edit", "size", f.size);
    f.color = ini.ReadInteger("edit", "color", f.color);
    // Only a style of exactly 1 reads as bold; 0, 2 or a missing key read as not bold.
    f.bold = ini.ReadInteger("edit", "style", 0) == 1;
    return f;
}

bool SaveEditorFont(IniFile& ini, const EditorFontSettings& f, std::string* error) {
    std::string bad;
    if (!HasGbkForm(f.name, &bad)) {  // nothing is written
        if (error) *error = "字体名中的" + GbkRefusalMessage(bad);
        return false;
    }
    ini.BeginUpdate();
    Writer w(ini);
    w.str("edit", "name", f.name);
    w.num("edit", "size", f.size);
    w.num("edit", "color", f.color);
    w.num("edit", "style", f.bold ? 1 : 0);
    const bool written = ini.EndUpdate() && w.ok();
    // error is set only on failure; on success it is left as the caller passed it.
    if (!written && error) *error = ini.lastError();
    return written;
}

}  // namespace qorvel
