#pragma once
// "盲派串宫压运": the palace-passing luck window. Below, an age box (命局 and
// 150 ages) with the buttons 上一年 and 下一年; above, the page 盘式 with the
// picture of the chosen age (a pop-up menu copies or prints it) and the page
// 说明 with a fixed explanation of the method. It shows the chart copy taken
// when it was opened and is shown modally, then freed.
#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>
#include <QRect>
#include <QSize>

#include "drawing/ya_yun.h"

class QComboBox;
class QFrame;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace qorvel {

class CVornEx;
class Prompts;
class PictureLabel;
struct DesktopServices;

class TFrmYaYun : public QDialog {
    Q_OBJECT
public:
    TFrmYaYun(Prompts& prompts, DesktopServices& desktop, QWidget* parent = nullptr);
    ~TFrmYaYun() override;

    // Sets the window up for the chart in YaYun and shows `age` (0 命局; an age
    // outside 0..150 shows 命局).
    void InitView(int32_t age);

    // ---- controls ----------------------------------------------------------------
    QFrame* Panel1;
    QComboBox* CboAge;
    QPushButton* Button1;  // 上一年
    QPushButton* Button2;  // 下一年
    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // 盘式
    QScrollArea* ScrollBox1;
    PictureLabel* Img;
    QWidget* TabSheet2;  // 说明
    QPlainTextEdit* Memo1;
    QMenu* pMenuImg;
    QAction* MenuItem2;  // 复制
    QAction* MenuItem4;  // 打印

    MYaYun YaYun;

    // The screen the window is fitted to (the screen's available size unless set).
    std::function<QSize()> ScreenSize;
    // Where the last printing put the picture on its page (device pixels).
    QRect LastPrintRect;

    // The rectangle of a picture on a page: 0.96 of the page wide, at most
    // 0.65 times as high as wide, 0.02 of the page from the left and a tenth down.
    static QRect PrintRect(int imageWidth, int imageHeight, int pageWidth, int pageHeight);

    // ---- handlers ------------------------------------------------------------------
    void CboAgeClick();
    void Button1Click() { StepAge(-1); }
    void Button2Click() { StepAge(+1); }
    void StepAge(int step);
    void FormResize();
    void MenuItem2Click();
    void MenuItem4Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlacePicture();

    Prompts& prompts_;
    DesktopServices& desktop_;
    QWidget* holder_;  // the scroll box's widget; the picture sits on it
};

// What the palace-passing entry of the main window does after a cast: opens
// the window with the engine's chart and current age, modally, and frees it.
// `whileOpen`, when given, runs on the open window instead of waiting for the user.
void ShowPalaceLuckWindow(const CVornEx& engine, Prompts& prompts, DesktopServices& desktop, QWidget* owner,
                          const std::function<void(TFrmYaYun&)>& whileOpen = {});

}  // namespace qorvel
