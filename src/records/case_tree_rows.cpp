/*
 * Builds the rows of the case tree from stored cases. Each ReadCaseTreeRows and
 * ReadAllCaseTreeRows variant wraps its reader in a source lambda and hands it to ReadRows.
 * ReadRows turns every case into a row through one CaseTreeRowMaker, counts rows per listed
 * category and then sorts them with SortCaseRows. The maker caches things for one build: a
 * calendar made on the first sorted case, lunar months by year, month and leap flag, and surname
 * keys by first character. A stop request or a failed read empties the output and returns false.
 */
#include "records/case_tree_rows.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "calendar/my_idate_ex.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "records/case_reader.h"
#include "records/im_code.h"
#include "records/record_base.h"

namespace qorvel {

namespace {

// How many cases a worker reads between two looks at its stop request.
constexpr size_t kStopCheckEvery = 256;

// Collects the rows of a build from the cases a source hands over:
// source(visit) calls visit(rec) for each case in reading order and stops when
// visit returns false; it is false when the reading failed.
template <typename Source>
bool ReadRows(const std::vector<std::string>& list, size_t expected, int treeSort, std::string_view surnameOrder,
              CaseTreeRows& out, Source&& source, const std::atomic<bool>* stop, std::string* error) {
    // Parallel to list: counters[c] counts the rows whose category matches list[c], and only
    // categories with a count above 0 reach out.categories.
    std::vector<int> counters(list.size(), 0);
    CaseTreeRowMaker maker(treeSort, surnameOrder);
    out.rows.reserve(expected);
    size_t seen = 0;
    bool stopped = false;
    std::string lastCategory;  // cases of one category often follow each other
    int lastCounter = -1;
    bool first = true;
    const bool read = source([&](const TRecordData& rec) {
        // seen grows only when a stop flag is given, and the relaxed load runs on the 256th, 512th
        // and later cases, so a stop takes effect within 256 cases.
        if (stop && ++seen % kStopCheckEvery == 0 && stop->load(std::memory_order_relaxed)) {
            stopped = true;
            return false;
        }
        TCusTreeItem row;
        // A case the maker leaves out (with a sort chosen, a lunar date that has no solar date) is
        // skipped and the walk goes on; it is not a failure.
        if (!maker.Make(rec, row)) return true;
        // The list's own look-up, which ignores the case of Latin letters.
        if (first || lastCategory != row.category) {
            first = false;
            lastCategory = row.category;
            // -1 means the category is not in the list: the row is still kept, but no category
            // counts it.
            lastCounter = -1;
            for (size_t c = 0; c < list.size(); ++c)
                if (SameName(list[c], row.category)) {
                    lastCounter = static_cast<int>(c);
                    break;
                }
        }
        if (lastCounter >= 0) ++counters[static_cast<size_t>(lastCounter)];
        out.rows.push_back(std::move(row));
        return true;
    });
    if (stopped || !read) {
        // A stop clears *error so the caller can tell it from a failed read, which keeps the
        // reader's message; out is reset either way, so partial rows are never returned.
        if (stopped && error) error->clear();
        out = {};
        return false;
    }
    // Sorting happens after all rows are read; the sort is stable, so fully equal rows keep their
    // reading order.
    SortCaseRows(out.rows, treeSort);
    for (size_t c = 0; c < list.size(); ++c)
        if (counters[c] > 0) out.categories.push_back(list[c]);
    return true;
}

// The first character of a UTF-8 text, and its length in bytes.
char32_t FirstCharacter(std::string_view text) {
    // A UTF-8 character is at most 4 bytes long, so the first 4 bytes hold the whole first
    // character.
    const std::u32string head = Utf8ToU32(text.substr(0, std::min<size_t>(4, text.size())));
    return head.empty() ? U'\0' : head[0];
}

}  // namespace

std::string CaseCaption(const TMlInfo& info) {
    std::string caption = PadGbk(info.Name, 8);
    caption += info.IsLunar ? "  农" : "  公";
    if (info.IsLunar && info.IsLeap) caption += "闰";
    // The shown year: a stored 0 prints as "-001" and a stored -5 as "-006"; positive years are
    // unchanged.
    const int year = info.Date.Year <= 0 ? info.Date.Year - 1 : info.Date.Year;
    char date[64];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d", year, info.Date.Month, info.Date.Day, info.Date.Hour,
                  info.Date.Minute);
    return caption + date;
}

