#pragma once
#include <string>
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

}  // namespace qorvel
