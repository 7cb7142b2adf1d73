#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;

namespace qorvel {

class Prompts;

// "测怀孕": the folk table of a child's sex by the mother's nominal age and
// the month of conception, answered in words and with a picture.
class TFrmHuaiYun : public QDialog {
public:
    explicit TFrmHuaiYun(Prompts& prompts, QWidget* parent = nullptr);

    QLabel* Label1;  // the title
    QLabel* Img;
    QLabel* Label2;  // 母亲年龄（虚岁）
    QComboBox* CboAge;
    QListWidget* LstMonth;
    QLabel* TxtSex;

    void PredictChildSex();
    // Whether the picture shown is the boy's (after an answer).
    bool ShowsBoy() const { return showsBoy_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitToFont();

    Prompts& prompts_;
    bool showsBoy_ = false;
};

// The window while it is open.
extern TFrmHuaiYun* FrmHuaiYun;

}  // namespace qorvel
