#pragma once
#include <QDialog>

#include "windowmodels/usual_place.h"

class QLineEdit;
class QPushButton;

namespace qorvel {

class IniFile;
class Prompts;

// "自定义地点、经纬度": edits the usual place, the place that "未知地" stands
// for. OK makes the edited place the usual place of the run; "保存" stores the
// typed texts in [CommAddr] of the settings file and ">" fetches them back.
class TFrmCustomAddress : public QDialog {
    Q_OBJECT
public:
    // usual: the usual place of the run, replaced on OK. settings: the open
    // settings file (dat/bzinit.ini).
    TFrmCustomAddress(qorvel::Prompts& prompts, qorvel::UsualPlace& usual, qorvel::IniFile& settings,
                      QWidget* parent = nullptr);

    QLineEdit* EdtAddress;
    QLineEdit* EdtLong;
    QLineEdit* EdtLat;
    QPushButton* BitBtn1;      // 确定
    QPushButton* BitBtn2;      // 取消
    QPushButton* Button1;      // 保存
    QPushButton* BtoCommonly;  // >

    // Checks the three fields; on a refusal shows its message and puts the
    // focus on the field.
    bool ValidateCustomPlace(qorvel::UsualPlace& out);

public slots:
    void BitBtn1Click();
    void Button1Click();
    void BtoCommonlyClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    qorvel::UsualPlaceTexts texts() const;

    qorvel::Prompts& prompts_;
    qorvel::UsualPlace& usual_;
    qorvel::IniFile& settings_;
    bool shown_ = false;
};

extern TFrmCustomAddress* FrmCustomAddress;

}  // namespace qorvel
