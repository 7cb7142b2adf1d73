#pragma once
#include <array>

#include <QDialog>

#include "chartdata/useful_god_input.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qorvel {

class Prompts;

// "设定用神": the user's own scores of the ten gods, the ten-god groups of the
// five roles and the strength of the day master, for a re-cast of the chart.
class TFrmSetYong : public QDialog {
    Q_OBJECT
public:
    // record: what the engine judged; it holds the user's values after 设定.
    TFrmSetYong(qorvel::Prompts& prompts, const qorvel::UsefulGodInput& record, QWidget* parent = nullptr);

    const qorvel::UsefulGodInput& record() const { return record_; }

    std::array<QLabel*, 10> Labels;  // the labels of Ledt0 … Ledt9
    std::array<QLineEdit*, 10> Ledt;
    QButtonGroup* RdoYong;  // 用神
    QButtonGroup* RdoXi;    // 喜神
    QButtonGroup* RdoJi;    // 忌神
    QButtonGroup* RdoChou;  // 仇神
    QButtonGroup* RdoXian;  // 闲神
    QButtonGroup* RdoRi;    // 日元
    QPushButton* BitBtn2;   // 设定
    QPushButton* BitBtn1;   // 取消

public slots:
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    qorvel::Prompts& prompts_;
    qorvel::UsefulGodInput record_;
    int dayStem_ = 0;
    bool shown_ = false;
};

// The useful-god dialog while it is open.
extern TFrmSetYong* FrmSetYong;

}  // namespace qorvel
