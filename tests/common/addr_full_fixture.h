#pragma once
// A small detailed place file: counties with towns and counties that carry
// their own coordinates, a municipality, a malformed item and a list cut by
// an empty item.
#include <fstream>
#include <string>

#include "platform/encoding.h"

namespace qorvel {

inline constexpr const char* kAddrFullFixture =
    "[福建省]\r\n"
    "city=福州市-厦门市-\r\n"
    "county0=鼓楼区-台江区*119:18*26:4#-闽侯县-\r\n"
    "town0_0=东街街道*119:18*26:5#南街街道*119:17*26:4#\r\n"
    "town0_2=甘蔗街道*119:8*26:13#上街镇*119:13*26:3#\r\n"
    "county1=思明区*118:5*24:27#--湖里区*118:8*24:30#-\r\n"
    "[北京市]\r\n"
    "city=北京市-\r\n"
    "county0=海淀区-朝阳区*116:26*39:55#-\r\n"
    "town0_0=中关村街道*116:18*39:59#\r\n"
    "[湖南省]\r\n"
    "city=长沙市-湘潭市-\r\n"
    "county0=宁乡市*112:33*28:17#-长沙县*113:5*28:14#-abc*1:2#-\r\n"
    "county1=湘乡市*112:32*27:44#-\r\n";

// Writes the fixture as GBK to path.
inline void WriteAddrFullFixture(const std::string& path) {
    std::ofstream(path, std::ios::binary) << Utf8ToGbk(kAddrFullFixture);
}

}  // namespace qorvel
