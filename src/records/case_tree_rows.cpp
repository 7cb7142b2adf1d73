#include "records/case_tree_rows.h"

#include <algorithm>
#include <cstdio>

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

enum class Got { kRow, kNoRow, kFailed };

// The shared part of both readings: readOne(id, rec) reads one case.
template <typename ReadOne>
bool ReadRows(const std::vector<std::string>& list, const std::vector<int>& ids, int treeSort,
              std::string_view surnameOrder, CaseTreeRows& out, ReadOne&& readOne, const std::atomic<bool>* stop,
              std::string* error) {
    std::vector<int> counters(list.size(), 0);
    CaseTreeRowMaker maker(treeSort, surnameOrder);
    out.rows.reserve(ids.size());
    TRecordData rec;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (stop && i % kStopCheckEvery == 0 && stop->load(std::memory_order_relaxed)) {
            if (error) error->clear();
            out = {};
            return false;
        }
        const Got got = readOne(ids[i], rec);
        if (got == Got::kNoRow) continue;
        if (got == Got::kFailed) {
            out = {};
            return false;
        }
        TCusTreeItem row;
        if (!maker.Make(rec, row)) continue;
        // The list's own look-up, which ignores the case of Latin letters.
        for (size_t c = 0; c < list.size(); ++c)
            if (SameName(list[c], row.category)) {
                ++counters[c];
                break;
            }
        out.rows.push_back(std::move(row));
    }
    SortCaseRows(out.rows, treeSort);
    for (size_t c = 0; c < list.size(); ++c)
        if (counters[c] > 0) out.categories.push_back(list[c]);
    return true;
}

// The first character of a UTF-8 text, and its length in bytes.
char32_t FirstCharacter(std::string_view text) {
    const std::u32string head = Utf8ToU32(text.substr(0, std::min<size_t>(4, text.size())));
    return head.empty() ? U'\0' : head[0];
}

}  // namespace

std::string CaseCaption(const TMlInfo& info) {
    std::string caption = PadGbk(info.Name, 8);
    caption += info.IsLunar ? "  农" : "  公";
    if (info.IsLunar && info.IsLeap) caption += "闰";
    const int year = info.Date.Year <= 0 ? info.Date.Year - 1 : info.Date.Year;
    char date[64];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d", year, info.Date.Month, info.Date.Day, info.Date.Hour,
                  info.Date.Minute);
    return caption + date;
}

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
    return static_cast<int32_t>(static_cast<signed char>(initial[0])) * 1000 + rank;
}

void SortCaseRows(std::vector<TCusTreeItem>& rows, int treeSort) {
    auto byTime = [](bool latestFirst) {
        return [latestFirst](const TCusTreeItem& a, const TCusTreeItem& b) {
            if (a.birthJd != b.birthJd) return latestFirst ? a.birthJd > b.birthJd : a.birthJd < b.birthJd;
            return a.surnameKey < b.surnameKey;
        };
    };
    auto bySurname = [](bool ascending) {
        return [ascending](const TCusTreeItem& a, const TCusTreeItem& b) {
            if (a.surnameKey != b.surnameKey)
                return ascending ? a.surnameKey < b.surnameKey : a.surnameKey > b.surnameKey;
            return a.birthJd > b.birthJd;
        };
    };
    switch (treeSort) {
        case TreeSort::kTimeDescending: std::stable_sort(rows.begin(), rows.end(), byTime(true)); break;
        case TreeSort::kTimeAscending: std::stable_sort(rows.begin(), rows.end(), byTime(false)); break;
        case TreeSort::kSurnameAscending: std::stable_sort(rows.begin(), rows.end(), bySurname(true)); break;
        case TreeSort::kSurnameDescending: std::stable_sort(rows.begin(), rows.end(), bySurname(false)); break;
        default: break;
    }
}

CaseTreeRowMaker::CaseTreeRowMaker(int treeSort, std::string_view surnameOrder)
    : sort_(treeSort), order_(Utf8ToU32(surnameOrder)) {}

CaseTreeRowMaker::~CaseTreeRowMaker() = default;

bool CaseTreeRowMaker::Make(const TRecordData& rec, TCusTreeItem& row) {
    const TMlInfo& info = rec.info;
    row.id = rec.id;
    row.birthJd = 0;
    row.surnameKey = 0;
    if (sort_ != TreeSort::kNone) {
        if (!calendar_) calendar_ = std::make_unique<MYiDateEx>();
        TShortDate solar = info.Date;
        if (info.IsLunar) {
            std::string message;
            if (!calendar_->LunarToSolar(info.Date, solar, info.IsLeap != 0, message)) return false;
            solar.Hour = info.Date.Hour;
            solar.Minute = info.Date.Minute;
        }
        row.birthJd = calendar_->DateToJD(solar);
        row.surnameKey = SurnameKey(info.Name, order_);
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
    if (!base.GetCategories(list) || base.OpenDb() != SQLITE_OK) {
        if (error) *error = base.lastError;
        return false;
    }
    auto readOne = [&](int id, TRecordData& rec) {
        base.lastError.clear();
        if (base.ReadCaseInOpenDb(id, rec)) return Got::kRow;
        return base.lastError.empty() ? Got::kNoRow : Got::kFailed;
    };
    const bool ok = ReadRows(list, ids, treeSort, surnameOrder, out, readOne, nullptr, error);
    if (!ok && error) *error = base.lastError;
    base.CloseDb(false);  // a read changes nothing
    return ok;
}

bool ReadCaseTreeRows(MCaseReader& reader, const std::vector<int>& ids, int treeSort, std::string_view surnameOrder,
                      CaseTreeRows& out, std::string* error, const std::atomic<bool>* stop) {
    out = {};
    std::vector<std::string> list;
    if (!reader.ReadCategories(list, error)) return false;
    auto readOne = [&](int id, TRecordData& rec) {
        switch (reader.ReadCase(id, rec, error)) {
            case MCaseReader::Read::kRow: return Got::kRow;
            case MCaseReader::Read::kNoRow: return Got::kNoRow;
            case MCaseReader::Read::kFailed: break;
        }
        return Got::kFailed;
    };
    return ReadRows(list, ids, treeSort, surnameOrder, out, readOne, stop, error);
}

}  // namespace qorvel
