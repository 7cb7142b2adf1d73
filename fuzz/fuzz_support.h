#pragma once
// What the fuzz targets share: the check that stops a run, a scratch folder, and a reader that takes typed
// values from the front of an input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Every fuzz target defines this; libFuzzer or replay_main.cpp calls it once per input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace qorvel::fuzz {

// Stops the run (abort) with a message when ok is false: libFuzzer keeps the input as a crash, the seed
// replay fails.
void Check(bool ok, std::string_view what);

// A folder of this process for files a target writes (under /dev/shm when there is one), removed at exit.
const std::string& ScratchFolder();

// An oracle written apart from the platform's own check: true when the text is well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF).
bool IsWellFormedUtf8(std::string_view text);

// Takes values from the front of an input; past its end every value is zero.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return pos_ >= size_; }
    uint8_t Byte();
    int16_t Int16();
    int32_t Int32();
    double Double();  // the eight bytes as they are: any double, NaN and infinities included
    float Float();
    // The next n bytes (fewer at the end).
    std::string_view Bytes(size_t n);
    // Everything not yet taken.
    std::string_view Rest();

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace qorvel::fuzz
