/*
 * PictureLabel shows a Canvas image at the image's size, refreshes itself through the canvas's
 * Changed hook and re-emits mouse events as signals. TFrmYunShi is a top-most window deleted on
 * close, with the engine's luck curves above and one month's daily curves below. The lower picture
 * is drawn by the shared MCalLiuRi, which FormShow binds to it with the engine's fortune data.
 * FormShow then fills the year list from the birth year, restores the month kept in the
 * ShownMonthLink and draws it. Each year or month change redraws and stores the month back.
 * Hovering over the upper picture shows a delayed tooltip, dragging scrolls it, and both pictures
 * can be copied, saved or printed.
 */
#include "mainwindow/frm_yun_shi.h"

#include <algorithm>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "chart/vorn_ex.h"
#include "drawing/luck_curves.h"
#include "mainwindow/desktop_services.h"
#include "mainwindow/messages.h"
#include "mainwindow/screen_fit.h"
#include "mainwindow/ui_font.h"
#include "platform/file_name.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr const char* kCaption = "运势曲线图";
constexpr const char* kHintText = "提示：重点看红线，曲线越高越好（鼠标移上去，有干支显示）";
constexpr const char* kDailyErrorMessage = "流日时间应当在出生日之后，并且岁数在150岁以内，1582年10月不可用。";
constexpr const char* kDailyErrorCaption = "流日错误";
constexpr const char* kSaveCaption = "另存为Bmp图片";
constexpr const char* kSaveFilter = "bmp格式 (*.bmp);;jpg格式 (*.jpg)";
constexpr const char* kSavedNotice = "已保存！";
constexpr const char* kSaveFailedMessage = "图片保存失败，请检查文件名和文件夹！";
constexpr const char* kPrintQuestion = "准备开始打印吗?";
constexpr const char* kPrintCaption = "打印";
constexpr const char* kPrintErrorMessage = "请检查打印机能否正常工作！";
constexpr const char* kPrintErrorCaption = "打印错误";

// The year list holds the birth year and the 149 years after it.
constexpr int kYears = 150;
// The year item chosen when the stored year falls outside the list.
constexpr int kYearItemWhenOutside = 31;
// Delay before a changed hover text is shown.
constexpr int kHintReshowMs = 300;
// The window's width at step 0, and the least height of the month picture's box.
constexpr int kDesignWidth = 1204;
constexpr int kLeastDailyHeight = 120;

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// One object, made on first call and shared by every luck window for the run.
MCalLiuRi& CalLiuRi() {
    static MCalLiuRi daily;
    return daily;
}

// ---- PictureLabel -----------------------------------------------------------------

PictureLabel::PictureLabel(int width, int height, QWidget* parent) : QLabel(parent), Canvas(width, height) {
    // A fixed size, so the scroll area scrolls over the whole canvas.
    setFixedSize(width, height);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Canvas.Changed = [this] { Refresh(); };
    Refresh();
}

void PictureLabel::Refresh() {
    // The picture may have taken another size for its font.
    if (size() != Canvas.Image.size()) setFixedSize(Canvas.Image.size());
    setPixmap(QPixmap::fromImage(Canvas.Image));
}

void PictureLabel::mousePressEvent(QMouseEvent* event) { emit mousePressed(event); }
void PictureLabel::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(event); }
void PictureLabel::mouseReleaseEvent(QMouseEvent* event) { emit mouseReleased(event); }

// ---- the window -----------------------------------------------------------------------

