/*
 * Maps the Chinese serif family names kept in settings to an installed CJK serif family, once per
 * process, and names the monospace CJK family used by the chart header.
 */
#include "mainwindow/font_setup.h"

#include <QFont>
#include <QString>

namespace qorvel {

void InstallFontSubstitutions() {
    // The static flag makes every later call return at once.
    static bool done = false;
    if (done) return;
    done = true;
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    for (const char* name : {"宋体", "新宋体", "SimSun", "NSimSun"})
        QFont::insertSubstitution(QString::fromUtf8(name), serif);
}

const char* MonospaceCjkFamily() { return "Noto Sans Mono CJK SC"; }

}  // namespace qorvel
