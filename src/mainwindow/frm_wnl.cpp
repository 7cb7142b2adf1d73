/*
 * Implements a calendar window that stays on top. A year field, a year spinner and month, day,
 * hour and minute lists select a moment. DrawMonth checks the year and builds a MonthPage with
 * BuildMonthPage from the shared dates and YearTerms; PaintPage then draws that page into Picture,
 * shown by Img, and ShowPillars fills the heading and the memos. LoadYearTerms must run before
 * DrawMonth whenever the year changes. A click on a day selects it and moves CurrentJD into LastJD
 * for the day-count panel, which can also jump a number of days. filling_ stops list changes made
 * by code from redrawing once per list.
 */
#include "mainwindow/frm_wnl.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "mainwindow/screen_fit.h"
#include "mainwindow/ui_font.h"
#include "mainwindow/up_down.h"
#include "platform/clock.h"
#include "windowmodels/prompts.h"

namespace qorvel {

// Cleared by closeEvent when this window closes.
QPointer<TFrmWnl> FrmWnl;

// One function-local instance, built on the first call and shared by every caller in the program.
MYiDateEx& CalendarDates() {
    static MYiDateEx dates;
    return dates;
}

namespace {

const QColor kLightYellow(255, 255, 200);  // 13172735
constexpr const char* kYearRangeMessage = "年份在-4713 到 9999年之间，并且没有公元0年";
constexpr const char* kYearRangeCaption = "年份不对";
constexpr const char* kYearKeyMessage = "年份在-4713 到 9999之间";
constexpr const char* kNoDayMessage = "不存在这个日期，请重新输入！";
constexpr const char* kNoDayCaption = "日期不对";
constexpr const char* kClickFirstMessage = "请先点击一个日期！";

// Passes the byte length explicitly, so the whole std::string is converted.
QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// Memo texts are kept with CR LF line ends; the memo shows plain lines.
QString MemoText(const std::string& s) { return q(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Item i shows first + i plus the unit. The month and day lists therefore map index + 1 to the
// value, and the hour and minute lists map the index itself, which SetLists, DrawMonth and
// BtnPaiClick rely on.
QComboBox* List(QWidget* parent, const char* name, int first, int last, const char* unit, int shown) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (int i = first; i <= last; ++i) box->addItem(QString::number(i) + QString::fromUtf8(unit));
    box->setMaxVisibleItems(shown);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(13);
    f.setBold(true);
    box->setFont(f);
    return box;
}

// A pixelSize of 0 keeps the parent's font size; the colours are set on the palette's Text and
// Base roles.
QPlainTextEdit* Memo(QWidget* parent, const char* name, const QColor& text, int pixelSize, bool bold,
                     const QColor& background) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    QFont f = parent->font();
    if (pixelSize > 0) f.setPixelSize(pixelSize);
    f.setBold(bold);
    memo->setFont(f);
    QPalette p = memo->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, background);
    memo->setPalette(p);
    return memo;
}

// The design's page and memo width, kept at step 0 and below.
const QSize kDesignPage(450, 330);
constexpr int kDesignMemoWidth = 240;
// A memo is as wide as this many glyphs of the window's font, and never
// narrower than the design.
constexpr int kMemoGlyphs = 10;
// Room around the texts of a cell.
constexpr int kCellPadding = 8;

// Sized in points, the unit that PaintPage and the cell sizes from BuildMonthPage use.
QFont CellFont(int pointSize) {
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(pointSize);
    return f;
}

std::string DateText(const char* label, MYiDateEx& dates, double jd) {
    TShortDate d;
    // jd == -1 marks a date not yet chosen; both that and a failed conversion give an empty text,
    // so the label goes blank.
    if (jd == -1 || !dates.JDToDate(jd, d)) return {};
    char buffer[64];
    // The year is zero-padded to four digits, and the month and day to two.
    std::snprintf(buffer, sizeof buffer, "%s%04d-%02d-%02d", label, DisplayYear(d.Year), d.Month, d.Day);
    return buffer;
}

}  // namespace

