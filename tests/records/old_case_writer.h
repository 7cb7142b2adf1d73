/*
 * Builds byte images of old case records and writes them end to end, so tests can hand the
 * conversion a file in the old layout. Fields go to the offsets OldCaseRecord names, with texts as
 * GBK cut to their field size and numbers written little-endian.
 */
#pragma once
// Old case files (dat/Vorn.dat) as the earlier layout wrote them.
#include <bit>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "records/old_case_file.h"

namespace qorvel {

// One record of the old case file, as the earlier layout wrote it.
struct OldCase {
    std::string name;  // UTF-8, written as GBK
    std::string category;
    // This default date gives the digits 198006070915 seen in the comment file names the
    // conversion makes.
    TShortDate date{1980, 6, 7, 9, 15};
    bool deleted = false;
    uint8_t lunar = 0, leap = 0, male = 1;
    int16_t province = 5, city = 3;
    float lon = 113.25f, lat = 23.125f;
    std::string place = "广州";
    std::string remarkFile;
};

inline OldCase MakeOldCase(std::string name, std::string category, bool deleted = false, std::string remarkFile = "") {
    OldCase c;
    c.name = std::move(name);
    c.category = std::move(category);
    c.deleted = deleted;
    c.remarkFile = std::move(remarkFile);
    return c;
}

inline OldCaseRecord::Bytes EncodeOldCase(const OldCase& c) {
    OldCaseRecord::Bytes b{};
    b.fill(0);
    b[0] = 0xAB;  // unread bytes hold something
    b[OldCaseRecord::kDeleted] = c.deleted ? 1 : 0;
    auto text = [&](int at, int size, const std::string& utf8) {
        std::string gbk = qorvel::Utf8ToGbk(utf8);
        // Copies at most the field size and adds no terminator; a shorter text is ended by the
        // zero fill above.
        std::memcpy(b.data() + at, gbk.data(), std::min<size_t>(gbk.size(), size));
    };
    auto i16 = [&](int at, int16_t v) {
        // Low byte first: -100 is 0xFF9C as uint16, written as 9C FF.
        b[at] = uint16_t(v) & 0xFF;
        b[at + 1] = uint16_t(v) >> 8;
    };
    auto f32 = [&](int at, float v) {
        // The float's bit pattern, written low byte first like the integers.
        uint32_t u = std::bit_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k) b[at + k] = (u >> (8 * k)) & 0xFF;
    };
    text(OldCaseRecord::kName, OldCaseRecord::kNameSize, c.name);
    text(OldCaseRecord::kClass, OldCaseRecord::kClassSize, c.category);
    // The five date fields take two bytes each, at offsets 30 to 38.
    i16(30, c.date.Year);
    i16(32, c.date.Month);
    i16(34, c.date.Day);
    i16(36, c.date.Hour);
    i16(38, c.date.Minute);
    b[OldCaseRecord::kLunar] = c.lunar;
    b[OldCaseRecord::kLeap] = c.leap;
    b[OldCaseRecord::kMale] = c.male;
    i16(OldCaseRecord::kProvince, c.province);
    i16(OldCaseRecord::kCity, c.city);
    f32(OldCaseRecord::kLongitude, c.lon);
    f32(OldCaseRecord::kLatitude, c.lat);
    text(OldCaseRecord::kPlace, OldCaseRecord::kPlaceSize, c.place);
    text(OldCaseRecord::kRemarkFile, OldCaseRecord::kRemarkFileSize, c.remarkFile);
    return b;
}

// There is no header: the records follow one another, and the tail goes after them raw.
inline void WriteOldCaseFile(const std::string& path, const std::vector<OldCase>& cases, const std::string& tail = "") {
    std::ofstream out(path, std::ios::binary);
    for (const OldCase& c : cases) {
        auto b = EncodeOldCase(c);
        out.write(reinterpret_cast<const char*>(b.data()), b.size());
    }
    out << tail;
}

}  // namespace qorvel
