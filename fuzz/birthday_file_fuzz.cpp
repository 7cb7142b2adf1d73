// Birthday text files: any bytes as the lines of a file. Every line goes through the line parser with a small set
// of place lists: a line that is read must give a well-formed UTF-8 name and place within their fields, a province
// of the lists with a city of that province's list and its coordinates (or "未知地" at 120, 30). An input whose
// first byte is a multiple of 32 (a blank, say) is also written as a file and imported into a fresh database: the count
// must be the number of lines the parser reads, and the file must keep its bytes less a leading byte-order mark.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "records/birthday_files.h"
#include "records/record_base.h"

namespace qorvel::fuzz {

namespace {

namespace fs = std::filesystem;

const std::string& Home() {
    static const std::string home = [] {
        const std::string folder = ScratchFolder() + "home/";
        ::setenv("QORVEL_HOME", folder.c_str(), 1);
        ResetProgramFolder();
        return folder;
    }();
    return home;
}

const std::vector<BirthdayPlaceList>& Places() {
    static const std::vector<BirthdayPlaceList> places = [] {
        std::vector<BirthdayPlaceList> lists(35);
        lists[0] = {"北京市", {"海淀区", "朝阳区"}, {116.3f, 116.4f}, {39.9f, 39.95f}};
        lists[16] = {"湖北省", {"武汉市", "汉口"}, {114.3f, 114.28f}, {30.6f, 30.62f}};
        lists[34] = {"未知地", {"未知地"}, {120.0f}, {30.0f}};
        return lists;
    }();
    return places;
}

int ReadLines(const std::string& text) {
    int read = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        TRecordData rec;
        if (ParseBirthdayLine(std::string_view(text).substr(start, end - start), Places(), rec)) {
            ++read;
            const TMlInfo& info = rec.info;
            Check(IsWellFormedUtf8(info.Name) && IsWellFormedUtf8(info.Place), "a read text is not valid UTF-8");
            Check(GbkWidth(info.Name) <= TMlInfo::kNameMaxBytes && GbkWidth(info.Place) <= TMlInfo::kPlaceMaxBytes,
                  "a read text is longer than its field");
            Check(info.Province >= 0 && info.Province <= 34, "province outside the lists");
            const BirthdayPlaceList& list = Places()[info.Province];
            Check(info.City >= 0 && info.City < static_cast<int>(list.cities.size()), "city outside its list");
            Check(info.Longitude == list.longitudes[info.City] && info.Latitude == list.latitudes[info.City],
                  "coordinates not those of the city");
        }
        start = end + 1;
    }
    return read;
}

}  // namespace

}  // namespace qorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qorvel;
    using namespace qorvel::fuzz;
    namespace fs = std::filesystem;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool marked = size >= 4 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const std::string body = marked ? bytes.substr(3) : bytes;
    const int read = ReadLines(ImportedTextToUtf8(body));
    if (size == 0 || data[0] % 32 != 0) return 0;

    const std::string& home = Home();
    std::error_code ec;
    fs::remove_all(home, ec);
    fs::create_directories(home + "dat", ec);
    const std::string path = home + "类别.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    MRecordBase base;
    Check(base.OpenDatabase(home + "dat/Vorn.db", false) == 0, "cannot open a fresh database");
    std::string why;
    const int count = ImportCategoryTextFile(base, path, Places(), &why);
    Check(count == read, "the import stored another number of cases than the lines read");
    std::string after;
    Check(ReadFileBytes(path, after) && after == body, "the file lost more than its mark");
    return 0;
}
