#pragma once
#include <cstdint>

namespace qorvel::pinyin {

// The pinyin syllables: 405 records of 7 bytes, lower-case letters padded
// with zeros, numbered from 1. Numbers 1..393 run in alphabetical order, 394
// is empty, then ei, m, n, dia, cen, nou and the five syllables with ü, which
// are written with v: jv, qv, xv, lv, nv.
inline constexpr int kSyllableCount = 405;
inline constexpr int kSyllableRecord = 7;
extern const char kSyllables[kSyllableCount][kSyllableRecord];

// The syllable number of every double-byte GBK code, 0 for no reading: lead
// bytes 0x81..0xFE, trail bytes 0x40..0xFE, at
// (lead - kFirstLead) * kTrailCount + (trail - kFirstTrail). One reading per
// character. The rows A2, A3 and A6 are read by code and hold no numbers.
inline constexpr int kFirstLead = 0x81;
inline constexpr int kLastLead = 0xFE;
inline constexpr int kFirstTrail = 0x40;
inline constexpr int kLastTrail = 0xFE;
inline constexpr int kLeadCount = kLastLead - kFirstLead + 1;     // 126
inline constexpr int kTrailCount = kLastTrail - kFirstTrail + 1;  // 191
extern const uint16_t kCodeSyllables[kLeadCount * kTrailCount];

// How many codes of kCodeSyllables carry a reading.
extern const int kFilledCodes;

}  // namespace qorvel::pinyin
