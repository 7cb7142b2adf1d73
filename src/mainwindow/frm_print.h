#pragma once
#include <memory>
#include <string>

#include <QDialog>
#include <QPointer>
#include <QPrinter>

class QLabel;
class QPrintPreviewWidget;
class QToolBar;

namespace qorvel {

class Prompts;
struct DesktopServices;
class TFrmQuickRep;

// The print-preview window "打印八字": the RTF file FileName laid out on A4
// pages, zoom and page buttons, the page-range dialog and printing.
class TFrmPrint : public QDialog {
    Q_OBJECT
public:
    TFrmPrint(Prompts& prompts, DesktopServices& desktop, QWidget* parent = nullptr);
    ~TFrmPrint() override;

    std::string FileName;  // the RTF file to show and print
    int Zoom = 100;        // per cent

    // The report and its preview, made at the first activation only.
    void FormActivate();
    void ToolButton1Click();  // 放大
    void ToolButton2Click();  // 缩小
    void ToolButton4Click();  // 上一页
    void ToolButton5Click();  // 下一页
    void ToolButton7Click();  // 　打印设置　
    void ToolBtoPrtClick();   // 打印

    int PageNumber() const;
    int PageCount() const;
    // The printer of the report: its range and copies as last set.
    QPrinter& ReportPrinter() { return printer_; }
    // How many times the report was laid out for this window.
    int ReportBuilds() const { return builds_; }

    QToolBar* ToolBar;
    QLabel* TxtShow;
    QPrintPreviewWidget* Preview;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowPageLabel();

    Prompts& prompts_;
    DesktopServices& desktop_;
    QPrinter printer_{QPrinter::HighResolution};
    std::unique_ptr<TFrmQuickRep> rep_;
    int builds_ = 0;
    bool scaled_ = false;
};

// The print window in progress.
extern QPointer<TFrmPrint> FrmPrint;

}  // namespace qorvel
