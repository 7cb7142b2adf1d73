#include "mainwindow/frm_huai_yun.h"

#include <algorithm>

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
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

// The picture's size, and the least width of the side beside it.
const QSize kPicture(250, 350);
constexpr int kSideWidth = 196;

// The height that shows every row of a list.
int RowsHeight(const QListWidget& list) {
    int rows = 0;
    for (int i = 0; i < list.count(); ++i) rows += list.sizeHintForRow(i);
    return rows + 2 * list.frameWidth();
}

}  // namespace

TFrmHuaiYun::TFrmHuaiYun(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName("FrmHuaiYun");
    setWindowTitle(QStringLiteral("测怀孕"));
    setFont(Song(16));

    Label1 = new QLabel(QStringLiteral("清宫珍藏生男生女预计术 "), this);
    Label1->setFont(Song(21, true));
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);
    Label1->setAlignment(Qt::AlignCenter);

    Img = new QLabel(this);
    Img->setObjectName("Img");
    Img->setFixedSize(kPicture);

    Label2 = new QLabel(QStringLiteral("母亲年龄（虚岁） "), this);

    CboAge = new QComboBox(this);
    CboAge->setObjectName("CboAge");
    CboAge->setMaxVisibleItems(15);
    for (const std::string& item : ChildSexAgeItems()) CboAge->addItem(QString::fromStdString(item));
    CboAge->setCurrentIndex(7);

    LstMonth = new QListWidget(this);
    LstMonth->setObjectName("LstMonth");
    for (const std::string& item : ChildSexMonthItems()) LstMonth->addItem(QString::fromStdString(item));
    LstMonth->setCurrentRow(1);

    TxtSex = new QLabel(this);
    TxtSex->setObjectName("TxtSex");
    TxtSex->setAutoFillBackground(true);
    TxtSex->setWordWrap(true);
    TxtSex->setFont(Song(16, true));
    QPalette answer = TxtSex->palette();
    answer.setColor(QPalette::Window, Qt::white);
    answer.setColor(QPalette::WindowText, Qt::red);
    TxtSex->setPalette(answer);

    // The title over the picture and, beside it, the age, the months and the
    // answer; the layout gives each the room of its font.
    auto* side = new QVBoxLayout;
    side->addWidget(Label2);
    side->addWidget(CboAge);
    side->addWidget(LstMonth);
    side->addWidget(TxtSex);
    side->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(Img, 0, Qt::AlignTop);
    row->addLayout(side, 1);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(10, 8, 10, 10);
    whole->setSizeConstraint(QLayout::SetFixedSize);
    whole->addWidget(Label1);
    whole->addLayout(row);

    if (gUiFont) gUiFont->ApplyFormFont(this);
    FitToFont();
    PredictChildSex();
    connect(CboAge, &QComboBox::activated, this, [this] { PredictChildSex(); });
    connect(LstMonth, &QListWidget::currentRowChanged, this, [this] { PredictChildSex(); });
}

void TFrmHuaiYun::FitToFont() {
    // Every month in sight at once, whatever the height of a row (the font,
    // a skin's padding); the answer keeps two lines and the side its
    // design's width at least.
    ensurePolished();  // the skin's sheet sets the rows' padding
    LstMonth->setFixedHeight(RowsHeight(*LstMonth));
    const int width = std::max({kSideWidth, Label2->sizeHint().width(), LstMonth->sizeHintForColumn(0) + 8,
                                TxtSex->fontMetrics().horizontalAdvance(QStringLiteral("国")) * 8});
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, CboAge, LstMonth, TxtSex}) w->setFixedWidth(width);
    TxtSex->setMinimumHeight(2 * TxtSex->fontMetrics().lineSpacing() + 8);
}

void TFrmHuaiYun::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A skin's sheet changes the rows' height.
    if (event->type() == QEvent::StyleChange && LstMonth) LstMonth->setFixedHeight(RowsHeight(*LstMonth));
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
