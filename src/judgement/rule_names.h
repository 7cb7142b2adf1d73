#pragma once
// Names the rule tables of the judgement sections are written in: element
// codes, ten gods, ten-god groups, stems (癸 = 0) and branches (亥 = 0).
namespace qorvel::judgement::rule_names {

enum : int { kWater = 0, kWood = 1, kFire = 2, kEarth = 3, kMetal = 4 };
enum : int { kPeer, kRob, kEating, kHurting, kIndWealth, kDirWealth, kSeven, kOfficer, kOwl, kSeal };
enum : int { gPeers, gOutput, gWealth, gPower, gSeals };
enum : int { sGui, sJia, sYi, sBing, sDing, sWu, sJi, sGeng, sXin, sRen };
enum : int { bHai, bZi, bChou, bYin, bMao, bChen, bSi, bWu, bWei, bShen, bYou, bXu };

}  // namespace qorvel::judgement::rule_names
