#include "mainwindow/frm_huai_yun.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

#include "mainwindow/knowledge_pictures.h"
#include "mainwindow/ui_font.h"
#include "windowmodels/child_sex_table.h"
#include "windowmodels/prompts.h"

namespace qorvel {

TFrmHuaiYun* FrmHuaiYun = nullptr;

namespace {

QFont Song(int pixels, bool bold = false) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

TFrmHuaiYun::TFrmHuaiYun(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName("FrmHuaiYun");
    setWindowTitle(QStringLiteral("测怀孕"));
    setFont(Song(16));
    setFixedSize(482, 407);

    Label1 = new QLabel(QStringLiteral("清宫珍藏生男生女预计术 "), this);
    Label1->setFont(Song(21, true));
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);
    Label1->setGeometry(10, 8, 462, 28);
    Label1->setAlignment(Qt::AlignCenter);

    Img = new QLabel(this);
    Img->setObjectName("Img");
    Img->setGeometry(12, 46, 250, 350);

    Label2 = new QLabel(QStringLiteral("母亲年龄（虚岁） "), this);
    Label2->setGeometry(276, 46, 196, 22);

    CboAge = new QComboBox(this);
    CboAge->setObjectName("CboAge");
    CboAge->setGeometry(276, 72, 196, 28);
    CboAge->setMaxVisibleItems(15);
    for (const std::string& item : ChildSexAgeItems()) CboAge->addItem(QString::fromStdString(item));
    CboAge->setCurrentIndex(7);

    LstMonth = new QListWidget(this);
    LstMonth->setObjectName("LstMonth");
    LstMonth->setGeometry(276, 106, 196, 226);
    for (const std::string& item : ChildSexMonthItems()) LstMonth->addItem(QString::fromStdString(item));
    LstMonth->setCurrentRow(1);

    TxtSex = new QLabel(this);
    TxtSex->setObjectName("TxtSex");
    TxtSex->setGeometry(276, 340, 196, 56);
    TxtSex->setAutoFillBackground(true);
    TxtSex->setWordWrap(true);
    TxtSex->setFont(Song(16, true));
    QPalette answer = TxtSex->palette();
    answer.setColor(QPalette::Window, Qt::white);
    answer.setColor(QPalette::WindowText, Qt::red);
    TxtSex->setPalette(answer);

    if (gUiFont) gUiFont->ApplyFormFont(this);
    PredictChildSex();
    connect(CboAge, &QComboBox::activated, this, [this] { PredictChildSex(); });
    connect(LstMonth, &QListWidget::currentRowChanged, this, [this] { PredictChildSex(); });
}

void TFrmHuaiYun::PredictChildSex() {
    ChildSexAnswer answer;
    std::string error;
    if (!qorvel::PredictChildSex(CboAge->currentText().toStdString(), LstMonth->currentRow(), &answer, &error)) {
        prompts_.Message(error, kChildSexErrorCaption, Prompts::Icon::Warning);
        CboAge->setFocus();
        return;
    }
    TxtSex->setText(QString::fromStdString(answer.text));
    showsBoy_ = answer.boy;
    const QImage picture = KnowledgePicture(answer.boy ? "boy" : "girl");
    Img->setPixmap(QPixmap::fromImage(picture.scaled(Img->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace qorvel
