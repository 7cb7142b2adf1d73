#include "drawing/font_setup.h"

#include <QCoreApplication>
#include <QFont>
#include <QStringList>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qorvel {

void InstallFontSubstitutions() {
    static bool done = false;
    if (done) return;
    done = true;
    // The monospaced family first: texts laid out in columns of blanks (the
    // chart tables, the hexagram) keep their columns on screen, in the print
    // preview, on paper and in a printed PDF.
    const QStringList cjk{QString::fromUtf8(MonospaceCjkFamily()), QString::fromUtf8(kSerifCjkFamily),
                          QString::fromUtf8(kSansCjkFamily)};
    for (const char* name : {"宋体", "新宋体", "SimSun", "NSimSun"})
        QFont::insertSubstitutions(QString::fromUtf8(name), cjk);
}

const char* MonospaceCjkFamily() { return "Noto Sans Mono CJK SC"; }

namespace {

struct FontCache {
    std::mutex lock;
    std::unordered_map<std::string, std::vector<QRawFont>> fonts;  // by face, style and em
    bool cleanupRegistered = false;
};

FontCache& Cache() {
    static FontCache* cache = new FontCache;  // never freed: its fonts go with the application
    return *cache;
}

// The fonts go with the application object, whose font engines they use.
void ClearCache() {
    FontCache& cache = Cache();
    std::lock_guard<std::mutex> hold(cache.lock);
    cache.fonts.clear();
    cache.cleanupRegistered = false;
}

QRawFont RawFont(const QStringList& families, bool bold, double em) {
    QFont font;
    font.setFamilies(families);
    font.setBold(bold);
    font.setPixelSize(100);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid()) raw.setPixelSize(em);
    return raw;
}

}  // namespace

const std::vector<QRawFont>& PictureFonts(const QString& face, bool bold, double em) {
    InstallFontSubstitutions();
    FontCache& cache = Cache();
    std::lock_guard<std::mutex> hold(cache.lock);
    if (!cache.cleanupRegistered) {
        qAddPostRoutine(ClearCache);
        cache.cleanupRegistered = true;
    }
    const std::string key =
        (face + QChar(u'|') + QChar(bold ? u'b' : u'r') + QString::number(em, 'g', 17)).toStdString();
    auto it = cache.fonts.find(key);
    if (it != cache.fonts.end()) return it->second;
    const QString serif = QString::fromUtf8(kSerifCjkFamily);
    const QString sans = QString::fromUtf8(kSansCjkFamily);
    std::vector<QRawFont> fonts;
    for (const QStringList& families : {QStringList{face, serif, sans}, QStringList{serif}, QStringList{sans}}) {
        QRawFont raw = RawFont(families, bold, em);
        if (raw.isValid()) fonts.push_back(raw);
    }
    return cache.fonts.emplace(key, std::move(fonts)).first->second;
}

}  // namespace qorvel