// A surname's rank is its code-point position plus 1 in this text, because SurnameKey searches the
// u32 form that CaseTreeRowMaker's constructor makes of it.
const std::string& SurnameOrderText() {
    static const std::string order =
        "赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨朱秦尤许何吕施张孔曹严华金魏陶姜戚谢邹喻柏水窦章云苏潘葛奚范彭郎鲁韦"  // 1-50
        "昌马苗凤花方俞任袁柳酆鲍史唐费廉岑薛雷贺倪汤滕殷罗毕郝邬安常乐于时傅皮卞齐康伍余元卜顾孟平黄和穆萧尹"  // 51-100
        "姚邵舒汪祁毛禹狄米贝明臧计伏成戴谈宋茅庞熊纪屈项祝董杜阮蓝闵席季麻强贾路娄危江童颜郭梅盛林刁钟徐邱骆"  // 101-150
        "高夏蔡田樊胡凌霍虞万支柯咎管卢莫经房裘缪干解应宗宣丁贲邓郁单杭洪包诸左石崔吉钮龚程嵇邢滑裴陆荣翁荀羊"  // 151-200
        "於惠甄加封芮羿储靳汲邴糜松井段富巫乌焦巴弓牧隗山谷车候宓蓬全郗班仰秋仲尹宫宁仇栾暴甘钭厉戎祖武符刘詹"  // 201-250
        "束龙叶辛司韶郜黎蓟薄印宿白怀蒲台从鄂索咸籍赖卓蔺屠蒙池乔阴胥能苍双闻莘党翟谭贡劳逄姬申扶堵冉宰郦雍璩"  // 251-300
        "桑桂濮牛寿通边扈燕冀郏浦尚农温别庄晏柴瞿阎充慕连茹习宦艾鱼容向古易慎戈廖庚终暨居衡步都耿满弘匡国文寇"  // 301-350
        "广禄阙东殳沃利蔚越夔隆师巩厍聂晁勾敖融冷訾辛阚那简饶空曾毋沙乜养鞠须丰巢关蒯相查后红游竺权逯盖益桓公"  // 351-400
        "晋楚法汝鄢涂钦缑亢况有商牟佘佴伯赏墨哈谯笪年爱阳佟琴言福百家姓续岳帅";  // 401-434
    return order;
}

int32_t SurnameKey(std::string_view name, std::u32string_view surnameOrder) {
    if (name.empty()) return 0;
    const char32_t first = FirstCharacter(name);
    // The first character is converted to GBK before ImCode is asked for its pinyin; a 2-byte GBK
    // result is what marks a double-byte character.
    const std::string gbk = Utf8ToGbk(U32ToUtf8(std::u32string(1, first)));
    std::string initial = ImCode().ToPinyin(gbk, 0);
    if (initial.empty()) return 0;
    const bool doubleByte = gbk.size() == 2;
    int rank = 0;
    if (doubleByte) {
        for (char& c : initial)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const size_t pos = surnameOrder.find(first);
        if (pos != std::u32string_view::npos) rank = static_cast<int>(pos) + 1;
    }
    // Ranks run up to 434 and stay below 1000, so they never reach the initial's thousands. An
    // initial 'W' (87) with rank 8 gives 87008; a first byte above 127 gives a negative key.
    return static_cast<int32_t>(static_cast<signed char>(initial[0])) * 1000 + rank;
}