TFrmWnl::TFrmWnl(Prompts& prompts, const Clock& clock, std::function<void(const CalendarMoment&)> castInMain,
                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      prompts_(prompts, this),
      clock_(clock),
      castInMain_(std::move(castInMain)) {
    setObjectName("FrmWnl");
    setWindowTitle(QStringLiteral("Qorvel万年历"));
    // Closing deletes the window, and closing it never quits the application.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont formFont(QStringLiteral("宋体"));
    formFont.setPointSize(9);
    setFont(formFont);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kLightYellow);
    setPalette(pal);
    setAutoFillBackground(true);

    LabShow = new QLabel(this);
    LabShow->setObjectName("LabShow");
    QFont labFont = font();
    labFont.setPixelSize(16);
    labFont.setBold(true);
    LabShow->setFont(labFont);
    LabShow->setAlignment(Qt::AlignCenter);
    LabShow->setMinimumWidth(120);
    const auto arrow = [this](const char* name, Qt::ArrowType type, const char* hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setArrowType(type);
        b->setToolTip(QString::fromUtf8(hint));
        return b;
    };
    BitBtn2 = arrow("BitBtn2", Qt::LeftArrow, "上一月");
    BitBtn1 = arrow("BitBtn1", Qt::RightArrow, "下一月");
    BtoNow = new QToolButton(this);
    BtoNow->setObjectName("BtoNow");
    BtoNow->setAutoRaise(true);
    BtoNow->setText(QStringLiteral("今"));
    BtoNow->setToolTip(QStringLiteral("当前时间"));
    EdtYear = new QLineEdit(QStringLiteral("1900"), this);
    EdtYear->setObjectName("EdtYear");
    EdtYear->setMaxLength(5);
    // Sized to hold "-00000": a sign plus digits, the five characters that setMaxLength allows.
    EdtYear->setFixedWidth(EdtYear->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) + 12);
    UpYear = new TUpDown(this);
    UpYear->setObjectName("UpYear");
    UpYear->SetRange(kCalendarMinYear + 1, kCalendarMaxYear);
    CboM = List(this, "CboM", 1, 12, "月", 12);
    CboD = List(this, "CboD", 1, 31, "日", 31);
    CboH = List(this, "CboH", 0, 23, "时", 24);
    CboMinute = List(this, "CboMinute", 0, 59, "分", 31);

    // The month page is drawn into Picture and shown here. The event filter routes presses on it
    // to ImgMouseDown.
    Img = new QLabel(this);
    Img->setObjectName("Img");
    Img->setFixedSize(Picture.size());
    Img->setCursor(Qt::PointingHandCursor);
    Img->installEventFilter(this);

    MeoTitle = Memo(this, "MeoTitle", QColor(0, 0, 255), 16, true, QColor(192, 192, 192));
    MeoJie = Memo(this, "MeoJie", QColor(255, 0, 0), 0, false, Qt::white);
    MeoGanZhi = Memo(this, "MeoGanZhi", QColor(0, 0, 255), 15, false, Qt::white);
    BtnPai = new QPushButton(QStringLiteral("排盘"), this);
    BtnPai->setObjectName("BtnPai");
    BitBtn3 = new QPushButton(QStringLiteral("- -"), this);
    BitBtn3->setObjectName("BitBtn3");
    BitBtn3->setToolTip(QStringLiteral("间隔日期"));

    PanRange = new QWidget(this);
    PanRange->setObjectName("PanRange");
    TxtLast = new QLabel(QStringLiteral("日期："), PanRange);
    TxtLast->setObjectName("TxtLast");
    TxtCurrent = new QLabel(QStringLiteral("日期："), PanRange);
    TxtCurrent->setObjectName("TxtCurrent");
    QPalette red = TxtCurrent->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    TxtCurrent->setPalette(red);
    EdtRange = new QLineEdit(PanRange);
    EdtRange->setObjectName("EdtRange");
    BtoRange = new QPushButton(QStringLiteral("跳转"), PanRange);
    BtoRange->setObjectName("BtoRange");
    auto* rangeLayout = new QVBoxLayout(PanRange);
    rangeLayout->setContentsMargins(6, 0, 0, 0);
    rangeLayout->addWidget(TxtLast);
    rangeLayout->addWidget(TxtCurrent);
    rangeLayout->addWidget(new QLabel(QStringLiteral("间隔天数"), PanRange));
    auto* jump = new QHBoxLayout;
    jump->addWidget(EdtRange);
    jump->addWidget(BtoRange);
    rangeLayout->addLayout(jump);
    rangeLayout->addStretch(1);

    // Left: the month and the moment's lists over the grid; right: the memos
    // and the buttons; the day-count panel beside them when it is shown.
    auto* monthRow = new QHBoxLayout;
    monthRow->addWidget(BitBtn2);
    monthRow->addWidget(LabShow, 1);
    monthRow->addWidget(BitBtn1);
    monthRow->addWidget(BtoNow);
    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(3);
    listRow->addWidget(EdtYear);
    listRow->addWidget(UpYear);
    listRow->addWidget(CboM);
    listRow->addWidget(CboD);
    listRow->addWidget(CboH);
    listRow->addWidget(CboMinute);
    listRow->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(monthRow);
    left->addLayout(listRow);
    left->addWidget(Img);
    left->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnPai);
    buttons->addWidget(BitBtn3);
    // The day-count panel goes under the buttons, so that showing it never
    // widens the window beyond the screen at a large font step.
    auto* right = new QVBoxLayout;
    right->addWidget(MeoTitle, 3);
    right->addWidget(MeoJie, 3);
    right->addWidget(MeoGanZhi, 3);
    right->addLayout(buttons);
    right->addWidget(PanRange);
    auto* whole = new QHBoxLayout(this);
    whole->setSizeConstraint(QLayout::SetFixedSize);
    whole->addLayout(left);
    whole->addLayout(right);

    // Either arrow of the spinner takes the same path; UpYearClick reads the new position.
    UpYear->clicked = [this](TUpDown::Button) { UpYearClick(); };
    connect(BitBtn2, &QToolButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BtoNow, &QToolButton::clicked, this, [this] { BtoNowClick(); });
    connect(EdtYear, &QLineEdit::returnPressed, this, [this] { EdtYearKeyPress(); });
    for (QComboBox* box : {CboM, CboD, CboH, CboMinute})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            // Any list change redraws the month, unless SetLists or a month button is setting the
            // lists.
            if (!filling_) DrawMonth();
        });
    connect(BtnPai, &QPushButton::clicked, this, [this] { BtnPaiClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BtoRange, &QPushButton::clicked, this, [this] { BtoRangeClick(); });
    connect(EdtRange, &QLineEdit::returnPressed, this, [this] { BtoRangeClick(); });

    // Runs last, because it measures and sizes widgets that are built above.
    FormCreate();
}

