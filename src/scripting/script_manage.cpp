/*
 * Keeps the script list in script.ini through an IniFile that Open creates, and every query gives
 * 0, false or empty until Open has run. Each slot is a section t<n> holding name, index and del,
 * and section head holds count and dcount, the number of slots marked deleted. ExistingSlots scans
 * the sections that are really in the file, and UsableCount reconciles them with head's count.
 * Listing, damage checks and AddScript all build on that pair, so a damaged count never makes a
 * new script overwrite an existing slot. AddScript and DeleteScript bracket their writes with
 * BeginUpdate and EndUpdate and report EndUpdate's result.
 */
#include "scripting/script_manage.h"

#include <algorithm>
#include <string_view>

#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

// Characters that case names may not hold (the blank included), and the separators.
constexpr std::string_view kRefusedCharacters = "\"*<>?\\/|:' ";

// Always writes a lowercase t, for example slot 5 becomes "t5", while SlotOfSection also accepts
// an uppercase T.
std::string SlotSection(int n) { return "t" + std::to_string(n); }

// The slot number of a section name t<n> (n written without leading zeros, 1..max), else 0.
int SlotOfSection(const std::string& name, int max) {
    // A length of 2..7 allows 1 to 6 digits, so n cannot overflow an int; a leading zero is
    // refused, so "t05" is not slot 5, and "t0" gives 0.
    if (name.size() < 2 || name.size() > 7 || (name[0] != 't' && name[0] != 'T') || name[1] == '0') return 0;
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    // For example "T12" gives 12, and "t10001" gives 0 because it lies above kMaxSlots.
    return n <= max ? n : 0;
}

}  // namespace

MScriptManage::MScriptManage() = default;
MScriptManage::~MScriptManage() = default;

void MScriptManage::Open(const std::string& folder) { ini_ = std::make_unique<IniFile>(folder + "script.ini"); }

int MScriptManage::GetCount() const { return ini_ ? ini_->ReadInteger("head", "count", 0) : 0; }

// A file with no head and no slot sections is treated as an empty list, not as damage.
bool MScriptManage::HeadMissing() const { return ini_ && !ini_->SectionExists("head") && !ExistingSlots().empty(); }

bool MScriptManage::CountDamaged() const {
    if (!ini_) return false;
    const int count = GetCount();
    if (count < 0 || count > kMaxSlots) return true;
    const std::vector<int> slots = ExistingSlots();
    // The slots are sorted ascending, so back() is the highest; for example count 3 with a section
    // t7 present is damaged.
    return !slots.empty() && slots.back() > count;
}

std::vector<int> MScriptManage::ExistingSlots() const {
    std::vector<int> slots;
    if (!ini_) return slots;
    for (const std::string& name : ini_->ReadSections())
        if (const int n = SlotOfSection(name, kMaxSlots); n > 0) slots.push_back(n);
    std::sort(slots.begin(), slots.end());
    // Sections "t3" and "T3" both map to 3, and unique keeps a single 3.
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    return slots;
}

int MScriptManage::UsableCount() const {
    const int count = GetCount();
    const std::vector<int> slots = ExistingSlots();
    const int last = slots.empty() ? 0 : slots.back();
    // For example count 5 with last slot 7 gives 7, count 9 with last slot 4 gives 9, and count
    // 20000 gives the last slot.
    return count < 0 || count > kMaxSlots ? last : std::max(count, last);
}

std::vector<int> MScriptManage::Slots() const {
    std::vector<int> slots = ExistingSlots();
    const int count = UsableCount();
    slots.erase(std::upper_bound(slots.begin(), slots.end(), count), slots.end());
    return slots;
}

std::string MScriptManage::DamageNotice() const {
    // HeadMissing is tested first, so a file without head gets the notice that has no count
    // instead of one reporting count 0.
    if (HeadMissing()) return DamagedScriptListNotice(std::nullopt);
    if (CountDamaged()) return DamagedScriptListNotice(GetCount());
    return {};
}

std::string DamagedScriptListNotice(std::optional<int> count) {
    const std::string what = count ? "其中记的脚本数目（" + std::to_string(*count) + "）不合常理"
                                   : std::string("其中没有记脚本数目的 [head] 段");
    return "脚本列表文件 script.ini 已损坏：" + what +
           "。列表只列出文件中实有的脚本，新建或导入的脚本接在最后一个之后。";
}

