#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "records/record_data.h"

namespace qorvel {

class MRecordBase;

// Birthday text files: one UTF-8 file per category, named "<category>.txt",
// one case a line "name 男|女 y-m-d-h:m [place]" with the solar date, lines
// ending in CR LF, no byte-order mark.

// The line of a case (without its line end): a lunar date is given as its
// solar date; the place field is left out for the province 34 ("未知地").
std::string BirthdayLine(const TRecordData& rec);

// The name a category's file takes: the category cleaned again like a case
// name (an older import may have stored "/", ".." or a blank), "甲" when
// nothing is left.
std::string BirthdayFileCategory(const std::string& category);

// Writes the cases of the ticked categories (every case with `all`) into the
// folder (ending in "/", made when missing), one file per category met. The
// number of lines written; -1 with the reason in *error when the folder cannot
// be made, the database cannot be read or a file cannot be written.
int ExportCategoryTextFiles(MRecordBase& base, const std::string& folder, const std::vector<std::string>& categories,
                            bool all, std::string* error);

// The place lists an import finds provinces and cities in: one per province
// (index 0 to 33, in the input panel's order) and "未知地" last. Each holds the
// province's cities in file order with their coordinates; the three vectors
// are of one length.
struct BirthdayPlaceList {
    std::string province;
    std::vector<std::string> cities;
    std::vector<float> longitudes;
    std::vector<float> latitudes;
};

// Reads one line of a birthday file into the birth block of rec: name, sex,
// date, minute and place (province, city and coordinates from the lists; the
// place "未知地" at 120, 30 when the line has no place or names no province or
// city of the lists). A year, month, day, hour or minute that is no number
// reads as 1900, 6, 15, 12 or 30. False for a line that is to be skipped: under
// 10 bytes, no name or sex field, a name over 20 bytes, a missing "-" or ":",
// a place over 300 bytes, or a moment that does not exist (a day the month
// lacks, a month outside 1 to 12, an hour over 23, a minute over 59, a year
// outside -4713 to 9999).
bool ParseBirthdayLine(std::string_view line, const std::vector<BirthdayPlaceList>& places, TRecordData& rec);

// Removes a leading UTF-8 byte-order mark from the file: the rest is written
// to a temporary file in the same folder, which then replaces the file by a
// rename. True when a mark was removed; false with *error empty when there was
// none, and false with the reason when the file could not be read or rewritten
// (the file is then as it was).
bool StripUtf8Bom(const std::string& path, std::string* error);

// Adds every readable line of a birthday file as a new case of the category
// named by the file (without ".txt"), in one batch, then writes the new cases'
// comment files. The number of cases stored: 0 for a category name over 20
// bytes, -1 with the reason when the file or the database cannot be used.
// The numbers (from 1) of the lines skipped go to *unreadLines; blank lines
// are not counted.
int ImportCategoryTextFile(MRecordBase& base, const std::string& path, const std::vector<BirthdayPlaceList>& places,
                           std::string* error, std::vector<int>* unreadLines = nullptr);

// The same for several files as one command (a folder): every file's cases
// are stored in one batch, all or none, and the comment files of the new
// cases are written once at the end. The number of cases stored; the first
// failure of a file (which is left out) in *error; -1 when the database
// cannot be used. The skipped lines of paths[i] go to (*unreadLines)[i].
int ImportCategoryTextFiles(MRecordBase& base, const std::vector<std::string>& paths,
                            const std::vector<BirthdayPlaceList>& places, std::string* error,
                            std::vector<std::vector<int>>* unreadLines = nullptr);

}  // namespace qorvel