TFrmWnl::~TFrmWnl() = default;

// The font is applied first so that FitToFont measures with it. SetCompact then applies the panel
// state held in Compact before the window is sized and centred.
void TFrmWnl::FormCreate() {
    if (gUiFont) gUiFont->ApplyFormFont(this);
    FitToFont();
    Picture.fill(kLightYellow);
    Img->setPixmap(QPixmap::fromImage(Picture));
    SetCompact(Compact);
    adjustSize();
    CentreOnScreen(this);
}

QSize TFrmWnl::CellSize() const {
    // The widest texts a cell and a weekday head can hold, at the sizes the
    // page draws them with.
    const int base = font().pointSize() > 0 ? font().pointSize() : 9;
    const struct {
        const char* text;
        int size;
    } kWidest[] = {
        {"星期一", base + 3},
        {"12月 冬至", base + 1},
        {"12月", base + 5},
        {"十二月初十", base},
        {"闰十二月廿九", kMonthCellSmallSize},
    };
    int width = 0;
    for (const auto& widest : kWidest)
        width = std::max(width, QFontMetrics(CellFont(widest.size), &Picture).horizontalAdvance(q(widest.text)));
    // A day's two texts each take half the cell, the day number being the
    // taller; a text is drawn centred, its glyphs' height within the half.
    const int half = QFontMetrics(CellFont(base + 5), &Picture).tightBoundingRect(QStringLiteral("国")).height();
    // Four pixels are added to the widest text, and each half of the cell gets 8 pixels. A glyph
    // height of 12 gives a cell height of 2 × (12 + 8) = 40.
    return {width + kCellPadding / 2, 2 * (half + kCellPadding)};
}

