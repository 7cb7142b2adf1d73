/*
 * Builds the modal palace-passing luck dialog. One tab holds the picture on a label that is placed
 * by hand inside a scroll area, a second tab holds a read-only explanation, and a bottom row holds
 * an age list with step buttons. The constructor only builds the widgets. InitView must run after
 * YaYun's results are filled: it binds YaYun to the label's canvas, fills the age list from the
 * results' pillar year, draws the chosen age and sizes the window. Every age change goes through
 * CboAgeClick, every resize of the window or of the scroll viewport re-centres the picture, and
 * the pop-up menu copies the picture or prints it in landscape.
 */
#include "mainwindow/frm_ya_yun.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "chart/vorn_ex.h"
#include "chartdata/chart_tables.h"
#include "mainwindow/desktop_services.h"
#include "mainwindow/frm_yun_shi.h"
#include "mainwindow/ui_font.h"
#include "pictures/ya_yun_explanation.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr const char* kCaption = "盲派串宫压运";
constexpr const char* kPrintQuestion = "准备开始打印吗?";
constexpr const char* kPrintCaption = "打印";
constexpr const char* kPortraitMessage = "不支持纵向打印！";
constexpr const char* kPrintErrorMessage = "请检查打印机能否正常工作！";
constexpr const char* kPrintErrorCaption = "打印错误";

// Items after 命局, so a list index equals the age it shows: index 0 is 命局 and index i is i岁.
constexpr int kAges = 150;
// The least gap, in pixels, between the picture and the edge of its holder.
constexpr int kEdge = 3;
// The cap on the printed picture's height-to-width ratio.
constexpr double kMostHeightToWidth = 0.65;

}  // namespace

