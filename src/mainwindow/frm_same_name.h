#pragma once
#include <QDialog>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace qorvel {

class Prompts;

// The stored cases a search found, one line each; the user chooses the one to
// view. After OK the caller reads the selected line and the two check boxes.
class TFrmSameName : public QDialog {
public:
    explicit TFrmSameName(qorvel::Prompts& prompts, QWidget* parent = nullptr);

    QListWidget* LstRecord;  // the hit lines, in the caller's order
    QPushButton* BtnSee;     // 查看案例
    QPushButton* BitBtn2;    // 返回
    QCheckBox* ChkShow;      // 全部显示到列表: every hit into the tree
    QCheckBox* ChkClear;     // 清空现有列表: drop the cases the tree shows now

    void SetLines(const QStringList& lines);
    // The selected line, -1 for none.
    int SelectedIndex() const;
    // OK with a line selected; otherwise the choose-a-line message.
    void BtnSeeClick();
    void LstRecordDblClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Caption from the number of lines, the first line selected, the font scaled.
    void FormShow();

    qorvel::Prompts& prompts_;
    bool scaled_ = false;
};

// The same-name dialog while it is open.
extern QPointer<TFrmSameName> FrmSameName;

}  // namespace qorvel