void TFrmWnl::FitToFont() {
    // The page, the year field and the memos take the room of the font the
    // scaler has set; at step 0 they keep the design's sizes.
    const QSize cell = CellSize();
    // One cell per grid column and row, but never smaller than the design page of 450 × 330.
    // Picture is reallocated only when the size changes.
    const QSize page = QSize(cell.width() * kMonthGridColumns, cell.height() * kMonthGridRows).expandedTo(kDesignPage);
    if (page != Picture.size()) Picture = QImage(page, QImage::Format_RGB32);
    Img->setFixedSize(Picture.size());
    EdtYear->setFixedWidth(EdtYear->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) + 12);
    // The right column is as wide as ten glyphs, and as a day-count date.
    const int glyph = fontMetrics().horizontalAdvance(QStringLiteral("国"));
    // The widest of the design width, ten glyphs and a full day-count date with its label.
    const int column =
        std::max({kDesignMemoWidth, kMemoGlyphs * glyph,
                  TxtCurrent->fontMetrics().horizontalAdvance(QStringLiteral("当前日期：-0000-00-00")) + 12});
    // Each memo shows its lines whole: the eras and the animal (three lines
    // as they wrap), the month's two terms each with a blank line after it,
    // the four pillars; half a line spare.
    const std::pair<QPlainTextEdit*, int> memos[] = {{MeoTitle, 3}, {MeoJie, 5}, {MeoGanZhi, 4}};
    for (const auto& [memo, lines] : memos) {
        memo->setFixedWidth(column);
        const int spacing = memo->fontMetrics().lineSpacing();
        // With a line spacing of 16, 3 lines, a frame of 1 and a margin of 4, the result is 48 + 8
        // + 2 × 5 = 66 pixels.
        memo->setMinimumHeight(lines * spacing + spacing / 2 +
                               2 * (memo->frameWidth() + int(memo->document()->documentMargin())));
    }
    PanRange->setFixedWidth(column);
}

void TFrmWnl::closeEvent(QCloseEvent* event) {
    // Clears the global only when it points here. WA_DeleteOnClose then frees the window.
    if (FrmWnl == this) FrmWnl = nullptr;
    event->accept();
}

bool TFrmWnl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Img && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            ImgMouseDown(mouse->position().toPoint().x(), mouse->position().toPoint().y());
        // Every press on Img is consumed, but only the left button selects a day.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int TFrmWnl::TypedYear(int fallback) const {
    bool ok = false;
    const int y = EdtYear->text().trimmed().toInt(&ok);
    // Returns the fallback when the field is not an integer after trimming.
    return ok ? y : fallback;
}

void TFrmWnl::SetYearControls(int displayYear) {
    EdtYear->setText(QString::number(displayYear));
    // The field shows the display year, while the spinner holds AstronomicalYear of it.
    UpYear->SetPosition(AstronomicalYear(displayYear));
}