TFrmYunShi::TFrmYunShi(CVornEx& engine, ShownMonthLink month, Prompts& prompts, DesktopServices& desktop,
                       QWidget* parent, MCalLiuRi& daily)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      engine_(engine),
      month_(month),
      prompts_(prompts, this),
      desktop_(desktop),
      daily_(daily) {
    setObjectName("FrmYunShi");
    // Closing, Escape included, destroys the window, and the destructor then unbinds the daily
    // curves.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    QFont font("宋体");
    font.setPointSize(11);
    setFont(font);

    // The luck picture takes the height; the hint and the month boxes share
    // one row, so that the luck picture shows whole beside the main window's
    // input panel at every font step.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 2, 5, 5);
    column->setSpacing(3);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    // An initial size only; Refresh adopts the canvas size after each draw.
    Image1 = new PictureLabel(3000, 400, nullptr);
    Image1->setObjectName("Image1");
    Image1->setMouseTracking(true);
    ScrollBox1->setWidget(Image1);
    FitLuckBoxHeight();
    column->addWidget(ScrollBox1);

    Label1 = new QLabel(kHintText, this);
    Label1->setObjectName("Label1");
    // Blue through the palette: a skin's sheet then gives the hint its own readable colour.
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    Label1->setPalette(blue);
    // On two lines where the room beside the input panel is narrow (a large font step).
    Label1->setWordWrap(true);

    // Between the luck picture's hint and the boxes of the month's picture.
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::VLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    auto* boxes = new QHBoxLayout();
    CboMonth = new QComboBox(this);
    CboMonth->setObjectName("CboMonth");
    for (int m = 1; m <= 12; ++m) CboMonth->addItem(QString::number(m) + "月");
    CboMonth->setMaxVisibleItems(12);
    // June is preselected.
    CboMonth->setCurrentIndex(5);
    CboMonth->setMinimumWidth(65);
    CboYear = new QComboBox(this);
    CboYear->setObjectName("CboYear");
    CboYear->setMaxVisibleItems(25);
    CboYear->setMinimumWidth(97);
    boxes->addWidget(Label1, 1);
    boxes->addWidget(Bevel1);
    boxes->addWidget(CboMonth);
    boxes->addWidget(CboYear);
    column->addLayout(boxes);

    ScrollBox2 = new QScrollArea(this);
    ScrollBox2->setObjectName("ScrollBox2");
    ImgLiuRi = new PictureLabel(1172, 227, nullptr);
    ImgLiuRi->setObjectName("ImgLiuRi");
    ScrollBox2->setWidget(ImgLiuRi);
    // The month's picture whole while the window is high enough; a window
    // narrower than it (beside the main window's input panel) scrolls it
    // sideways, and a low one (a large font step) up and down, the luck
    // picture keeping its whole height.
    ScrollBox2->setMaximumHeight(ImgLiuRi->height() + ScrollBox2->horizontalScrollBar()->sizeHint().height() +
                                 2 * ScrollBox2->frameWidth());
    ScrollBox2->setMinimumHeight(kLeastDailyHeight);
    column->addWidget(ScrollBox2, 1);

    PopYunShi = new QMenu(this);
    MenuItem2 = PopYunShi->addAction("复制");
    MenuItem3 = PopYunShi->addAction("另存为...");
    MenuItem4 = PopYunShi->addAction("打印");
    PopLiuRi = new QMenu(this);
    MenuItem1 = PopLiuRi->addAction("复制");
    MenuItem5 = PopLiuRi->addAction("另存为...");
    MenuItem6 = PopLiuRi->addAction("打印");
    connect(MenuItem2, &QAction::triggered, this, [this] { MenuItem2Click(); });
    connect(MenuItem3, &QAction::triggered, this, [this] { MenuItem3Click(); });
    connect(MenuItem4, &QAction::triggered, this, [this] { MenuItem4Click(); });
    connect(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
    connect(MenuItem5, &QAction::triggered, this, [this] { MenuItem5Click(); });
    connect(MenuItem6, &QAction::triggered, this, [this] { MenuItem6Click(); });
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    ImgLiuRi->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopYunShi->popup(Image1->mapToGlobal(at)); });
    connect(ImgLiuRi, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopLiuRi->popup(ImgLiuRi->mapToGlobal(at)); });

    connect(Image1, &PictureLabel::mousePressed, this, [this](QMouseEvent* e) { Image1MouseDown(e); });
    connect(Image1, &PictureLabel::mouseMoved, this, [this](QMouseEvent* e) { Image1MouseMove(e); });
    connect(Image1, &PictureLabel::mouseReleased, this, [this](QMouseEvent* e) { Image1MouseUp(e); });
    hintTimer_ = new QTimer(this);
    hintTimer_->setSingleShot(true);
    // Single-shot; each change of hover text restarts it.
    hintTimer_->setInterval(kHintReshowMs);
    connect(hintTimer_, &QTimer::timeout, this, [this] { ShowHover(); });

    // Connected while the year list is empty and hasChart_ may be false; DrawChosenMonth returns
    // early until a chart is drawn.
    connect(CboYear, &QComboBox::currentIndexChanged, this, [this] { CboYearChange(); });
    connect(CboMonth, &QComboBox::currentIndexChanged, this, [this] { CboMonthChange(); });

    // FormCreate applies the font and draws the luck curves, so the sizes measured next are the
    // final ones.
    FormCreate();
    // As large as the pictures and the captions at the font the scaler has
    // set (it grows the window with the glyph; the pictures keep their size),
    // cut to the screen, and centred with its frame.
    const QSize least = column->totalMinimumSize();
    // Width is at least kDesignWidth. Height is the least height with the lower box at its maximum
    // rather than its minimum: a least height of 600 with a box minimum of 120 and maximum of 260
    // gives 740.
    resize(std::max(least.width(), kDesignWidth),
           least.height() - ScrollBox2->minimumHeight() + ScrollBox2->maximumHeight());
    FitToScreen(this);
    CentreOnScreen(this);
}

