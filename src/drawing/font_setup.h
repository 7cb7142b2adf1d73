#pragma once
#include <QRawFont>
#include <QString>
#include <vector>

namespace qorvel {

// The CJK faces that stand in for missing ones, in order.
inline constexpr const char* kSerifCjkFamily = "Noto Serif CJK SC";
inline constexpr const char* kSansCjkFamily = "Noto Sans CJK SC";

// Settings, windows, reports and pictures keep the face "宋体"; this maps it
// (and "新宋体", "SimSun", "NSimSun") once for the whole program to the
// installed CJK faces: the monospaced family (Chinese exactly twice as wide as
// ASCII) first, then "Noto Serif CJK SC", then "Noto Sans CJK SC". The program
// entry calls it right after the application object exists; calling it again
// does nothing more.
void InstallFontSubstitutions();

// The family that shows Chinese exactly twice as wide as ASCII (chart header).
const char* MonospaceCjkFamily();

// The fonts a picture text of this face is drawn in, at em pixels: the face
// itself (through the substitutions; a missing face becomes a CJK face),
// then the CJK faces for characters it lacks. Needs the application object;
// kept for the run of the application.
const std::vector<QRawFont>& PictureFonts(const QString& face, bool bold, double em);

}  // namespace qorvel