bool IsSafeScriptName(const std::string& utf8Name) {
    // Any "..", even inside a name such as "a..b", is refused.
    if (utf8Name.empty() || utf8Name.find("..") != std::string::npos) return false;
    for (const char c : utf8Name) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above, which make up multi-byte UTF-8 characters, pass this test.
        if (u < 0x20 || u == 0x7f || kRefusedCharacters.find(c) != std::string_view::npos) return false;
    }
    return true;
}

bool CheckScriptName(const std::string& utf8Name, std::string* error) {
    std::string bad;
    if (!HasGbkForm(utf8Name, &bad)) {
        if (error) *error = GbkRefusalMessage(bad);
        return false;
    }
    const int width = GbkWidth(utf8Name);
    // The width is in GBK bytes, so 60 bytes is 30 two-byte characters, as the message says.
    if (width == 0 || width > 60) {
        if (error) *error = "脚本名长度在1-30个汉字之间。";
        return false;
    }
    if (!IsSafeScriptName(utf8Name)) {
        if (error) *error = "脚本名中不能有路径符号或特殊字符！";
        return false;
    }
    return true;
}

bool MScriptManage::ReadScriptItem(int n, ScriptItem& item) const {
    if (!ini_) return false;
    const std::string section = SlotSection(n);
    // For a deleted slot, item is left untouched.
    if (ini_->ReadInteger(section, "del", 0) == 1) return false;
    // The name is cut before the safety check, so the check sees exactly the name that is stored
    // in item.
    const std::string name = TruncGbk(ini_->ReadString(section, "name", "脚本"), ScriptItem::kNameMaxBytes);
    if (!IsSafeScriptName(name)) return false;
    // The index defaults to 1 when the key is absent.
    item.index = ini_->ReadInteger(section, "index", 1);
    item.name = name;
    item.del = 0;
    return true;
}

int MScriptManage::AddScript(const ScriptItem& item) {
    if (!ini_) return 0;
    const std::string name = TruncGbk(item.name, ScriptItem::kNameMaxBytes);
    ini_->BeginUpdate();
    int slot = 0;
    const int count = UsableCount();
    // The stored dcount is clamped to 0..count before it is trusted.
    const int dcount = std::clamp(ini_->ReadInteger("head", "dcount", 0), 0, count);
    if (dcount > 0) {
        // Slots ascend, so the lowest slot marked deleted is reused.
        for (const int n : Slots()) {
            if (ini_->ReadInteger(SlotSection(n), "del", 0) == 1) {
                slot = n;
                break;
            }
        }
        // If dcount was positive but no slot carries the deleted mark, dcount is reset to 0 and
        // the name goes to a new slot.
        ini_->WriteInteger("head", "dcount", slot > 0 ? dcount - 1 : 0);
    }
    if (slot == 0) {
        // For example, count 3 with a section t7 present gives slot 8, and count is written as 8.
        slot = count + 1;
        ini_->WriteInteger("head", "count", slot);
    }
    const std::string section = SlotSection(slot);
    ini_->WriteString(section, "name", name);
    ini_->WriteInteger(section, "index", slot);
    ini_->WriteInteger(section, "del", 0);
    // The slot number is returned only when EndUpdate reports the file written.
    return ini_->EndUpdate() ? slot : 0;
}

bool MScriptManage::DeleteScript(int n) {
    if (!ini_ || n < 1) return false;
    ini_->BeginUpdate();
    ini_->WriteInteger("head", "dcount", std::clamp(ini_->ReadInteger("head", "dcount", 0), 0, UsableCount()) + 1);
    ini_->WriteInteger(SlotSection(n), "del", 1);
    return ini_->EndUpdate();
}

bool MScriptManage::RenameScript(int n, const std::string& utf8Name) {
    if (!ini_ || n < 1) return false;
    // Unlike add and delete, this write is not bracketed by BeginUpdate and EndUpdate; its result
    // is WriteString's own.
    return ini_->WriteString(SlotSection(n), "name", TruncGbk(utf8Name, ScriptItem::kNameMaxBytes));
}

}  // namespace qorvel
