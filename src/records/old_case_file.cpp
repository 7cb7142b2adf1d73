/*
 * Reads the older fixed-size case file and turns its records into cases. Open sets the path under
 * the program folder and creates an empty file if it is missing. OpenForReading then counts the
 * whole records and opens the file. ReadRecord seeks to a record and fills its bytes.
 * OldRecordToCase decodes those bytes field by field into a TRecordData.
 */
#include "records/old_case_file.h"

#include <bit>
#include <cstring>
#include <filesystem>

#include "platform/encoding.h"

namespace qorvel {

namespace {

using Bytes = OldCaseRecord::Bytes;

int16_t ReadInt16(const Bytes& b, int at) {
    // Little-endian, low byte first: bytes 0x34, 0x12 give 0x1234, and a value above 0x7FFF comes
    // out negative through the unsigned cast.
    return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}

float ReadFloatAt(const Bytes& b, int at) {
    uint32_t bits = uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    // The four bytes are joined low byte first and reinterpreted as a float bit for bit, with no
    // numeric conversion.
    return std::bit_cast<float>(bits);
}

// A zero-ended GBK text of a fixed field, as UTF-8.
std::string ReadText(const Bytes& b, int at, int size) {
    const char* p = reinterpret_cast<const char*>(b.data() + at);
    size_t n = 0;
    while (n < static_cast<size_t>(size) && p[n] != '\0') ++n;
    return qorvel::GbkToUtf8(std::string_view(p, n));
}

}  // namespace

TRecordData OldRecordToCase(const Bytes& b) {
    using R = OldCaseRecord;
    TRecordData rec;
    TMlInfo& in = rec.info;
    in.Name = ReadText(b, R::kName, R::kNameSize);
    in.Date.Year = ReadInt16(b, R::kDate);
    in.Date.Month = ReadInt16(b, R::kDate + 2);
    in.Date.Day = ReadInt16(b, R::kDate + 4);
    in.Date.Hour = ReadInt16(b, R::kDate + 6);
    in.Date.Minute = ReadInt16(b, R::kDate + 8);
    in.IsLunar = b[R::kLunar];
    in.IsLeap = b[R::kLeap];
    in.IsMale = b[R::kMale];
    in.Province = ReadInt16(b, R::kProvince);
    in.City = ReadInt16(b, R::kCity);
    in.Longitude = ReadFloatAt(b, R::kLongitude);
    in.Latitude = ReadFloatAt(b, R::kLatitude);
    in.Place = ReadText(b, R::kPlace, R::kPlaceSize);
    rec.id = 0;
    rec.className = ReadText(b, R::kClass, R::kClassSize);
    rec.remarkFile = ReadText(b, R::kRemarkFile, R::kRemarkFileSize);
    rec.addrExtra.fill(-1);
    return rec;
}

MDataBase::~MDataBase() { Close(); }

void MDataBase::Open(const std::string& programFolder) {
    folder_ = programFolder;
    path_ = folder_ + "dat/" + gDbName + ".dat";
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        if (std::FILE* f = std::fopen(path_.c_str(), "wb")) std::fclose(f);
    }
}

int MDataBase::CountRecords() {
    std::error_code ec;
    auto size = std::filesystem::file_size(path_, ec);
    if (ec) return 0;
    // Integer division drops a partial tail: 400 bytes give 2 records of 152.
    return static_cast<int>(size / OldCaseRecord::kSize);
}

bool MDataBase::OpenForReading() {
    // Closing first means a repeated call does not leak the earlier handle.
    Close();
    // The count is fixed here and bounds ReadRecord, so records appended later are not seen until
    // this is called again.
    count_ = CountRecords();
    file_ = std::fopen(path_.c_str(), "rb");
    return file_ != nullptr;
}

bool MDataBase::ReadRecord(int n, Bytes& bytes) {
    if (!file_ || n < 0 || n >= count_) return false;
    // Record 3 starts at byte 3 × 152 = 456.
    if (std::fseek(file_, static_cast<long>(n) * OldCaseRecord::kSize, SEEK_SET) != 0) return false;
    if (std::fread(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return false;
    // A deleted record still fills the bytes but returns false.
    return bytes[OldCaseRecord::kDeleted] == 0;
}

void MDataBase::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace qorvel
