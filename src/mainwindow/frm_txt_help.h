#pragma once
#include <QDialog>

class QTabWidget;

namespace qorvel {

// 软件帮助: the help pages 使用说明, 升级改进历史 and 配套工具, each a
// read-only text. Modal; its command makes and frees it.
class TFrmTxtHelp : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTxtHelp(QWidget* parent = nullptr);

    QTabWidget* PageControl;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    bool shown_ = false;
};

// The help window while it is open.
extern TFrmTxtHelp* FrmTxtHelp;

}  // namespace qorvel