void SortCaseRows(std::vector<TCusTreeItem>& rows, int treeSort) {
    // kNone and any value outside 1..4 leave the rows in their reading order.
    if (treeSort < TreeSort::kTimeDescending || treeSort > TreeSort::kSurnameDescending) return;
    // Sorts the keys with the rows' positions, then moves each row once.
    struct Key {
        double jd;
        int32_t surname;
        uint32_t at;
    };
    std::vector<Key> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) keys[i] = {rows[i].birthJd, rows[i].surnameKey, static_cast<uint32_t>(i)};
    switch (treeSort) {
        case TreeSort::kTimeDescending:
        case TreeSort::kTimeAscending: {
            const bool latestFirst = treeSort == TreeSort::kTimeDescending;
            std::stable_sort(keys.begin(), keys.end(), [latestFirst](const Key& a, const Key& b) {
                // Equal birth moments fall back to surname key ascending, in both time directions.
                if (a.jd != b.jd) return latestFirst ? a.jd > b.jd : a.jd < b.jd;
                return a.surname < b.surname;
            });
            break;
        }
        default: {
            const bool ascending = treeSort == TreeSort::kSurnameAscending;
            std::stable_sort(keys.begin(), keys.end(), [ascending](const Key& a, const Key& b) {
                if (a.surname != b.surname) return ascending ? a.surname < b.surname : a.surname > b.surname;
                // Equal surname keys put the latest birth first, even in the ascending surname
                // sort.
                return a.jd > b.jd;
            });
        }
    }
    std::vector<TCusTreeItem> sorted;
    sorted.reserve(rows.size());
    for (const Key& k : keys) sorted.push_back(std::move(rows[k.at]));
    rows = std::move(sorted);
}

CaseTreeRowMaker::CaseTreeRowMaker(int treeSort, std::string_view surnameOrder)
    : sort_(treeSort), order_(Utf8ToU32(surnameOrder)) {}

CaseTreeRowMaker::~CaseTreeRowMaker() = default;

bool CaseTreeRowMaker::SolarDateOf(const TShortDate& lunar, bool leap, TShortDate& solar) {
    // Months 1 to 12 fit below 16, so keys never collide: year 1990, month 5, leap gives
    // (1990*16+5)*2+1 = 63691.
    const int64_t key = (static_cast<int64_t>(lunar.Year) * 16 + lunar.Month) * 2 + (leap ? 1 : 0);
    auto [it, added] = lunarMonths_.try_emplace(key);
    LunarMonth& month = it->second;
    std::string message;
    // On the first lookup of a month, its first day is converted to solar and back again to learn
    // the month's length. A month with no solar date is cached with exists false, so the first-day
    // conversion is not repeated.
    if (added) {
        TShortDate first = lunar, start;
        first.Day = 1;
        if (calendar_->LunarToSolar(first, start, leap, message)) {
            TShortDate again;
            int16_t length = 0;
            calendar_->SolarToLunarWithMonthLength(start, again, length);
            // Noon of the first day: adding day - 1 then lands on noon of that day, which stays
            // clear of day boundaries.
            start.Hour = 12;
            start.Minute = 0;
            month = {true, calendar_->DateToJD(start), length};
        }
    }
    // Day 10 of a month takes firstDayJd + 9. A day past the cached length, such as 30 in a 29-day
    // month, falls back to the calendar's own conversion, which may reject it.
    if (month.exists && lunar.Day >= 1 && lunar.Day <= month.length) {
        calendar_->JDToDate(month.firstDayJd + (lunar.Day - 1), solar);
        return true;
    }
    return calendar_->LunarToSolar(lunar, solar, leap, message);
}

