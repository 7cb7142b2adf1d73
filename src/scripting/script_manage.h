#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qorvel {

class IniFile;

// One slot of the script list.
struct ScriptItem {
    static constexpr int kNameMaxBytes = 63;  // GBK bytes
    std::string name;                         // UTF-8; the file name without ".lua"
    int index = 0;                            // the slot number
    int del = 0;                              // 1: the slot is deleted
};

// The script list file script.ini of the folder script/: slots t1 .. t<count>
// of section head's count, each with its name, its own number and a deleted
// mark.
class MScriptManage {
public:
    MScriptManage();
    ~MScriptManage();

    // Opens folder + "script.ini" (folder ends with a separator).
    void Open(const std::string& folder);
    bool IsOpen() const { return ini_ != nullptr; }
    // Slot numbers above this are damage: no list holds that many scripts.
    static constexpr int kMaxSlots = 10000;

    // The number of slots ever used (0 when not opened).
    int GetCount() const;
    // The slots to list, in order: those of 1..count that have their section
    // in the file, none above kMaxSlots. The walk is bounded by the file, not
    // by its count.
    std::vector<int> Slots() const;
    // True when count is damaged: negative, above kMaxSlots, or below a slot
    // whose section exists (a file without section head included). The slots
    // that exist are still listed, and a new script takes the slot after the
    // last of them, so no existing slot is written over.
    bool CountDamaged() const;
    // True when the file has slots but no section head.
    bool HeadMissing() const;
    // The notice to show for a damaged file (UTF-8), empty when it is sound.
    std::string DamageNotice() const;
    // Reads slot n; false when it is deleted, or when its name could leave
    // the script folder (a separator, "..", a control character or a
    // character case names may not hold). A name longer than 63 GBK bytes is
    // cut on a character boundary; a missing name reads as "脚本".
    bool ReadScriptItem(int n, ScriptItem& item) const;
    // Stores a name in the first slot marked deleted, or in a new slot after
    // the last; gives the slot number, 0 when not opened or the file could
    // not be written. A dcount that counts a free slot none is marked for is
    // set back to 0 and a new slot appended.
    int AddScript(const ScriptItem& item);
    // Marks slot n deleted (its keys stay) and counts it in dcount.
    bool DeleteScript(int n);
    // Writes the name of slot n.
    bool RenameScript(int n, const std::string& utf8Name);

private:
    // The slot numbers whose section exists, 1..kMaxSlots, ascending.
    std::vector<int> ExistingSlots() const;
    // count as read, raised to the last existing slot; the last existing slot when count is absurd.
    int UsableCount() const;

    std::unique_ptr<IniFile> ini_;
};

// True when a script name is a plain file name inside the script folder.
bool IsSafeScriptName(const std::string& utf8Name);

// The notice for a damaged count, or for a missing head when count is none (UTF-8).
std::string DamagedScriptListNotice(std::optional<int> count);

// Checks a name the user gives a script: 1 to 60 GBK bytes, every character
// with a GBK form, a plain file name. False with the Chinese message in
// *error otherwise.
bool CheckScriptName(const std::string& utf8Name, std::string* error);

}  // namespace qorvel
