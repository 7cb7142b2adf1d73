#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "records/record_data.h"

namespace qorvel {

// The case file of the earlier layout, dat/Vorn.dat: a plain sequence of
// 152-byte records, little-endian, texts GBK and zero-ended within their field.
struct OldCaseRecord {
    static constexpr int kSize = 152;
    using Bytes = std::array<unsigned char, kSize>;

    // Field offsets and sizes.
    static constexpr int kDeleted = 4;
    static constexpr int kName = 5, kNameSize = 11;
    static constexpr int kClass = 16, kClassSize = 14;
    static constexpr int kDate = 30;  // five 16-bit: year, month, day, hour, minute
    static constexpr int kLunar = 40, kLeap = 41, kMale = 42;
    static constexpr int kProvince = 44, kCity = 46;
    static constexpr int kLongitude = 52, kLatitude = 56;
    static constexpr int kPlace = 68, kPlaceSize = 51;
    static constexpr int kRemarkFile = 119, kRemarkFileSize = 33;
};

// The case held by an old record, texts turned into UTF-8 and nothing cleaned:
// id 0, category and comment-file name as stored, extra places -1.
TRecordData OldRecordToCase(const OldCaseRecord::Bytes& bytes);

// Reader of the old case file.
class MDataBase {
public:
    MDataBase() = default;
    virtual ~MDataBase();
    MDataBase(const MDataBase&) = delete;
    MDataBase& operator=(const MDataBase&) = delete;

    // The file is dat/Vorn.dat in the given program folder; an empty one is
    // made when it is missing.
    void Open(const std::string& programFolder);
    int CountRecords();  // whole records in the file; a shorter tail is ignored
    bool OpenForReading();
    // Reads record n; true when it exists and is not marked deleted.
    bool ReadRecord(int n, OldCaseRecord::Bytes& bytes);
    void Close();
    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
    std::FILE* file_ = nullptr;
    int count_ = 0;
};

}  // namespace qorvel