void TFrmWnl::SetLists(int month, int day, int hour, int minute) {
    // With filling_ set, the four index changes do not redraw; the caller redraws once. month and
    // day are 1-based, and hour and minute map directly to indexes.
    filling_ = true;
    CboM->setCurrentIndex(month - 1);
    CboD->setCurrentIndex(day - 1);
    CboH->setCurrentIndex(hour);
    CboMinute->setCurrentIndex(minute);
    filling_ = false;
}

void TFrmWnl::SetCompact(bool flag) {
    PanRange->setVisible(!flag);
    Compact = flag;
    // On a screen too low for both (a large font step) the day count takes
    // the place of the terms while it is shown.
    MeoJie->setVisible(true);
    if (!flag) {
        // activate() updates the size hint after PanRange's visibility changes.
        layout()->activate();
        if (layout()->totalSizeHint().height() > ScreenRoom(this).height()) MeoJie->setVisible(false);
    }
    adjustSize();
    // A window grown downwards moves back onto the screen.
    if (isVisible()) FitWindowToScreen(this);
}

// Uses year 1900 when the field cannot be read.
void TFrmWnl::LoadYearTerms() { YearTerms = CalendarDates().TermsOfYear(AstronomicalYear(TypedYear(1900))); }

// Builds into a local page and keeps ShownDate and Page only on success, so a rejected year or day
// leaves the previous month shown.
bool TFrmWnl::DrawMonth() {
    const int y = TypedYear(0);
    if (!IsCalendarYear(y)) {
        prompts_.Message(kYearRangeMessage, kYearRangeCaption, Prompts::Icon::Error);
        return false;
    }
    // Lists are zero-based, so month and day add 1 and hour and minute are taken as they are.
    const TShortDate shown{static_cast<int16_t>(AstronomicalYear(y)), static_cast<int16_t>(CboM->currentIndex() + 1),
                           static_cast<int16_t>(CboD->currentIndex() + 1), static_cast<int16_t>(CboH->currentIndex()),
                           static_cast<int16_t>(CboMinute->currentIndex())};
    MonthPage page;
    const int baseSize = font().pointSize() > 0 ? font().pointSize() : 9;
    switch (BuildMonthPage(CalendarDates(), shown, YearTerms, baseSize, page)) {
        case MonthPageError::Year:
            prompts_.Message(kYearRangeMessage, kYearRangeCaption, Prompts::Icon::Error);
            return false;
        case MonthPageError::Day:
            prompts_.Message(kNoDayMessage, kNoDayCaption, Prompts::Icon::Information);
            return false;
        case MonthPageError::None: break;
    }
    ShownDate = shown;
    Page = std::move(page);
    UpYear->SetPosition(shown.Year);
    MeoJie->setPlainText(MemoText(Page.TermText));
    PaintPage();
    ShowPillars();
    return true;
}

