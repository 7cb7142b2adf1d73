#pragma once
#include <string>
#include <vector>

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace qorvel {

class Prompts;

// "分类保存": the category a new case is saved under. Only a category of the
// list is accepted (Latin letters compared without case); a new category is
// made in the case tree's category editor, not here.
class TFrmFenLei : public QDialog {
public:
    // categories: the stored category list, the combo's items in order.
    TFrmFenLei(qorvel::Prompts& prompts, const std::vector<std::string>& categories, QWidget* parent = nullptr);

    QPushButton* Btnok;  // 确定
    QPushButton* Btnno;  // 取消
    QLabel* Label1;      // 保存类别
    QComboBox* CboFenLei;
    // The category accepted by 确定, as typed (trimmed); empty before.
    std::string chosenCategory;

    void BtnokClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    qorvel::Prompts& prompts_;
    bool shown_ = false;
};

// The dialog while it is open.
extern TFrmFenLei* FrmFenLei;

}  // namespace qorvel
