#pragma once
// The channel between the program and its script runner: whole messages over
// a stream socket, each a 4-byte length, a kind byte and a body built with
// WireWriter and read back with WireReader. Both ends are built from the same
// sources, so plain values travel as their bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace qorvel {

enum class WireKind : uint8_t {
    // program -> runner
    kSeed = 1,     // u32: the seed of the scripts' random generators
    kChart,        // the chart copy (script_chart_wire.h)
    kRun,          // text: the script file's path
    kInputAnswer,  // u8 answered, text: the entry (UTF-8)
    // runner -> program
    kOutput,    // text: a piece of output (GBK)
    kInputAsk,  // text caption, text prompt (UTF-8)
    kDone,      // u8 ok, u8 interrupted, u8 text cut, text: the rest of the output, or the failure text
};

struct WireMessage {
    WireKind kind = WireKind::kDone;
    std::string body;
};

// The longest body either side accepts.
constexpr size_t kWireMaxBody = size_t{32} << 20;

// Sends one message whole; false when the other end is gone.
bool SendWire(int fd, WireKind kind, std::string_view body);
// Waits for one whole message; false at the end of the stream, on an error or
// on a frame that is too long.
bool ReceiveWire(int fd, WireMessage& message);
// Waits up to timeoutMs (-1: without end) for something to read; true when
// there is (or the stream has ended).
bool WaitReadable(int fd, int timeoutMs);

class WireWriter {
public:
    WireWriter& U8(uint8_t v) { return Raw(v); }
    WireWriter& U32(uint32_t v) { return Raw(v); }
    WireWriter& Text(std::string_view s) {
        U32(static_cast<uint32_t>(s.size()));
        out_.append(s);
        return *this;
    }
    template <class T>
    WireWriter& Raw(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        out_.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    const std::string& Bytes() const { return out_; }

private:
    std::string out_;
};

// Reads what a WireWriter wrote; after a short read every value is zero and Ok() is false.
class WireReader {
public:
    explicit WireReader(std::string_view in) : in_(in) {}
    uint8_t U8() { return Raw<uint8_t>(); }
    uint32_t U32() { return Raw<uint32_t>(); }
    std::string Text() {
        const uint32_t n = U32();
        if (!ok_ || n > in_.size() - pos_) {
            ok_ = false;
            return {};
        }
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    template <class T>
    T Raw() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v{};
        if (!ok_ || sizeof v > in_.size() - pos_) {
            ok_ = false;
            return T{};
        }
        std::memcpy(&v, in_.data() + pos_, sizeof v);
        pos_ += sizeof v;
        return v;
    }
    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && pos_ == in_.size(); }

private:
    std::string_view in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace qorvel
