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

}  // namespace qorvel
