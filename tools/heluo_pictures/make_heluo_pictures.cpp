// Makes the pictures of the He Tu and Luo Shu window and of the child-sex
// window: heluo.jpg (600 x 600), boy.jpg and girl.jpg (250 x 350), written
// into the folder given (resources/pictures). The boy and girl glyphs need
// the Noto Color Emoji font, the captions Noto Serif CJK.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "drawing/he_luo.h"

namespace {

QImage ChildPicture(const QColor& background, const QString& glyph, const QString& caption, const QColor& ink) {
    QImage image(250, 350, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont emoji(QStringLiteral("Noto Color Emoji"));
    emoji.setPixelSize(150);
    painter.setFont(emoji);
    painter.drawText(QRect(0, 20, 250, 213), Qt::AlignCenter, glyph);
    QFont serif(QStringLiteral("Noto Serif CJK SC"));
    serif.setPixelSize(56);
    serif.setBold(true);
    painter.setFont(serif);
    painter.setPen(ink);
    painter.drawText(QRect(0, 240, 250, 90), Qt::AlignCenter, caption);
    return image;
}

bool Save(const QImage& image, const QDir& dir, const char* name) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    if (!image.save(path, "JPEG", 90)) {
        std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_heluo_pictures <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QImage heluo = qorvel::NewHeLuoImage(600, 600);
    qorvel::DrawHeLuoCombined(heluo);
    const QImage boy =
        ChildPicture(QColor(204, 226, 246), QStringLiteral("👦"), QStringLiteral("男孩"), QColor(30, 70, 140));
    const QImage girl =
        ChildPicture(QColor(250, 214, 226), QStringLiteral("👧"), QStringLiteral("女孩"), QColor(150, 40, 90));
    return Save(heluo, dir, "heluo.jpg") && Save(boy, dir, "boy.jpg") && Save(girl, dir, "girl.jpg") ? 0 : 1;
}
