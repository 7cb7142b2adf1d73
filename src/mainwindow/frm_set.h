#pragma once
#include <array>
#include <memory>

#include <QDialog>

#include "windowmodels/chart_settings_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qorvel {

class IniFile;
class Prompts;

// "设置": the chart options of dat/pan.ini [set] that every cast reads, and the
// two font-scaling keys read at the next start. The dialog opens its own INI
// file when it is shown and releases it when it closes; nothing is written
// before "保存设置", which writes every key at once.
class TFrmSet : public QDialog {
    Q_OBJECT
public:
    TFrmSet(qorvel::Prompts& prompts, QWidget* parent = nullptr);
    ~TFrmSet() override;

    QListWidget* chkbox1;  // the reading's sections (jp1)
    QListWidget* chkbox2;  // the topics (jp2)
    QListWidget* chkbox3;  // the luck pillars (jp3)
    QComboBox* CboZiShi;
    QComboBox* CboSelDate;
    QRadioButton* RdoHengPai;
    QRadioButton* RdoShuPai;
    QButtonGroup* RdoMingGong;
    QButtonGroup* RdoGua;
    QButtonGroup* RdoZhong;
    QButtonGroup* RdoYunDate;
    QButtonGroup* RdoYangRen;
    QButtonGroup* RdoCaiName;
    QButtonGroup* RdoCangGan;
    QButtonGroup* RdoYiZhang;
    QButtonGroup* Rdo12GongShenSha;
    QCheckBox* ChkBianGe;
    QCheckBox* ChkCongGe;
    QCheckBox* ChkSave;
    QCheckBox* ChkDaylight;
    QCheckBox* ChkYunBefore;
    QCheckBox* ChkPreSymbol;
    std::array<QCheckBox*, 3> ChkZhuMore;      // 支亲, 自坐, 空亡
    std::array<QCheckBox*, 2> ChkYunMore;      // 支亲, 纳音
    std::array<QCheckBox*, 3> ChkExplainShow;  // 中性断语, 吉利断语, 不利短语
    QLineEdit* LedtLeftPos;
    QLabel* Labzx_Color;  // its colour is the board background
    QPushButton* BtoColor;
    QCheckBox* ChkOld;
    QComboBox* CboUiSize;
    QCheckBox* ChkMenuSize;
    QPushButton* Button1;  // 显示启动窗口
    QPushButton* Button2;  // 默认
    QPushButton* Btnok;
    QPushButton* Btncancel;

    // The board colour the label shows, 0x00BBGGRR as stored.
    int LabelColor() const { return labelColor_; }
    // Fills CboUiSize for a recommended step and selects the stored step.
    void FillFontSizeList(int recommended);

public slots:
    void BtnokClick();
    void Button1Click();
    void Button2Click();
    void BtoColorClick();
    void ChkOldClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
    void ShowValues(const qorvel::ChartSettingsForm& form);
    void SetLabelColor(int bgr);

    qorvel::Prompts& prompts_;
    std::unique_ptr<qorvel::IniFile> ini_;  // dat/pan.ini while the dialog is shown
    qorvel::ChartSettingsForm loaded_;      // as read: kept where a control shows no choice
    int labelColor_ = 0xFFFFFF;
};

// The chart-settings dialog while it is open.
extern TFrmSet* FrmSet;

}  // namespace qorvel