TFrmYunShi::~TFrmYunShi() {
    // The run's daily-curve object must not keep a picture that goes now.
    ReleaseDailyCurves();
}

void TFrmYunShi::ReleaseDailyCurves() {
    // Unbinds only when the shared object draws on this window's canvas, so a binding made for
    // another window stays.
    if (daily_.Image() != &ImgLiuRi->Canvas) return;
    daily_.BindImage(nullptr, nullptr);
    daily_.SetImagePlus(nullptr);
}

// pointSize() is -1 for a pixel-sized font; 11 is used then.
int TFrmYunShi::FormFontSize() const { return font().pointSize() > 0 ? font().pointSize() : 11; }

void TFrmYunShi::FormCreate() {
    if (gUiFont) gUiFont->ApplyFormFont(this);
    DrawLuckCurves();
}

void TFrmYunShi::DrawLuckCurves() {
    // The facts are kept so that hover lookups read the same chart the picture shows.
    luckFacts_ = engine_.LuckCurveFactsOf();
    engine_.DrawLuckCurve(Image1->Canvas, FormFontSize());
    Image1->Refresh();
    FitLuckBoxHeight();
    hasChart_ = true;
}

void TFrmYunShi::FitLuckBoxHeight() {
    // The whole height of the luck picture, its lines under the steps
    // included; the month's picture gives way first.
    ScrollBox1->setFixedHeight(Image1->height() + ScrollBox1->horizontalScrollBar()->sizeHint().height() +
                               2 * ScrollBox1->frameWidth());
}

// Redraws, re-enables the lists and rebinds the daily curves through FormShow.
void TFrmYunShi::ShowChart() {
    DrawLuckCurves();
    CboYear->setEnabled(true);
    CboMonth->setEnabled(true);
    FormShow();
}

void TFrmYunShi::ShowNoChart() {
    // Clears the hover state and unbinds first. The year list is emptied without signals, so
    // nothing tries to draw a month, and both canvases become white with a text.
    hasChart_ = false;
    luckFacts_ = {};
    hoverText_.clear();
    Image1->setToolTip(QString());
    ReleaseDailyCurves();
    {
        const QSignalBlocker yearBlock(CboYear);
        CboYear->clear();
    }
    CboYear->setEnabled(false);
    CboMonth->setEnabled(false);
    for (PictureLabel* picture : {Image1, ImgLiuRi}) {
        picture->Canvas.Image.fill(Qt::white);
        picture->setText(QString::fromUtf8(kNoEightChart));
    }
    ScrollBox1->horizontalScrollBar()->setValue(0);
}

