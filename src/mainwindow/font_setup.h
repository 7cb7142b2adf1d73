#pragma once

namespace qorvel {

// Settings keep the font name "宋体"; this maps it to the installed CJK fonts
// ("Noto Serif CJK SC"). The program entry calls it right after the
// application object exists; calling it again does nothing more.
void InstallFontSubstitutions();

// The family that shows Chinese exactly twice as wide as ASCII (chart header).
const char* MonospaceCjkFamily();

}  // namespace qorvel
