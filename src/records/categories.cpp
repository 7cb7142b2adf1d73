/*
 * Keeps the list of case categories as one text in the className column of case_extra, with the
 * names joined by gFieldSeparator, and supplies the default list for a new database. GetCategories
 * reads that text and splits it. SetCategories joins the whole list and writes it back.
 * AddCategory reads the list, refuses a name that is already there, and writes the longer list, so
 * each change replaces the stored text in full.
 */
#include "records/categories.h"

#include <algorithm>

#include "platform/ini_file.h"
#include "records/case_values.h"
#include "records/record_base.h"

namespace qorvel {

namespace {

constexpr const char* kCategoriesUnreadable = "无法读取案例类别！";
constexpr const char* kCategoriesUnwritten = "无法更新案例类别！";
constexpr const char* kCategoryPresent = "数据库已经有这个类别！";

}  // namespace

const std::vector<std::string>& DefaultCategories() {
    static const std::vector<std::string> names = {"家人",     "亲戚朋友", "富商巨贾", "政界名人", "社会名流",
                                                   "影视明星", "命理学者", "IT名人",   "宗教人士", "历史人物",
                                                   "军事家",   "文学家",   "科学家",   "刑事犯罪", "临时保存"};
    return names;
}

std::string JoinCategories(const std::vector<std::string>& names) {
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) joined += gFieldSeparator;
        joined += names[i];
    }
    return joined;
}

bool HasCategory(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return qorvel::SameName(n, name); });
}

// Reads the first row's className and splits it. An empty table (SQLITE_DONE) gets its own
// message, and a failed step goes through FailQuery. The list is cleared first, so a caller sees
// an empty list on every failure.
bool MRecordBase::GetCategories(std::vector<std::string>& list) {
    list.clear();
    if (!Usable()) return false;
    sqlite_db::Statement st(conn_.get(), "select className from case_extra;");
    if (!st) {
        FailQuery();
        return false;
    }
    int rc = st.step();
    if (rc == SQLITE_ROW) {
        list = case_values::SplitFields(st.text(0));
        return true;
    }
    if (rc == SQLITE_DONE)
        lastError = kCategoriesUnreadable;
    else
        FailQuery();
    return false;
}

bool MRecordBase::SetCategories(const std::vector<std::string>& list) {
    if (!Writable()) return false;
    sqlite_db::Statement st(conn_.get(), "update case_extra set className=?;");
    // At least one row must change. With no row in case_extra the update runs without error but
    // changes nothing, and that also counts as a failure.
    bool ok =
        st && st.BindText(1, JoinCategories(list)) && st.step() == SQLITE_DONE && sqlite3_changes(conn_.get()) > 0;
    if (!ok) Fail(kCategoriesUnwritten);
    return ok;
}

bool MRecordBase::AddCategory(const std::string& name) {
    std::vector<std::string> list;
    // Without the stored list, writing would replace it by this one name.
    if (!GetCategories(list)) return false;
    if (HasCategory(list, name)) {
        lastError = kCategoryPresent;
        return false;
    }
    // The new name goes to the end, so the stored order of the older names is kept.
    list.push_back(name);
    return SetCategories(list);
}

}  // namespace qorvel
