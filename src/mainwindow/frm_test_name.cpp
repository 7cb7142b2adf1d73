/*
 * A surname-guessing game over SurnameGame: an 8×8 grid shows the current table of surnames, the
 * player answers 有 or 没有, and each answer asks the game for its next step. Apply either refills
 * the grid and panel, or for any other outcome ends the round by disabling both answer buttons,
 * stopping the timer and showing the final panel text and message. A 500 ms timer moves the grid's
 * current cell to the cell Tick returns, and clicking a cell calls Highlight. The constructor ends
 * with BtnResetClick, so the first table is in place before the dialog opens.
 */
#include "mainwindow/frm_test_name.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "mainwindow/ui_font.h"
#include "windowmodels/prompts.h"

namespace qorvel {

TFrmTestName* FrmTestName = nullptr;

namespace {

QFont BlueSong(int pixels) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixels);
    return font;
}

// WindowText colours the label text and Text colours the table cells.
void MakeBlue(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    palette.setColor(QPalette::Text, Qt::blue);
    widget->setPalette(palette);
}

}  // namespace

TFrmTestName::TFrmTestName(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName("FrmTestName");
    setWindowTitle(QStringLiteral("巧猜姓氏"));
    setFont(BlueSong(14));
    setFixedSize(445, 395);

    Label1 = new QLabel(QStringLiteral("回答下表中有否你的姓 "), this);
    Label1->setGeometry(12, 8, 260, 22);

    GridName = new QTableWidget(8, 8, this);
    GridName->setObjectName("GridName");
    GridName->setGeometry(12, 34, 282, 346);
    GridName->horizontalHeader()->hide();
    GridName->verticalHeader()->hide();
    GridName->horizontalHeader()->setMinimumSectionSize(1);
    GridName->verticalHeader()->setMinimumSectionSize(1);
    GridName->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridName->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridName->setSelectionMode(QAbstractItemView::SingleSelection);
    GridName->setFont(BlueSong(24));
    MakeBlue(GridName);
    // All 64 items are created here, so Apply can call item() for any n below 64 without a null
    // check.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(Qt::blue);
            GridName->setItem(r, c, item);
        }

    Panel1 = new QLabel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(302, 34, 136, 60);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setWordWrap(true);
    Panel1->setFont(BlueSong(16));
    MakeBlue(Panel1);

    Btnok = new QPushButton(QStringLiteral("有"), this);
    Btnok->setGeometry(320, 150, 100, 30);
    Btnok->setDefault(true);
    Btnno = new QPushButton(QStringLiteral("没有"), this);
    Btnno->setGeometry(320, 200, 100, 30);
    BtnReset = new QPushButton(QStringLiteral("重来"), this);
    BtnReset->setGeometry(320, 330, 100, 30);

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);

    connect(Btnok, &QPushButton::clicked, this, [this] { BtnokClick(); });
    connect(Btnno, &QPushButton::clicked, this, [this] { BtnnoClick(); });
    connect(BtnReset, &QPushButton::clicked, this, [this] { BtnResetClick(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(GridName, &QTableWidget::cellClicked, this, [this](int row, int column) { GridNameClicked(row, column); });

    BtnResetClick();
}

void TFrmTestName::showEvent(QShowEvent* event) {
    if (gUiFont) gUiFont->ApplyFormFont(this);
    // Set after ApplyFormFont, so the grid keeps 18 points whatever the form font, replacing the
    // 24-pixel size set in the constructor.
    QFont gridFont = GridName->font();
    gridFont.setPointSize(18);
    GridName->setFont(gridFont);
    // The cells share the grid's client area (the frame left out), one pixel less each for the lines.
    const int frame = 2 * GridName->frameWidth();
    // Worked on every show: with width 282 and a frame width of 1, (282 − 2) / 8 − 1 gives 34 px
    // per column; height 346 gives (346 − 2) / 8 − 1 = 42 px per row.
    const int cellWidth = (GridName->width() - frame) / 8 - 1;
    const int cellHeight = (GridName->height() - frame) / 8 - 1;
    for (int i = 0; i < 8; ++i) {
        GridName->setColumnWidth(i, cellWidth);
        GridName->setRowHeight(i, cellHeight);
    }
    QDialog::showEvent(event);
}

void TFrmTestName::keyPressEvent(QKeyEvent* event) {
    // "没有" is the window's cancel answer: Escape gives it while a game runs.
    if (event->key() == Qt::Key_Escape && Btnno->isEnabled()) {
        BtnnoClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// 1 answers "有" and 0 answers "没有".
void TFrmTestName::BtnokClick() { Apply(game_.NextSurnameTable(1)); }
void TFrmTestName::BtnnoClick() { Apply(game_.NextSurnameTable(0)); }

void TFrmTestName::BtnResetClick() {
    Btnok->setEnabled(true);
    Btnno->setEnabled(true);
    Timer1->start();
    Apply(game_.Reset());
}

void TFrmTestName::Timer1Timer() {
    const SurnameGame::Cell cell = game_.Tick();
    GridName->setCurrentCell(cell.row, cell.column);
}

// Highlight takes the column first and the row second, the reverse of the signal's order.
void TFrmTestName::GridNameClicked(int row, int column) { game_.Highlight(column, row); }

void TFrmTestName::Apply(const SurnameGame::Step& step) {
    if (step.outcome == SurnameGame::Outcome::NextTable) {
        Panel1->setText(QString::fromStdString(step.panel));
        // A step with fewer than 64 cells leaves the remaining cells with their previous text;
        // cells beyond 64 are ignored.
        for (int n = 0; n < 64 && n < static_cast<int>(step.cells.size()); ++n)
            GridName->item(n / 8, n % 8)->setText(QString::fromStdString(step.cells[static_cast<size_t>(n)]));
        if (step.focusGrid) GridName->setFocus();
        return;
    }
    Btnok->setEnabled(false);
    Btnno->setEnabled(false);
    Timer1->stop();
    // An empty panel keeps the last table's text, and an empty message shows no message box.
    if (!step.panel.empty()) Panel1->setText(QString::fromStdString(step.panel));
    if (!step.message.empty()) prompts_.Message(step.message, step.caption, Prompts::Icon::Information);
}

}  // namespace qorvel
