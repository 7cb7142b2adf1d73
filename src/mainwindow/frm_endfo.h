#pragma once
#include <memory>

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace qorvel {

class IniFile;
class Prompts;

// "编辑尾部信息": the closing text of the chart text (dat/EndInfo.txt) and the
// switch that adds it ([set] endinfo of dat/pan.ini).
class TFrmEndfo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEndfo(qorvel::Prompts& prompts, QWidget* parent = nullptr);
    ~TFrmEndfo() override;

    QPlainTextEdit* Memo1;
    QCheckBox* ChkAuto;  // 加入到命稿尾部
    QPushButton* Btnok;
    QPushButton* BitBtn2;  // 取消

public slots:
    void BtnokClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();

    qorvel::Prompts& prompts_;
    std::unique_ptr<qorvel::IniFile> ini_;  // dat/pan.ini while the dialog is shown
    bool scaled_ = false;
};

// The end-text dialog while it is open.
extern TFrmEndfo* FrmEndfo;

}  // namespace qorvel