void TFrmYunShi::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes; Escape with modifiers goes on to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrmYunShi::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events, raised by the window system, do not rebind or reset the lists; show
    // events raised by the program do.
    if (!event->spontaneous()) FormShow();
}

void TFrmYunShi::FormShow() {
    FortuneChartData block;
    engine_.GetFortuneChartData(block);
    daily_.SetImagePlus(engine_.ImagePlus.get());
    daily_.BindImage(&ImgLiuRi->Canvas, &block);
    birthYear_ = block.StandardDate.Year;
    {
        const QSignalBlocker yearBlock(CboYear);
        const QSignalBlocker monthBlock(CboMonth);
        CboYear->clear();
        for (int i = 0; i < kYears; ++i) CboYear->addItem(QString::number(DisplayYear(birthYear_ + i)) + "年");
        // The link's pointers are optional and store astronomical years. With birth year 1980, a
        // stored 2010 chooses item 30. A stored 1970 gives -10 and falls back to item 31, which is
        // 2011.
        const int storedYear = month_.Year ? *month_.Year : birthYear_;
        const int storedMonth = month_.Month ? *month_.Month : 6;
        const int item = storedYear - birthYear_;
        CboYear->setCurrentIndex(item >= 0 && item < kYears ? item : kYearItemWhenOutside);
        // Month 1..12 chooses its item; anything else chooses June.
        CboMonth->setCurrentIndex(storedMonth >= 1 && storedMonth <= 12 ? storedMonth - 1 : 5);
    }
    DrawChosenMonth();
}

void TFrmYunShi::CboYearChange() { DrawChosenMonth(); }

void TFrmYunShi::CboMonthChange() { DrawChosenMonth(); }

void TFrmYunShi::DrawChosenMonth() {
    if (!hasChart_) return;
    const QString text = CboYear->currentText();
    bool ok = false;
    // The display year is the text before 年. A parse failure gives -5000, which the range check
    // below refuses.
    int year = text.left(text.indexOf("年")).toInt(&ok);
    if (!ok) year = -5000;
    if (year < -4713 || year > 9999 || year == 0) {
        prompts_.Message(kYearErrorMessage, kYearErrorCaption, Prompts::Icon::Warning);
        return;
    }
    // Display numbering has no year 0, so negative years move up by one to astronomical: -1
    // becomes 0 and -4713 becomes -4712.
    if (year < 0) ++year;
    const int month = CboMonth->currentIndex() + 1;
    // A refused draw reports the error and leaves the stored month unchanged.
    if (!daily_.DrawDailyCurves(year, month, FormFontSize())) {
        prompts_.Message(kDailyErrorMessage, kDailyErrorCaption, Prompts::Icon::Error);
        return;
    }
    ImgLiuRi->Refresh();
    // Only a drawn month is written back, so the next FormShow reopens on it.
    if (month_.Year) *month_.Year = static_cast<int16_t>(year);
    if (month_.Month) *month_.Month = static_cast<int16_t>(month);
}

std::string TFrmYunShi::HoverText(int x, int y) const {
    // Empty text without a chart, so no tooltip appears.
    return hasChart_ ? LuckCurveHover(Image1->Canvas, luckFacts_, x, y) : std::string();
}

void TFrmYunShi::Image1MouseDown(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    // Global coordinates, so scrolling the picture under the mouse does not shift the reference
    // point.
    dragStart_ = event->globalPosition().toPoint();
}

