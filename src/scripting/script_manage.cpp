#include "scripting/script_manage.h"

#include <string_view>

#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

// Characters that case names may not hold (the blank included), and the separators.
constexpr std::string_view kRefusedCharacters = "\"*<>?\\/|:' ";

std::string SlotSection(int n) { return "t" + std::to_string(n); }

}  // namespace

MScriptManage::MScriptManage() = default;
MScriptManage::~MScriptManage() = default;

void MScriptManage::Open(const std::string& folder) { ini_ = std::make_unique<IniFile>(folder + "script.ini"); }

int MScriptManage::GetCount() const { return ini_ ? ini_->ReadInteger("head", "count", 0) : 0; }

bool IsSafeScriptName(const std::string& utf8Name) {
    if (utf8Name.empty() || utf8Name.find("..") != std::string::npos) return false;
    for (const char c : utf8Name) {
        const auto u = static_cast<unsigned char>(c);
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
    if (ini_->ReadInteger(section, "del", 0) == 1) return false;
    const std::string name = TruncGbk(ini_->ReadString(section, "name", "脚本"), ScriptItem::kNameMaxBytes);
    if (!IsSafeScriptName(name)) return false;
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
    const int count = ini_->ReadInteger("head", "count", 0);
    const int dcount = ini_->ReadInteger("head", "dcount", 0);
    if (dcount > 0) {
        for (int n = 1; n <= count; ++n) {
            if (ini_->ReadInteger(SlotSection(n), "del", 0) == 1) {
                slot = n;
                break;
            }
        }
        ini_->WriteInteger("head", "dcount", slot > 0 ? dcount - 1 : 0);
    }
    if (slot == 0) {
        slot = count + 1;
        ini_->WriteInteger("head", "count", slot);
    }
    const std::string section = SlotSection(slot);
    ini_->WriteString(section, "name", name);
    ini_->WriteInteger(section, "index", slot);
    ini_->WriteInteger(section, "del", 0);
    return ini_->EndUpdate() ? slot : 0;
}

bool MScriptManage::DeleteScript(int n) {
    if (!ini_ || n < 1) return false;
    ini_->BeginUpdate();
    ini_->WriteInteger("head", "dcount", ini_->ReadInteger("head", "dcount", 0) + 1);
    ini_->WriteInteger(SlotSection(n), "del", 1);
    return ini_->EndUpdate();
}

bool MScriptManage::RenameScript(int n, const std::string& utf8Name) {
    if (!ini_ || n < 1) return false;
    return ini_->WriteString(SlotSection(n), "name", TruncGbk(utf8Name, ScriptItem::kNameMaxBytes));
}

}  // namespace qorvel
