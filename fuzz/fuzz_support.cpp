/*
 * Implements the helpers the fuzz targets share. Check ends a run on a failed condition.
 * ScratchFolder makes one temporary folder per process on first use and removes it at exit.
 * IsWellFormedUtf8 decodes each sequence by hand. ByteReader moves a cursor through the input,
 * reading integers low byte first and floats as raw bytes, and yields zeros once the cursor has
 * passed the end.
 */
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace qorvel::fuzz {

void Check(bool ok, std::string_view what) {
    if (ok) return;
    // The %.*s form prints the view by its length, since a string_view need not end in a NUL.
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

namespace {

class Scratch {
public:
    Scratch() {
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "qorvel-fuzz-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer of pattern; on
        // failure it returns null and Check stops the run.
        const char* made = ::mkdtemp(pattern.data());
        Check(made != nullptr, "cannot make a scratch folder");
        // The trailing slash lets callers append a file name directly, as in ScratchFolder() +
        // "fuzz.ini".
        path_ = std::string(made) + "/";
    }
    ~Scratch() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing while the process exits.
        std::filesystem::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

const std::string& ScratchFolder() {
    // A function-local static is made on the first call and destroyed at program exit, which
    // removes the folder.
    static const Scratch scratch;
    return scratch.Path();
}

bool IsWellFormedUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        size_t n = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            // Example: C3 A9 gives c = 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is at least
            // 0x80 and is accepted; C0 80 decodes to 0 and is rejected as overlong.
            n = 1, c = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            n = 2, c = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            n = 3, c = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte sits at i + n, so it must be below the size; a lone C3 at the
        // end gives 1 >= 1 and fails.
        if (i + n >= text.size()) return false;  // the sequence runs past the end
        for (size_t k = 1; k <= n; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        // This also rejects lead bytes F5 to F7, whose values all exceed 0x10FFFF; F4 90 80 80
        // decodes to 0x110000.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

uint8_t ByteReader::Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

int16_t ByteReader::Int16() {
    const uint16_t lo = Byte();
    const uint16_t hi = Byte();
    // Example: bytes 34 12 give 0x1234, and FF FF gives -1.
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

int32_t ByteReader::Int32() {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(Byte()) << (8 * k);
    return static_cast<int32_t>(v);
}

double ByteReader::Double() {
    unsigned char bytes[sizeof(double)];
    for (unsigned char& b : bytes) b = Byte();
    double d;
    // The bytes land in the double's storage in input order, so the value follows the host byte
    // order.
    std::memcpy(&d, bytes, sizeof d);
    return d;
}

float ByteReader::Float() {
    unsigned char bytes[sizeof(float)];
    for (unsigned char& b : bytes) b = Byte();
    float f;
    std::memcpy(&f, bytes, sizeof f);
    return f;
}

std::string_view ByteReader::Bytes(size_t n) {
    // Checking pos_ < size_ first keeps size_ - pos_ from wrapping below zero.
    const size_t take = pos_ < size_ ? std::min(n, size_ - pos_) : 0;
    std::string_view out(reinterpret_cast<const char*>(data_) + pos_, take);
    pos_ += take;
    return out;
}

std::string_view ByteReader::Rest() { return Bytes(size_ - std::min(pos_, size_)); }

}  // namespace qorvel::fuzz