void TFrmYunShi::Image1MouseMove(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QString text = q(HoverText(at.x(), at.y()));
    hoverAt_ = event->globalPosition().toPoint();
    // Only a change of text hides the current tip and restarts the delay; moving within one year's
    // text keeps it.
    if (text != hoverText_) {
        hoverText_ = text;
        Image1->setToolTip(text.trimmed());
        QToolTip::hideText();
        hintTimer_->start();  // the new year's text shows after the reshow time
    }
    if (dragging_) {
        // The picture follows the mouse: the scroll box moves the other way.
        const QPoint now = event->globalPosition().toPoint();
        const QPoint delta = now - dragStart_;
        // Moving the mouse 10 pixels right lowers the scroll value by 10, so the picture moves
        // with the mouse.
        ScrollBox1->horizontalScrollBar()->setValue(ScrollBox1->horizontalScrollBar()->value() - delta.x());
        ScrollBox1->verticalScrollBar()->setValue(ScrollBox1->verticalScrollBar()->value() - delta.y());
        // Resetting the start makes each move apply only its own step.
        dragStart_ = now;
    }
}

void TFrmYunShi::Image1MouseUp(QMouseEvent* event) {
    (void)event;
    dragging_ = false;
}

void TFrmYunShi::ShowHover() {
    // Skipped when the text is blank or the mouse has left the picture before the delay ran out.
    if (hoverText_.trimmed().isEmpty() || !Image1->underMouse()) return;
    QToolTip::showText(hoverAt_, hoverText_.trimmed(), Image1);
}

void TFrmYunShi::CopyPicture(const PictureLabel& picture) {
    if (desktop_.clipboard) desktop_.clipboard->SetImage(picture.Canvas.Image);
}

void TFrmYunShi::SavePicture(const PictureLabel& picture) {
    Prompts::FileRequest request;
    request.caption = kSaveCaption;
    request.filter = kSaveFilter;
    request.filterIndex = 0;
    int chosen = 0;
    request.chosenFilter = &chosen;
    std::string name = prompts_.SaveFile(request);
    if (name.empty()) return;
    // Filter index 1 is the second entry of kSaveFilter, the jpg one; any other choice saves a
    // bmp.
    const bool jpeg = chosen == 1;
    name = WithExtension(name, jpeg ? ".jpg" : ".bmp");
    if (!picture.Canvas.Image.save(q(name), jpeg ? "JPG" : "BMP")) {
        prompts_.Message(kSaveFailedMessage, "错误", Prompts::Icon::Error);
        return;
    }
    prompts_.Notice(kSavedNotice);
}

void TFrmYunShi::PrintPicture(const PictureLabel& picture, bool landscape) {
    if (!prompts_.Ask(kPrintQuestion, kPrintCaption, Prompts::Icon::Information)) return;
    if (!desktop_.printDialogs) return;
    QPrinter printer(QPrinter::HighResolution);
    PrintDialogs::PrintRequest request;
    request.owner = this;
    if (!desktop_.printDialogs->Print(printer, request)) return;
    // Set after the dialog, so landscape prints override the orientation chosen there.
    if (landscape) printer.setPageOrientation(QPageLayout::Landscape);
    const QImage& image = picture.Canvas.Image;
    QPainter painter;
    if (!painter.begin(&printer)) {
        prompts_.Message(kPrintErrorMessage, kPrintErrorCaption, Prompts::Icon::Error);
        return;
    }
    const int pw = painter.device()->width(), ph = painter.device()->height();
    QRect target;
    if (landscape) {
        const int w = int(0.98 * pw);
        // Landscape uses 0.98 of the page width and a height ratio of at least 0.3, centred
        // vertically. A 3000×400 image (0.133) on a 6000-wide page gets 5880×1764.
        const double a = std::max(double(image.height()) / image.width(), 0.3);
        const int h = int(w * a);
        const int left = int(0.01 * pw);
        const int top = (ph - h) / 2;
        target = QRect(left, top, w, h);
    } else {
        // Portrait uses an 8-pixel side margin, starts 30 down, and uses a height 0.295 of the
        // width whatever the image's shape.
        target = QRect(8, 30, pw - 16, int((pw - 16) * 0.295));
    }
    painter.drawImage(target, image);
    if (!painter.end()) prompts_.Message(kPrintErrorMessage, kPrintErrorCaption, Prompts::Icon::Error);
}

}  // namespace qorvel
