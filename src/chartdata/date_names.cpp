/*
 * Writes lunar month and day names: 闰 marks a leap month, month 1 is 正, and days 1..10 take 初
 * before the numeral.
 */
#include "chartdata/date_names.h"

#include "calendar/my_idate_ex.h"

namespace qorvel {

std::string LunarMonthText(int month, bool leap) {
    std::string text = leap ? "闰" : "";
    text += month == 1 ? std::string("正") : MYiDateEx::ChineseNumeral(static_cast<int16_t>(month));
    return text + "月";
}

std::string LunarDayText(int day) {
    return (day >= 1 && day <= 10 ? "初" : "") + MYiDateEx::ChineseNumeral(static_cast<int16_t>(day));
}

}  // namespace qorvel
