#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/num_util.h"

namespace qorvel {

// Number and name tables of the chart. Tables of stems are indexed by the stem
// number modulo 10 (0 = 癸), of branches by the branch number modulo 12
// (0 = 亥), of pillars by the pillar number modulo 60 (0 = 癸亥).

// Element codes (they index every table by element).
namespace Element {
enum : int { Water = 0, Wood = 1, Fire = 2, Earth = 3, Metal = 4 };
}

inline constexpr std::array<std::string_view, 10> kStemNames{"癸", "甲", "乙", "丙", "丁",
                                                             "戊", "己", "庚", "辛", "壬"};
inline constexpr std::array<std::string_view, 12> kBranchNames{"亥", "子", "丑", "寅", "卯", "辰",
                                                               "巳", "午", "未", "申", "酉", "戌"};
inline constexpr std::array<std::string_view, 60> kPillarNames{
    "癸亥", "甲子", "乙丑", "丙寅", "丁卯", "戊辰", "己巳", "庚午", "辛未", "壬申", "癸酉", "甲戌",
    "乙亥", "丙子", "丁丑", "戊寅", "己卯", "庚辰", "辛巳", "壬午", "癸未", "甲申", "乙酉", "丙戌",
    "丁亥", "戊子", "己丑", "庚寅", "辛卯", "壬辰", "癸巳", "甲午", "乙未", "丙申", "丁酉", "戊戌",
    "己亥", "庚子", "辛丑", "壬寅", "癸卯", "甲辰", "乙巳", "丙午", "丁未", "戊申", "己酉", "庚戌",
    "辛亥", "壬子", "癸丑", "甲寅", "乙卯", "丙辰", "丁巳", "戊午", "己未", "庚申", "辛酉", "壬戌",
};
inline constexpr std::array<std::string_view, 5> kElementNames{"水", "木", "火", "土", "金"};
inline constexpr std::array<std::string_view, 10> kTenGodNames{"比肩", "劫财", "食神", "伤官", "偏财",
                                                               "正财", "七杀", "正官", "偏印", "正印"};
// One-character ten-god names with iCaiName 0 (偏财 才, 正财 财).
inline constexpr std::array<std::string_view, 10> kTenGodShortNames{"比", "劫", "食", "伤", "才",
                                                                    "财", "杀", "官", "枭", "印"};
inline constexpr std::array<std::string_view, 5> kTenGodGroupNames{"比劫", "食伤", "财", "官杀", "印"};
inline constexpr std::array<std::string_view, 12> kGrowthPhaseNames{"长生", "沐浴", "冠带", "临官", "帝旺", "衰",
                                                                    "病",   "死",   "墓",   "绝",   "胎",   "养"};
inline constexpr std::array<std::string_view, 5> kSeasonStateNames{"旺", "相", "休", "囚", "死"};
// Roles of the useful-element analysis: useful, favourable, unfavourable, enemy, idle.
inline constexpr std::array<std::string_view, 5> kRoleNames{"用神", "喜神", "忌神", "仇神", "闲神"};
// One-character marks of the roles (the annual spirit-star report's marks).
inline constexpr std::array<std::string_view, 5> kRoleMarks{"用", "喜", "忌", "仇", "闲"};
// Strength classes 0..6.
inline constexpr std::array<std::string_view, 7> kStrengthClassNames{"从旺", "太弱", "偏弱", "平和",
                                                                     "偏旺", "太旺", "从弱"};
// Month-order pattern candidates by code (MonthPatternList): 0 建禄, 1 羊刃, then
// the pattern named after ten god 2..9.
inline constexpr std::array<std::string_view, 10> kMonthPatternNames{"建禄", "羊刃", "食神", "伤官", "偏财",
                                                                     "正财", "七杀", "正官", "偏印", "正印"};
// Special patterns (变格) by number (SpecialPattern 0..16).
inline constexpr std::array<std::string_view, 17> kSpecialPatternNames{
    "曲直格", "炎上格", "稼穑格",     "从革格",     "润下格",     "从财格",     "从杀格",     "从儿格",    "从强格",
    "从旺格", "半壁格", "两神成象格", "甲己化土格", "乙庚化金格", "丙辛化水格", "丁壬化木格", "戊癸化火格"};
// Nayin names by NayinIndex (the pair 壬戌 癸亥 first).
inline constexpr std::array<std::string_view, 30> kNayinNames{
    "大海水", "海中金", "炉中火", "大林木", "路旁土", "剑锋金", "山头火", "涧下水", "城头土", "白腊金",
    "杨柳木", "泉中水", "屋上土", "霹雳火", "松柏木", "长流水", "沙中金", "山下火", "平地木", "壁上土",
    "金箔金", "覆灯火", "天河水", "大驿土", "钗钏金", "桑柘木", "大溪水", "沙中土", "天上火", "石榴木"};
// Chinese ordinals 一 .. 十 (index 0 is 一).
inline constexpr std::array<std::string_view, 10> kOrdinalNames{"一", "二", "三", "四", "五",
                                                                "六", "七", "八", "九", "十"};

// Spirit-star numbers: they index kSpiritStarNames, kUnluckyStars and
// ChartResults::StarFlags.
namespace SpiritStar {
enum : int {
    YangRen = 0,         // 羊刃
    TaoHua = 1,          // 桃花
    YiMa = 2,            // 驿马
    HuaGai = 3,          // 华盖
    LuShen = 4,          // 禄神
    KongWang = 5,        // 空亡
    JinShen = 6,         // 金神
    KuiGang = 7,         // 魁罡
    TaiJi = 8,           // 太极
    JiangXing = 9,       // 将星
    WenChang = 10,       // 文昌
    TianYi = 11,         // 天乙
    JieSha = 12,         // 劫煞
    ZaiSha = 13,         // 灾煞
    XueTang = 14,        // 学堂
    CiGuan = 15,         // 词馆
    TianDe = 16,         // 天德
    YueDe = 17,          // 月德
    GuChen = 18,         // 孤辰
    GuaSu = 19,          // 寡宿
    SanQi = 20,          // 三奇
    DeXiu = 21,          // 德秀
    GongLu = 22,         // 拱禄
    GouSha = 23,         // 勾煞
    JiaoSha = 24,        // 绞煞
    WangShen = 25,       // 亡神
    DaHao = 26,          // 大耗
    ShiEDaBai = 27,      // 十恶大败
    SiFei = 28,          // 四废
    GuLuan = 29,         // 孤鸾
    TongZi = 30,         // 童子
    HongLuan = 31,       // 红鸾
    TianXi = 32,         // 天喜
    HongYan = 33,        // 红艳
    LiuXia = 34,         // 流霞
    TianChu = 35,        // 天厨
    WenXing = 36,        // 文星
    AnLu = 37,           // 暗禄
    PoSui = 38,          // 破碎
    GeJiao = 39,         // 隔角
    YueDeHe = 40,        // 月德合
    YueGuanFu = 41,      // 月官符
    YueFeiLian = 42,     // 月飞廉
    FuXing = 43,         // 福星
    GuoYin = 44,         // 国印
    TianLuo = 45,        // 天罗
    DiWang = 46,         // 地网
    TianYiDoctor = 47,   // 天医
    JinYu = 48,          // 金舆
    YinYangChaCuo = 49,  // 阴阳差错
    TianShe = 50,        // 天赦
    Count = 51,
};
}

// The kind of 三奇 a chart carries: its stems 甲 戊 庚 (天上), 乙 丙 丁 (地下)
// or 壬 癸 辛 (人中) in year, month and day or in month, day and hour. A
// chart-level mark: it has no star flag.
enum class ThreeWonders : uint8_t { None = 0, Heaven = 1, Earth = 2, Man = 3 };

// Names of the spirit stars by number.
inline constexpr std::array<std::string_view, SpiritStar::Count> kSpiritStarNames{
    "羊刃", "桃花",     "驿马",   "华盖",   "禄神", "空亡", "金神", "魁罡", "太极", "将星", "文昌",     "天乙", "劫煞",
    "灾煞", "学堂",     "词馆",   "天德",   "月德", "孤辰", "寡宿", "三奇", "德秀", "拱禄", "勾煞",     "绞煞", "亡神",
    "大耗", "十恶大败", "四废",   "孤鸾",   "童子", "红鸾", "天喜", "红艳", "流霞", "天厨", "文星",     "暗禄", "破碎",
    "隔角", "月德合",   "月官符", "月飞廉", "福星", "国印", "天罗", "地网", "天医", "金舆", "阴阳差错", "天赦"};
// Class of each spirit star: 1 unlucky (凶煞), 0 lucky (吉神).
inline constexpr std::array<uint8_t, SpiritStar::Count> kUnluckyStars{
    1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1,
    1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0};

// Element of each stem and each branch.
inline constexpr std::array<int8_t, 10> kStemElement{0, 1, 1, 2, 2, 3, 3, 4, 4, 0};
inline constexpr std::array<int8_t, 12> kBranchElement{0, 0, 3, 1, 1, 3, 2, 2, 3, 4, 4, 3};
// Element-polarity index (element x 2, plus 1 for yang) of each stem and branch.
inline constexpr std::array<int8_t, 10> kStemPolarity{0, 3, 2, 5, 4, 7, 6, 9, 8, 1};
inline constexpr std::array<int8_t, 12> kBranchPolarity{0, 1, 6, 3, 2, 7, 4, 5, 6, 9, 8, 7};
// Main-qi stem of each branch.
inline constexpr std::array<int8_t, 12> kMainQiStem{9, 0, 6, 1, 2, 5, 3, 4, 6, 7, 8, 5};
// Hidden stems of each branch in their fixed order, as stem digits.
inline constexpr std::array<std::string_view, 12> kHiddenStemDigits{"19",  "0",  "086", "135", "2", "250",
                                                                    "735", "64", "264", "579", "8", "845"};
// Season state by (element - month element) mod 5.
inline constexpr std::array<int8_t, 5> kSeasonState{0, 1, 4, 3, 2};

inline constexpr std::string_view StemName(int s) { return kStemNames[static_cast<size_t>(qorvel::FloorMod(s, 10))]; }
inline constexpr std::string_view BranchName(int b) {
    return kBranchNames[static_cast<size_t>(qorvel::FloorMod(b, 12))];
}
inline constexpr std::string_view GrowthPhaseName(int g) {
    return kGrowthPhaseNames[static_cast<size_t>(qorvel::FloorMod(g, 12))];
}
// Name of spirit star n (0..50); empty outside.
inline constexpr std::string_view SpiritStarName(int n) {
    return n >= 0 && n < SpiritStar::Count ? kSpiritStarNames[static_cast<size_t>(n)] : std::string_view();
}
inline constexpr std::string_view PillarName(int p) {
    return kPillarNames[static_cast<size_t>(qorvel::FloorMod(p, 60))];
}
inline constexpr int StemElement(int s) { return kStemElement[static_cast<size_t>(qorvel::FloorMod(s, 10))]; }
inline constexpr int BranchElement(int b) { return kBranchElement[static_cast<size_t>(qorvel::FloorMod(b, 12))]; }
inline constexpr int StemPolarity(int s) { return kStemPolarity[static_cast<size_t>(qorvel::FloorMod(s, 10))]; }
inline constexpr int BranchPolarity(int b) { return kBranchPolarity[static_cast<size_t>(qorvel::FloorMod(b, 12))]; }
inline constexpr int MainQiStem(int b) { return kMainQiStem[static_cast<size_t>(qorvel::FloorMod(b, 12))]; }
inline constexpr bool IsYangStem(int s) { return (qorvel::FloorMod(s, 10) & 1) != 0; }

// Number of hidden stems of branch b (1..3) and the stem at place i (-1 beyond).
inline constexpr int HiddenStemCount(int b) {
    return static_cast<int>(kHiddenStemDigits[static_cast<size_t>(qorvel::FloorMod(b, 12))].size());
}
inline constexpr int HiddenStem(int b, int i) {
    const std::string_view d = kHiddenStemDigits[static_cast<size_t>(qorvel::FloorMod(b, 12))];
    return i >= 0 && i < static_cast<int>(d.size()) ? d[static_cast<size_t>(i)] - '0' : -1;
}

// Season state 0..4 (旺 相 休 囚 死) of element x against month element m.
inline constexpr int SeasonStateOf(int x, int m) {
    return kSeasonState[static_cast<size_t>(qorvel::FloorMod(x - m, 5))];
}

// Stem and branch of a pillar, and the pillar of a stem and branch of the same
// polarity (the unique p in 0..59 with p mod 10 = s and p mod 12 = b).
inline constexpr int PillarStem(int p) { return qorvel::FloorMod(p, 10); }
inline constexpr int PillarBranch(int p) { return qorvel::FloorMod(p, 12); }

// A calendar year as shown: there is no year 0, so 0 and the years before it
// are shown one lower.
inline constexpr int DisplayYear(int year) { return year <= 0 ? year - 1 : year; }
inline constexpr int PillarOf(int s, int b) {
    // p = s + 10k with (s + 10k) mod 12 = b; 10k mod 12 steps by 10, so k = ((b - s) mod 12) / 2 * 5 mod 6.
    const int st = qorvel::FloorMod(s, 10);
    const int br = qorvel::FloorMod(b, 12);
    const int diff = qorvel::FloorMod(br - st, 12);  // even for a matching pair
    return qorvel::FloorMod(st + 10 * ((diff / 2 * 5) % 6), 60);
}

}  // namespace qorvel
