#pragma once
#include <string>
#include <vector>

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace qorvel {

class Prompts;

// "选择导出类别：": the categories whose cases an export takes. It opens with
// every line ticked; 确定导出 needs at least one tick.
class TFrmExportClass : public QDialog {
public:
    // categories: the stored category list, the lines in order.
    TFrmExportClass(qorvel::Prompts& prompts, const std::vector<std::string>& categories, QWidget* parent = nullptr);

    QListWidget* LstClass;  // the categories with their ticks
    QPushButton* BitBtn1;   // 确定导出
    QPushButton* BitBtn2;   // 返回
    QCheckBox* ChkAll;      // 全部

    void ChkAllClick();
    void BitBtn1Click();

    // The ticked names in list order, and whether every line is ticked.
    std::vector<std::string> CheckedNames() const;
    bool AllChecked() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    qorvel::Prompts& prompts_;
    bool shown_ = false;
};

// The dialog while it is open.
extern TFrmExportClass* FrmExportClass;

}  // namespace qorvel