bool CaseTreeRowMaker::Make(const TRecordData& rec, TCusTreeItem& row) {
    const TMlInfo& info = rec.info;
    row.id = rec.id;
    row.birthJd = 0;
    row.surnameKey = 0;
    // Without a sort, birthJd and surnameKey stay 0 and lunar dates are never converted, so Make
    // drops no case.
    if (sort_ != TreeSort::kNone) {
        if (!calendar_) calendar_ = std::make_unique<MYiDateEx>();
        TShortDate solar = info.Date;
        if (info.IsLunar && !SolarDateOf(info.Date, info.IsLeap != 0, solar)) return false;
        // The conversion yields only the day, so the entered hour and minute are put back before
        // the Julian day is taken.
        solar.Hour = info.Date.Hour;
        solar.Minute = info.Date.Minute;
        row.birthJd = calendar_->DateToJD(solar);
        if (!info.Name.empty()) {
            const char32_t first = FirstCharacter(info.Name);
            auto [it, added] = surnameKeys_.try_emplace(first);
            // The key depends only on the first character and the fixed order, so it is computed
            // once per character in a build.
            if (added) it->second = SurnameKey(info.Name, order_);
            row.surnameKey = it->second;
        }
    }
    row.caption = CaseCaption(info);
    row.category = rec.className;
    row.male = info.IsMale;
    return true;
}

bool ReadCaseTreeRows(MRecordBase& base, const std::vector<int>& ids, int treeSort, std::string_view surnameOrder,
                      CaseTreeRows& out, std::string* error) {
    out = {};
    if (ids.empty()) return true;
    std::vector<std::string> list;
    // One reading batch: its first read is the only one that may wait for a
    // writer, and it never waits for the write lock.
    if (base.OpenDb(false) != SQLITE_OK) {
        if (error) *error = base.lastError;
        return false;
    }
    if (!base.GetCategories(list)) {
        if (error) *error = base.lastError;
        base.CloseDb(false);
        return false;
    }
    auto source = [&](auto&& visit) {
        TRecordData rec;
        for (int id : ids) {
            // lastError is cleared before each read: a false return then means no row (the id is
            // skipped) when lastError stays empty, and a failed read otherwise.
            base.lastError.clear();
            if (base.ReadCaseInOpenDb(id, rec)) {
                if (!visit(rec)) break;
            } else if (!base.lastError.empty()) {
                return false;
            }
        }
        return true;
    };
    // No stop flag here, so this build cannot be interrupted.
    const bool ok = ReadRows(list, ids.size(), treeSort, surnameOrder, out, source, nullptr, error);
    // ReadRows does not write a read failure itself, so the database's message is copied in.
    if (!ok && error) *error = base.lastError;
    base.CloseDb(false);  // a read changes nothing
    return ok;
}

bool ReadCaseTreeRows(MCaseReader& reader, const std::vector<int>& ids, int treeSort, std::string_view surnameOrder,
                      CaseTreeRows& out, std::string* error, const std::atomic<bool>* stop) {
    out = {};
    std::vector<std::string> list;
    if (!reader.ReadCategories(list, error)) return false;
    auto source = [&](auto&& visit) {
        TRecordData rec;
        for (int id : ids) {
            switch (reader.ReadCase(id, rec, error)) {
                case MCaseReader::Read::kRow:
                    // visit returns false only on a stop; returning true lets ReadRows report the
                    // stop rather than a failed read.
                    if (!visit(rec)) return true;
                    break;
                case MCaseReader::Read::kNoRow: break;
                case MCaseReader::Read::kFailed: return false;
            }
        }
        return true;
    };
    return ReadRows(list, ids.size(), treeSort, surnameOrder, out, source, stop, error);
}

bool ReadAllCaseTreeRows(MCaseReader& reader, int maxId, int treeSort, std::string_view surnameOrder, CaseTreeRows& out,
                         std::string* error, const std::atomic<bool>* stop) {
    out = {};
    std::vector<std::string> list;
    if (!reader.ReadCategories(list, error)) return false;
    auto source = [&](auto&& visit) { return reader.ForEachCaseDown(maxId, visit, error); };
    // The expected row count only sizes the reservation; a negative maxId reserves nothing.
    return ReadRows(list, static_cast<size_t>(std::max(maxId, 0)), treeSort, surnameOrder, out, source, stop, error);
}

}  // namespace qorvel
