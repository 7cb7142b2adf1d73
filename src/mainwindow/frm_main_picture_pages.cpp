// The main window's four picture pages: 图解八字, 十二宫神煞, 八字命盘 and
// 流日流时, the images drawn on them after every cast, and their controls.
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "chart/vorn_ex.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/input_panel.h"
#include "platform/clock.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr const char* kBoardStyles[] = {"普通盘式", "五行盘式", "十神盘式", "用神盘式",
                                        "阴阳盘式", "生克盘式", "极简盘式"};

// A scroll box showing one picture in a label, centred while it is smaller than the box.
QScrollArea* PictureBox(const char* name, QLabel*& label) {
    auto* box = new QScrollArea;
    box->setObjectName(name);
    box->setAlignment(Qt::AlignCenter);
    box->setBackgroundRole(QPalette::Dark);
    label = new QLabel;
    label->setObjectName(QString(name) + "Image");
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setWidget(label);
    return box;
}

TShortDate DateOf(const QDateTime& t) {
    TShortDate d;
    d.Year = static_cast<int16_t>(t.date().year());
    d.Month = static_cast<int16_t>(t.date().month());
    d.Day = static_cast<int16_t>(t.date().day());
    d.Hour = static_cast<int16_t>(t.time().hour());
    d.Minute = static_cast<int16_t>(t.time().minute());
    return d;
}

}  // namespace

void TFrmMain::BuildPicturePages() {
    // 图解八字
    PanVorn = PictureBox("PanVorn", LblVorn);
    PageControl->insertTab(1, PanVorn, QStringLiteral("图解八字"));

    // 十二宫神煞
    auto* gongPage = new QWidget;
    gongPage->setObjectName("TabGong12");
    auto* gongBox = new QVBoxLayout(gongPage);
    gongBox->setContentsMargins(2, 2, 2, 2);
    auto* gongRow = new QHBoxLayout;
    gongRow->addWidget(new QLabel(QStringLiteral("流年岁数：")));
    CboGongAge = new QComboBox;
    CboGongAge->setObjectName("CboGongAge");
    for (int age = 1; age <= 150; ++age) CboGongAge->addItem(QStringLiteral("%1岁").arg(age));
    CboGongAge->setCurrentIndex(0);
    gongRow->addWidget(CboGongAge);
    gongRow->addStretch(1);
    gongBox->addLayout(gongRow);
    Pan12Gong = PictureBox("Pan12Gong", LblGong12);
    gongBox->addWidget(Pan12Gong, 1);
    PageControl->insertTab(2, gongPage, QStringLiteral("十二宫神煞"));
    connect(CboGongAge, qOverload<int>(&QComboBox::activated), this, [this](int) { CboGongAgeChange(); });

    // 八字命盘
    auto* boardPage = new QWidget;
    boardPage->setObjectName("TabMingPan");
    auto* boardBox = new QVBoxLayout(boardPage);
    boardBox->setContentsMargins(2, 2, 2, 2);
    auto* boardRow = new QHBoxLayout;
    boardRow->addWidget(new QLabel(QStringLiteral("盘式：")));
    GrpShowStyle = new QComboBox;
    GrpShowStyle->setObjectName("GrpShowStyle");
    for (const char* style : kBoardStyles) GrpShowStyle->addItem(QString::fromUtf8(style));
    GrpShowStyle->setCurrentIndex(0);
    boardRow->addWidget(GrpShowStyle);
    boardRow->addWidget(new QLabel(QStringLiteral("点击干支显示冲合关系线")));
    boardRow->addStretch(1);
    boardBox->addLayout(boardRow);
    LblYearInfo = new QLabel;
    LblYearInfo->setObjectName("LblYearInfo");
    boardBox->addWidget(LblYearInfo);
    PanMingPan = PictureBox("PanMingPan", LblVornPan);
    boardBox->addWidget(PanMingPan, 1);
    PageControl->addTab(boardPage, QStringLiteral("八字命盘"));
    connect(GrpShowStyle, qOverload<int>(&QComboBox::activated), this, [this](int) { GrpShowStyleClick(); });

    // 流日流时
    auto* flowPage = new QWidget;
    flowPage->setObjectName("TabLiuShi");
    auto* flowBox = new QVBoxLayout(flowPage);
    flowBox->setContentsMargins(2, 2, 2, 2);
    auto* flowRow = new QHBoxLayout;
    EdtFlowDate = new QDateTimeEdit;
    EdtFlowDate->setObjectName("EdtFlowDate");
    EdtFlowDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    flowRow->addWidget(EdtFlowDate);
    auto* flowChart = new QPushButton(QStringLiteral("流年盘"));
    flowChart->setObjectName("BtnFlowChart");
    flowRow->addWidget(flowChart);
    auto* flowNow = new QPushButton(QStringLiteral("现在时间"));
    flowNow->setObjectName("BtnFlowNow");
    flowRow->addWidget(flowNow);
    flowRow->addStretch(1);
    flowBox->addLayout(flowRow);
    PanLiuShi = PictureBox("PanLiuShi", LblLiuShi);
    flowBox->addWidget(PanLiuShi, 1);
    PageControl->addTab(flowPage, QStringLiteral("流日流时"));
    connect(flowChart, &QPushButton::clicked, this, [this] { BtnFlowChartClick(); });
    connect(flowNow, &QPushButton::clicked, this, [this] { BtnFlowNowClick(); });

    // The tools menu's "现在时间": the computer's time into the birth fields.
    // It opens the menu's second group, before 经纬度修改 with a separator between.
    auto* now = new QAction(QStringLiteral("现在时间"), MenuTools);
    MenuTools->insertAction(TmnuDili, now);
    MenuTools->insertSeparator(TmnuDili);
    now->setObjectName("N29");
    connect(now, &QAction::triggered, this, [this] { N29Click(); });

    for (QLabel* label : {LblGong12, LblVornPan, LblLiuShi}) label->installEventFilter(this);
    gGong12 = std::make_unique<MGong12>();
    gGong12->BindImage(&ImgGong12);
}