void TFrmWnl::PaintPage() {
    Picture.fill(kLightYellow);
    QPainter p(&Picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Integer division: every cell has the same size, and any remainder is left at the right and
    // bottom edges.
    const int w = Picture.width() / kMonthGridColumns;
    const int h = Picture.height() / kMonthGridRows;
    const int baseSize = font().pointSize() > 0 ? font().pointSize() : 9;
    QFont f = CellFont(baseSize + 3);
    p.setFont(f);
    static const char* const kWeekdays[7] = {"一", "二", "三", "四", "五", "六", "日"};
    for (int c = 0; c < kMonthGridColumns; ++c) {
        // Columns 0 to 4 get green heads and the last two get red ones.
        p.setPen(c < 5 ? QColor(0, 128, 0) : QColor(255, 0, 0));
        p.drawText(QRect(c * w, 0, w, h), Qt::AlignCenter | Qt::TextDontClip,
                   QStringLiteral("星期") + QString::fromUtf8(kWeekdays[c]));
    }
    p.setPen(Qt::black);
    for (int r = 1; r < kMonthGridRows; ++r) p.drawLine(0, r * h, Picture.width(), r * h);
    for (int c = 1; c < kMonthGridColumns; ++c) p.drawLine(c * w, 0, c * w, Picture.height());
    for (const MonthCell& cell : Page.Cells) {
        const QRect box(cell.Column * w, cell.Row * h, w, h);
        const QColor colour = cell.Colour == CellColour::Red ? QColor(255, 0, 0) : QColor(0, 0, 255);
        p.setPen(colour);
        f.setPointSize(cell.UpperSize);
        p.setFont(f);
        p.drawText(QRect(box.left(), box.top(), w, h / 2), Qt::AlignCenter | Qt::TextDontClip, q(cell.Upper));
        f.setPointSize(cell.LowerSize);
        p.setFont(f);
        // The lower half takes h - h / 2 so that an odd height is used in full; with h = 41, the
        // halves are 20 and 21.
        p.drawText(QRect(box.left(), box.top() + h / 2, w, h - h / 2), Qt::AlignCenter | Qt::TextDontClip,
                   q(cell.Lower));
        if (cell.Selected) {
            p.setPen(QPen(Qt::red, 3));
            p.setBrush(Qt::NoBrush);
            // The frame is inset 2 pixels so that the 3-pixel pen stays inside the cell and off
            // the grid lines.
            p.drawRect(box.adjusted(2, 2, -2, -2));
        }
    }
    // Painting ends before Picture is converted into Img's pixmap.
    p.end();
    Img->setPixmap(QPixmap::fromImage(Picture));
}

void TFrmWnl::ShowPillars() {
    // Takes its texts from ShownDate, so it shows the last moment that DrawMonth accepted.
    const CalendarMomentTexts texts = MomentTexts(CalendarDates(), ShownDate);
    LabShow->setText(q(texts.Label));
    MeoTitle->setPlainText(MemoText(texts.Eras));
    MeoGanZhi->setPlainText(MemoText(texts.Pillars));
}

void TFrmWnl::ShowRange() {
    MYiDateEx& dates = CalendarDates();
    TxtLast->setText(q(DateText("上次日期：", dates, LastJD)));
    TxtCurrent->setText(q(DateText("当前日期：", dates, CurrentJD)));
    // The count stays empty until an earlier date exists.
    EdtRange->setText(LastJD == -1 ? QString() : QString::number(DayDifference(LastJD, CurrentJD)));
}

// date.Year here is a display year; it is converted for the spinner and for the noon date.
void TFrmWnl::GoToDate(const TShortDate& date) {
    SetYearControls(date.Year);
    SetLists(date.Month, date.Day, date.Hour, date.Minute);
    LoadYearTerms();
    DrawMonth();
    const TShortDate noon{static_cast<int16_t>(AstronomicalYear(date.Year)), date.Month, date.Day, 12, 0};
    // CurrentJD is taken at noon on the day, the same time that ImgMouseDown uses.
    CurrentJD = CalendarDates().DateToJD(noon);
    ShowRange();
}

void TFrmWnl::UpYearClick() {
    // The spinner holds the astronomical year, and the field gets the display year.
    EdtYear->setText(QString::number(DisplayYear(UpYear->Position())));
    LoadYearTerms();
    DrawMonth();
}

void TFrmWnl::BitBtn2Click() {
    int year = TypedYear(0);
    int month = CboM->currentIndex() + 1;
    // Stops at the first month of the earliest year.
    if (year == kCalendarMinYear && month == 1) return;
    if (month == 1) {
        // Steps back a year without passing through year 0: going back from January of year 1
        // leads to December of year -1.
        year = year == 1 ? -1 : year - 1;
        SetYearControls(year);
        LoadYearTerms();
        month = 12;
    } else {
        --month;
    }
    filling_ = true;
    CboM->setCurrentIndex(month - 1);
    // Every month has a day 1, so the month change cannot produce a missing day.
    CboD->setCurrentIndex(0);
    filling_ = false;
    DrawMonth();
}

void TFrmWnl::BitBtn1Click() {
    int year = TypedYear(0);
    int month = CboM->currentIndex() + 1;
    // Stops at the last month of the latest year.
    if (year == kCalendarMaxYear && month == 12) return;
    if (month == 12) {
        // Year -1 is followed by year 1.
        year = year == -1 ? 1 : year + 1;
        SetYearControls(year);
        LoadYearTerms();
        month = 1;
    } else {
        ++month;
    }
    filling_ = true;
    CboM->setCurrentIndex(month - 1);
    CboD->setCurrentIndex(0);
    filling_ = false;
    DrawMonth();
}

void TFrmWnl::BtoNowClick() {
    const ClockTime now = clock_.LocalNow();
    // A clock outside the calendar's years leaves the window unchanged.
    if (now.Year < kCalendarMinYear || now.Year > kCalendarMaxYear) return;
    SetYearControls(now.Year);
    SetLists(now.Month, now.Day, now.Hour, now.Minute);
    LoadYearTerms();
    DrawMonth();
}

void TFrmWnl::EdtYearKeyPress() {
    // A valid year reloads the terms before redrawing; otherwise an error is shown and focus goes
    // back to the field.
    if (IsCalendarYear(TypedYear(0))) {
        LoadYearTerms();
        DrawMonth();
        return;
    }
    prompts_.Message(kYearKeyMessage, "错误", Prompts::Icon::Error);
    EdtYear->setFocus();
}

void TFrmWnl::ImgMouseDown(int x, int y) {
    // DayIndexAt gives the day's zero-based index, or a negative value outside any day cell.
    const int index = DayIndexAt(Page, x, y, Picture.width(), Picture.height());
    if (index < 0) return;
    filling_ = true;
    CboD->setCurrentIndex(index);
    filling_ = false;
    // The previous CurrentJD becomes LastJD, so ShowRange shows the two most recent picks and the
    // days between them.
    LastJD = CurrentJD;
    const int year = TypedYear(0);
    if (IsCalendarYear(year)) {
        const TShortDate noon{static_cast<int16_t>(AstronomicalYear(year)),
                              static_cast<int16_t>(CboM->currentIndex() + 1), static_cast<int16_t>(index + 1), 12, 0};
        CurrentJD = CalendarDates().DateToJD(noon);
        ShowRange();
    }
    // Redraws so that the new selection is framed.
    DrawMonth();
}

void TFrmWnl::BtnPaiClick() {
    // The window is hidden, not closed, so it stays alive for the next use.
    hide();
    if (!castInMain_) return;
    // The year goes out as the raw field text, and the lists as zero-based indexes.
    castInMain_(CalendarMoment{EdtYear->text().toStdString(), CboM->currentIndex(), CboD->currentIndex(),
                               CboH->currentIndex(), CboMinute->currentIndex()});
}

void TFrmWnl::BitBtn3Click() { SetCompact(!Compact); }

void TFrmWnl::BtoRangeClick() {
    if (CurrentJD == -1) {
        prompts_.Notice(kClickFirstMessage);
        return;
    }
    bool ok = false;
    const int days = EdtRange->text().trimmed().toInt(&ok);
    // A count that cannot be read counts as 0, so the jump then goes to CurrentJD itself.
    const double target = CurrentJD + (ok ? days : 0);
    // The target is checked before anything changes: a jump out of the
    // calendar's years leaves the window as it was.
    TShortDate date;
    if (!CalendarDates().JDToDate(target, date) || !IsCalendarYear(DisplayYear(date.Year))) {
        prompts_.Message(kYearRangeMessage, kYearRangeCaption, Prompts::Icon::Error);
        return;
    }
    CurrentJD = target;
    // GoToDate expects a display year, so the converted year is turned back into one.
    date.Year = static_cast<int16_t>(DisplayYear(date.Year));
    GoToDate(date);
    // After a jump, the day-count panel is hidden again.
    SetCompact(true);
}

}  // namespace qorvel
