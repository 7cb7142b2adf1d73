/*
 * Shows one of three pictures on a single 600 x 600 image: the combined He Tu and Luo Shu picture,
 * the He Tu or the Luo Shu. Each clickable label draws its picture over picture_ and then calls
 * ShowPicture. ShowPicture copies the image into img1 as a pixmap. The window opens on the
 * combined picture.
 */
#include "mainwindow/frm_he_luo.h"

#include <QPainter>
#include <QPixmap>

#include "drawing/he_luo.h"
#include "mainwindow/click_label.h"
#include "mainwindow/knowledge_pictures.h"
#include "mainwindow/ui_font.h"

namespace qorvel {

TFrmHeLuo* FrmHeLuo = nullptr;

namespace {

// A bold, underlined 19-pixel link placed at x and y 5; adjustSize runs after the font is set so
// the label fits its text.
ClickLabel* Link(const char* text, const QColor& color, int x, QWidget* parent) {
    auto* label = new ClickLabel(QString::fromUtf8(text), parent);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(19);
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->move(x, 5);
    label->adjustSize();
    return label;
}

}  // namespace

TFrmHeLuo::TFrmHeLuo(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmHeLuo");
    setWindowTitle(QStringLiteral("河图与洛书"));
    QFont formFont(QStringLiteral("宋体"));
    formFont.setPixelSize(14);
    setFont(formFont);
    // The fixed size holds the link row and, below it, the 600 x 600 picture placed at (8, 34).
    setFixedSize(623, 650);

    Label3 = Link("河洛合图", Qt::blue, 112, this);
    Label1 = Link("河图", QColor(128, 128, 0), 256, this);
    Label2 = Link("洛书", QColor(0, 128, 0), 392, this);
    Label3->setObjectName("Label3");
    Label1->setObjectName("Label1");
    Label2->setObjectName("Label2");
    Label3->onClick = [this] { Label3Click(); };
    Label1->onClick = [this] { Label1Click(); };
    Label2->onClick = [this] { Label2Click(); };

    img1 = new QLabel(this);
    img1->setObjectName("img1");
    img1->setGeometry(8, 34, 600, 600);

    if (gUiFont) gUiFont->ApplyFormFont(this);
    // picture_ must exist before Label3Click draws into it.
    picture_ = NewHeLuoImage(600, 600);
    Label3Click();
}

void TFrmHeLuo::Label3Click() {
    // The stored picture is scaled onto the whole of picture_ with smoothing, whatever its own
    // size.
    const QImage heluo = KnowledgePicture("heluo");
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(picture_.rect(), heluo);
    painter.end();
    ShowPicture();
}

void TFrmHeLuo::Label1Click() {
    DrawHeTu(picture_);
    ShowPicture();
}

void TFrmHeLuo::Label2Click() {
    DrawLuoShu(picture_);
    ShowPicture();
}

// The label holds its own pixmap copy, so each redraw of picture_ must be copied again to be seen.
void TFrmHeLuo::ShowPicture() { img1->setPixmap(QPixmap::fromImage(picture_)); }

}  // namespace qorvel
