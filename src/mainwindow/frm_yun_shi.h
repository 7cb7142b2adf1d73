#pragma once
// "运势曲线图": the fortune-curve window. Above, the lifetime luck curves of the
// main window's chart (drawn anew after each cast), on a wide picture in a scroll box
// (drag it with the left button; the age, year and pillars under the mouse
// show as a tooltip); below, the daily curves of one month, chosen with a
// month box and a year box. Each picture has a pop-up menu to copy, save
// (BMP or JPEG) and print it. The window is not modal, stays on top, and is
// deleted when it closes.
#include <cstdint>
#include <string>

#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "drawing/cal_liu_ri.h"
#include "drawing/image_canvas.h"
#include "mainwindow/qt_prompts.h"
#include "pictures/luck_curve_hover.h"

class QComboBox;
class QFrame;
class QMenu;
class QAction;
class QScrollArea;
class QTimer;

namespace qorvel {

class CVornEx;
class Prompts;
struct DesktopServices;

// The main window's shown-month pair (year counted astronomically, month
// 1..12): the window reads it when shown and writes it whenever it draws a month.
struct ShownMonthLink {
    int16_t* Year = nullptr;
    int16_t* Month = nullptr;
};

// The one daily-curve picture object of the run (gCalLiuRi).
MCalLiuRi& CalLiuRi();

// A picture on screen: a label showing an ImageCanvas, repainted whenever a
// drawing of the canvas ends, with the mouse handed to the window.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    PictureLabel(int width, int height, QWidget* parent);
    ImageCanvas Canvas;
    void Refresh();

signals:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TFrmYunShi : public QWidget {
    Q_OBJECT
public:
    // Draws the luck curves of the engine's cast chart (FormCreate). The
    // window reads and writes the shown-month pair through `month`; `daily`
    // is the daily-curve object it binds at every show.
    TFrmYunShi(CVornEx& engine, ShownMonthLink month, Prompts& prompts, DesktopServices& desktop,
               QWidget* parent = nullptr, MCalLiuRi& daily = CalLiuRi());
    ~TFrmYunShi() override;

    // The narrowest the window is of use at: the month boxes and some years
    // of each picture. Beside a narrower free part it lies over the panel.
    static constexpr int kUsableWidth = 320;

    // ---- controls ----------------------------------------------------------------
    QScrollArea* ScrollBox1;
    PictureLabel* Image1;  // the luck curves: 3000 × 400, wider at a large font
    QLabel* Label1;
    QFrame* Bevel1;
    QComboBox* CboMonth;  // "1月" … "12月"
    QComboBox* CboYear;   // 150 years from the birth year
    QScrollArea* ScrollBox2;
    PictureLabel* ImgLiuRi;  // 1172 × 227: the daily curves
    QMenu* PopYunShi;
    QAction* MenuItem2;  // 复制
    QAction* MenuItem3;  // 另存为...
    QAction* MenuItem4;  // 打印
    QMenu* PopLiuRi;
    QAction* MenuItem1;  // 复制
    QAction* MenuItem5;  // 另存为...
    QAction* MenuItem6;  // 打印

    // The font size the pictures are drawn with.
    int FormFontSize() const;
    // The text the luck picture shows at (x, y) of the picture.
    std::string HoverText(int x, int y) const;

    // The window follows the main window's casts: the curves of the engine's
    // chart after each cast, and no chart (both pictures blank with their
    // note, the boxes empty) after a failed one or 新建.
    void ShowChart();
    void ShowNoChart();

    // ---- handlers ------------------------------------------------------------------
    void FormShow();
    void CboYearChange();
    void CboMonthChange();
    void MenuItem2Click() { CopyPicture(*Image1); }
    void MenuItem1Click() { CopyPicture(*ImgLiuRi); }
    void MenuItem3Click() { SavePicture(*Image1); }
    void MenuItem5Click() { SavePicture(*ImgLiuRi); }
    void MenuItem4Click() { PrintPicture(*Image1, true); }
    void MenuItem6Click() { PrintPicture(*ImgLiuRi, false); }

protected:
    void showEvent(QShowEvent* event) override;
    // Escape closes the window, as it does a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void DrawLuckCurves();
    void FitLuckBoxHeight();
    void ReleaseDailyCurves();
    void DrawChosenMonth();
    void Image1MouseDown(QMouseEvent* event);
    void Image1MouseMove(QMouseEvent* event);
    void Image1MouseUp(QMouseEvent* event);
    void ShowHover();
    void CopyPicture(const PictureLabel& picture);
    void SavePicture(const PictureLabel& picture);
    void PrintPicture(const PictureLabel& picture, bool landscape);

    CVornEx& engine_;
    ShownMonthLink month_;
    WindowPrompts prompts_;  // the boxes and file dialogs this window asks for are its own
    DesktopServices& desktop_;
    MCalLiuRi& daily_;
    bool hasChart_ = false;     // the pictures show a chart
    LuckCurveFacts luckFacts_;  // of the chart the luck picture shows
    int birthYear_ = 0;         // of the chart bound at the last show (astronomical)
    bool dragging_ = false;
    QPoint dragStart_;
    QPoint hoverAt_;  // global position of the last hover
    QString hoverText_;
    QTimer* hintTimer_;
};

}  // namespace qorvel
