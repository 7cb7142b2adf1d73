#pragma once
#include <string>
#include <vector>

#include <QDialog>

#include "records/duplicate_cases.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace qorvel {

class MRecordBase;
class Prompts;

// "重复案例": groups of stored cases that look like one person, every case of
// a group but the one with the longest comment ticked; 删除 deletes the ticked
// ones. The caller reads Changed() after the window closes.
class TFrmRepeatRecord : public QDialog {
public:
    TFrmRepeatRecord(qorvel::Prompts& prompts, qorvel::MRecordBase& base, QWidget* parent = nullptr);

    QListWidget* ChkRecord;  // one line per listed case
    QGroupBox* GroupBox1;    // 相同案例条件
    QCheckBox* ChkName;      // 姓名相同
    QCheckBox* ChkDate;      // 年月日时相同
    QPushButton* BtnFind;    // 查找
    QLabel* Label1;          // (勾选要删除的案例)
    QPushButton* BitBtn2;    // 删除

    void BtnFindClick();
    void BitBtn2Click();

    // A deletion removed at least one case.
    bool Changed() const { return changed_; }
    // The case id of each line, in line order.
    const std::vector<int>& ListedIds() const { return listedIds_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    qorvel::Prompts& prompts_;
    qorvel::MRecordBase& base_;
    std::vector<TRepeatData> rows_;
    std::vector<int> listedIds_;
    bool changed_ = false;
    bool shown_ = false;
};

}  // namespace qorvel
