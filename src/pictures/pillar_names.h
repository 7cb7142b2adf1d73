#pragma once
#include <array>
#include <string_view>

#include "platform/num_util.h"

// Name tables of the picture models, indexed by the number modulo 10 or 12
// (index 0 holds 癸 and 亥).
namespace pictures_names {

inline constexpr std::array<std::string_view, 10> kStems = {
    "癸", "甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬"};
inline constexpr std::array<std::string_view, 12> kBranches = {
    "亥", "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌"};
inline constexpr std::array<std::string_view, 12> kGrowthPhases = {
    "长生", "沐浴", "冠带", "临官", "帝旺", "衰", "病", "死", "墓", "绝", "胎", "养"};
inline constexpr std::array<std::string_view, 10> kOrdinals = {
    "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

inline std::string_view StemName(int n) { return kStems[qorvel::floorMod(n, 10)]; }
inline std::string_view BranchName(int n) { return kBranches[qorvel::floorMod(n, 12)]; }
inline std::string_view PhaseName(int phase) { return kGrowthPhases[qorvel::floorMod(phase, 12)]; }

}  // namespace pictures_names