void TFrmMain::ShowPicture(QLabel* label, const ImageCanvas& image) {
    label->setPixmap(QPixmap::fromImage(image.Image));
    label->resize(image.Image.size());
}

bool TFrmMain::ShowPalacePicture(int age) {
    if (!gVornEx || !gGong12) return false;
    const bool drawn = ShowPalacePictureAfterCast(*gGong12, *gVornEx, age);
    ShowPicture(LblGong12, ImgGong12);
    return drawn;
}

void TFrmMain::ShowChartBoard() {
    gVornEx->DrawChartBoard(&ImgVornPan, GrpShowStyle->currentIndex());
    ShowPicture(LblVornPan, ImgVornPan);
    LblYearInfo->setText(QString::fromStdString(gVornEx->SelectedYearInfoText()));
}

bool TFrmMain::ShowFlowChart() {
    const bool drawn = gVornEx->DrawFlowChart(&ImgLiuShi);
    if (drawn) {
        ShowPicture(LblLiuShi, ImgLiuShi);
        TShortDate moment;
        gVornEx->GetFlowMoment(moment);
        EdtFlowDate->setDateTime(
            QDateTime(QDate(moment.Year, moment.Month, moment.Day), QTime(moment.Hour, moment.Minute)));
    }
    return drawn;
}

void TFrmMain::ShowPicturesAfterCast() {
    // The age of the palace picture: the engine's age, 1 outside 1..150.
    int age = gVornEx->GetCurrentAge();
    if (age < 1 || age > 150) age = 1;
    CboGongAge->setCurrentIndex(age - 1);
    ShowPalacePicture(age);
    // The diagrams the engine drew during the cast.
    ShowPicture(LblVorn, ImgVorn);
    // The board in the chosen style.
    ShowChartBoard();
    // The flow chart of the present moment.
    if (!gVornEx->SetFlowMomentNow() || !ShowFlowChart())
        prompts_.Message(gVornEx->ErrorText, "提示", Prompts::Icon::Information);
}

