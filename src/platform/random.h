#pragma once
#include <cstdint>
#include <deque>

namespace qorvel {

// The program's pseudo-random generator: the runtime library's linear
// congruential generator (seed * 22695477 + 1); a draw is bits 16..30 of the
// new seed, 0..32767.
class Random {
public:
    static constexpr int kDrawMax = 0x7fff;

    virtual ~Random() = default;
    virtual void Seed(uint32_t seed) { seed_ = seed; }
    // The next draw, 0..32767.
    virtual int Next() {
        seed_ = seed_ * 22695477u + 1u;
        return static_cast<int>((seed_ >> 16) & 0x7fffu);
    }
    // The generator's state: seeding another generator with it continues this one's sequence.
    uint32_t State() const { return seed_; }
    // 0..n-1 scaled from one draw; 0 for n <= 0.
    int Below(int n) {
        if (n <= 0) return 0;
        return static_cast<int>((static_cast<int64_t>(Next()) * n) >> 15);
    }

private:
    uint32_t seed_ = 1;
};

// The test double: answers a fixed sequence of draws, then 0.
class FixedRandom final : public Random {
public:
    explicit FixedRandom(std::deque<int> draws) : draws_(std::move(draws)) {}
    void Seed(uint32_t) override {}
    int Next() override {
        if (draws_.empty()) return 0;
        const int v = draws_.front() & kDrawMax;
        draws_.pop_front();
        return v;
    }

private:
    std::deque<int> draws_;
};

// The program's generator for the run (the extended search draws from it);
// the main window seeds it once at its first show. Scripts use their own.
Random& ProgramRandom();

}  // namespace qorvel