TFrmYaYun::TFrmYaYun(Prompts& prompts, DesktopServices& desktop, QWidget* parent)
    : QDialog(parent), prompts_(prompts), desktop_(desktop) {
    setObjectName("FrmYaYun");
    setWindowTitle(kCaption);
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    QFont font("宋体");
    font.setPointSize(11);
    setFont(font);
    resize(1026, 822);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    auto* pictureLayout = new QVBoxLayout(TabSheet1);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(TabSheet1);
    ScrollBox1->setObjectName("ScrollBox1");
    // The holder has no layout, so PlacePicture alone decides where the picture sits and how large
    // the scrolled area is.
    holder_ = new QWidget;
    holder_->setObjectName("ImgHolder");
    // A 1×1 placeholder; InitView gives it the canvas size once YaYun is bound.
    Img = new PictureLabel(1, 1, holder_);
    Img->setObjectName("Img");
    Img->move(16, 16);
    ScrollBox1->setWidget(holder_);
    pictureLayout->addWidget(ScrollBox1);
    // The viewport gets its final size only after the dialog is laid out, so the filter re-centres
    // the picture on each viewport resize.
    ScrollBox1->viewport()->installEventFilter(this);
    PageControl1->addTab(TabSheet1, "盘式");

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    auto* memoLayout = new QVBoxLayout(TabSheet2);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(TabSheet2);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Black text on its own white page, whatever the skin paints around it.
    Memo1->setStyleSheet("QPlainTextEdit#Memo1 { color: #000000; background-color: #ffffff; }");
    Memo1->setPlainText(QString::fromStdString(YaYunExplanation()));
    memoLayout->addWidget(Memo1);
    PageControl1->addTab(TabSheet2, "说明");
    PageControl1->setCurrentIndex(0);
    column->addWidget(PageControl1, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setFixedHeight(42);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(8);
    CboAge = new QComboBox(Panel1);
    CboAge->setObjectName("CboAge");
    CboAge->setMaxVisibleItems(15);
    CboAge->setMinimumWidth(145);
    Button1 = new QPushButton("上一年", Panel1);
    Button1->setObjectName("Button1");
    Button1->setMinimumWidth(75);
    Button2 = new QPushButton("下一年", Panel1);
    Button2->setObjectName("Button2");
    Button2->setMinimumWidth(75);
    row->addWidget(CboAge);
    row->addWidget(Button1);
    row->addWidget(Button2);
    row->addStretch(1);
    column->addWidget(Panel1);

    pMenuImg = new QMenu(this);
    MenuItem2 = pMenuImg->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), "复制");
    MenuItem4 = pMenuImg->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), "打印");
    connect(MenuItem2, &QAction::triggered, this, [this] { MenuItem2Click(); });
    connect(MenuItem4, &QAction::triggered, this, [this] { MenuItem4Click(); });
    Img->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Img, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pMenuImg->popup(Img->mapToGlobal(at)); });

    connect(CboAge, &QComboBox::activated, this, [this] { CboAgeClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    // The default screen size can be replaced by assigning another function. It uses the window's
    // screen, else the primary screen, else a fixed size when no screen is known.
    ScreenSize = [this] {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        return s ? s->availableGeometry().size() : QSize(1600, 1000);
    };
}

// Clears YaYun's Image pointer as the window and its picture label are destroyed.
TFrmYaYun::~TFrmYaYun() { YaYun.Image = nullptr; }

void TFrmYaYun::InitView(int32_t age) {
    // The form font is applied first so that the point size read next is the scaled one.
    if (gUiFont) gUiFont->ApplyFormFont(this);
    // pointSize() is -1 for a font set in pixels; 11 is used then.
    const int fontSize = font().pointSize() > 0 ? font().pointSize() : 11;
    YaYun.Bind(&Img->Canvas, fontSize);
    // The label takes whatever size the canvas has after Bind.
    Img->setFixedSize(Img->Canvas.Width(), Img->Canvas.Height());

    {
        // With signals blocked, filling the list and choosing the item do not draw; the one draw
        // happens in the explicit CboAgeClick below.
        const QSignalBlocker block(CboAge);
        CboAge->clear();
        CboAge->addItem("命局");
        // Age i is labelled with year PillarYear + i - 1. For example, with PillarYear 1990, 1岁
        // shows 1990 and 30岁 shows 2019, each converted to display numbering.
        for (int i = 1; i <= kAges; ++i)
            CboAge->addItem(QString("%1岁 %2年").arg(i).arg(DisplayYear(YaYun.Results.PillarYear + i - 1)));
        // A negative age or an age above 150 falls back to index 0, 命局.
        if (age < 0 || age > kAges) age = 0;
        CboAge->setCurrentIndex(age);
    }
    CboAgeClick();

    const QSize screenSize = ScreenSize();
    const int wantWidth = Img->width() + 40;
    const int wantHeight = Img->height() + Panel1->height() + 80;
    // The window wants the picture plus 40 pixels of width and the picture plus the panel plus 80
    // of height. A 900×700 picture with the 42-pixel panel asks for 940×822. If either side
    // reaches the screen's, the window fills the screen maximised instead.
    if (wantWidth < screenSize.width() && wantHeight < screenSize.height()) {
        resize(wantWidth, wantHeight);
    } else {
        resize(screenSize);
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    PlacePicture();
}

void TFrmYaYun::CboAgeClick() {
    // std::max turns -1, which means no current item, into 命局.
    YaYun.ShowAge(std::max(0, CboAge->currentIndex()));
    Img->Refresh();
}

void TFrmYaYun::StepAge(int step) {
    // The step stops at both ends. Button1 on 命局 (index 0 - 1) and Button2 on 150岁 (index 151 with
    // a count of 151) do nothing.
    const int i = CboAge->currentIndex() + step;
    if (i < 0 || i >= CboAge->count()) return;
    CboAge->setCurrentIndex(i);
    CboAgeClick();
}

void TFrmYaYun::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void TFrmYaYun::FormResize() { PlacePicture(); }

bool TFrmYaYun::eventFilter(QObject* watched, QEvent* event) {
    // The scroll box is laid out after the window: the picture follows its size.
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize) FormResize();
    return QDialog::eventFilter(watched, event);
}

void TFrmYaYun::PlacePicture() {
    const QSize box = ScrollBox1->viewport()->size();
    // Centred where the viewport is larger, else kEdge from the side. Example: a viewport of
    // 800×600 and a picture of 1000×500 give left 3 and top 50. The holder becomes max(800, 1006)
    // × max(600, 553) = 1006×600, so only the sideways bar scrolls.
    const int left = std::max(kEdge, (box.width() - Img->width()) / 2);
    const int top = std::max(kEdge, (box.height() - Img->height()) / 2);
    holder_->resize(std::max(box.width(), left + Img->width() + kEdge),
                    std::max(box.height(), top + Img->height() + kEdge));
    Img->move(left, top);
}

void TFrmYaYun::MenuItem2Click() {
    // Does nothing when no clipboard service is given.
    if (desktop_.clipboard) desktop_.clipboard->SetImage(Img->Canvas.Image);
}

QRect TFrmYaYun::PrintRect(int imageWidth, int imageHeight, int pageWidth, int pageHeight) {
    // std::max(1, …) keeps a zero width from dividing. Example: a 1000×800 image has ratio 0.8,
    // capped to 0.65. A 7000×5000 page then gives width 6720, height 4368, left 140 and top 500.
    const double r = std::min(double(imageHeight) / std::max(1, imageWidth), kMostHeightToWidth);
    const int dw = static_cast<int>(0.96 * pageWidth);
    const int dh = static_cast<int>(dw * r);
    const int left = static_cast<int>(0.02 * pageWidth);
    const int top = pageHeight / 10;
    return QRect(left, top, dw, dh);
}

void TFrmYaYun::MenuItem4Click() {
    // The user is asked first, and a missing print-dialog service ends silently.
    if (!prompts_.Ask(kPrintQuestion, kPrintCaption, Prompts::Icon::Information)) return;
    if (!desktop_.printDialogs) return;
    QPrinter printer(QPrinter::HighResolution);
    // Landscape is preset for the dialog; a portrait choice made in the dialog is refused
    // afterwards.
    printer.setPageOrientation(QPageLayout::Landscape);
    PrintDialogs::PrintRequest request;
    request.owner = this;
    request.minPage = 1;
    request.maxPage = 100;
    request.allowPageRange = true;
    request.allowSelection = true;
    if (!desktop_.printDialogs->Print(printer, request)) return;
    if (printer.pageLayout().orientation() == QPageLayout::Portrait) {
        prompts_.Notice(kPortraitMessage);
        return;
    }
    // The picture as it stands now, apart from the window's own.
    const QImage picture = Img->Canvas.Image.copy();
    QPainter painter;
    if (!painter.begin(&printer)) {
        prompts_.Message(kPrintErrorMessage, kPrintErrorCaption, Prompts::Icon::Error);
        return;
    }
    // Measured in the painter's device pixels and kept in LastPrintRect.
    LastPrintRect = PrintRect(picture.width(), picture.height(), painter.device()->width(), painter.device()->height());
    painter.drawImage(LastPrintRect, picture);
    // A failure while finishing the job is reported like a failure to start.
    if (!painter.end()) prompts_.Message(kPrintErrorMessage, kPrintErrorCaption, Prompts::Icon::Error);
}

// The window lives in a unique_ptr and is freed when this function returns after exec. A
// zero-delay timer runs whileOpen once exec's event loop is running and then rejects, which ends
// exec. Capturing whileOpen by reference holds because exec blocks inside this call, and the
// timer's context is the window itself.
void ShowPalaceLuckWindow(const CVornEx& engine, Prompts& prompts, DesktopServices& desktop, QWidget* owner,
                          const std::function<void(TFrmYaYun&)>& whileOpen) {
    auto window = std::make_unique<TFrmYaYun>(prompts, desktop, owner);
    // The engine fills YaYun's results and sex before InitView reads them for the age list and the
    // drawing.
    window->YaYun.BirthText = engine.GetResultsAndDateText(window->YaYun.Results, window->YaYun.Male);
    window->InitView(engine.GetCurrentAge());
    if (whileOpen) {
        TFrmYaYun* open = window.get();
        QTimer::singleShot(0, open, [open, &whileOpen] {
            whileOpen(*open);
            open->reject();
        });
    }
    window->exec();
}

}  // namespace qorvel