void TFrmMain::GrpShowStyleClick() {
    if (!chartCast || !gVornEx) {
        prompts_.Message("请先排一个正确的盘", "排盘", Prompts::Icon::Information);
        return;
    }
    ShowChartBoard();
}

void TFrmMain::CboGongAgeChange() {
    if (!chartCast || !gVornEx) {
        prompts_.Message("请先排一个正确的八字盘！", "提示", Prompts::Icon::Information);
        return;
    }
    const int age = CboGongAge->currentIndex() + 1;
    if (age < 1 || age > 150) {
        prompts_.Message("岁数在1-150岁。", "流年错误", Prompts::Icon::Error);
        return;
    }
    ShowPalacePicture(age);
}

void TFrmMain::BtnFlowChartClick() {
    if (!chartCast || !gVornEx) {
        prompts_.Message("请先输入日期，排一个正确的“八字盘”才能接着排流年盘！", "提示", Prompts::Icon::Information);
        return;
    }
    if (!gVornEx->SetFlowMoment(DateOf(EdtFlowDate->dateTime())) || !ShowFlowChart())
        prompts_.Message(gVornEx->ErrorText, "提示", Prompts::Icon::Information);
}

void TFrmMain::BtnFlowNowClick() {
    if (!chartCast || !gVornEx) {
        prompts_.Message("请先输入日期，排一个正确的“八字盘”才能接着排流年盘！", "提示", Prompts::Icon::Information);
        return;
    }
    if (!gVornEx->SetFlowMomentNow() || !ShowFlowChart())
        prompts_.Message(gVornEx->ErrorText, "提示", Prompts::Icon::Information);
}

void TFrmMain::N29Click() {
    if (!prompts_.Ask("确定要把右边出生时间改成当前电脑时间吗?", "提示", Prompts::Icon::Question)) return;
    const ClockTime now = clock_->LocalNow();
    TShortDate date;
    date.Year = static_cast<int16_t>(now.Year);
    date.Month = static_cast<int16_t>(now.Month);
    date.Day = static_cast<int16_t>(now.Day);
    date.Hour = static_cast<int16_t>(now.Hour);
    date.Minute = static_cast<int16_t>(now.Minute);
    PanInput->RdoGong->setChecked(true);
    PanInput->ShowDate(date, false);
}

void TFrmMain::PicturePressed(QLabel* label, int x, int y) {
    if (!chartCast || !gVornEx) return;
    if (label == LblVornPan) {
        gVornEx->ClickChartBoard(x, y);
        ShowPicture(LblVornPan, ImgVornPan);
        LblYearInfo->setText(QString::fromStdString(gVornEx->SelectedYearInfoText()));
    } else if (label == LblLiuShi) {
        const int code = gVornEx->ClickFlowGrid(x, y);
        if (code == 0) {
            if (!ShowFlowChart()) prompts_.Message(gVornEx->ErrorText, "提示", Prompts::Icon::Information);
        } else if (code == 1) {
            prompts_.Message(gVornEx->ErrorText, "提示", Prompts::Icon::Information);
        }
    } else if (label == LblGong12 && gGong12) {
        std::string text;
        const int code = gGong12->ClickPicture(x, y, &text);
        if (code == 0 && !text.empty()) prompts_.Message(text, "提示信息", Prompts::Icon::Information);
        if (code == 2) ShowPicture(LblGong12, ImgGong12);
    }
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && (label == LblGong12 || label == LblVornPan || label == LblLiuShi)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                PicturePressed(label, mouse->position().toPoint().x(), mouse->position().toPoint().y());
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace qorvel
