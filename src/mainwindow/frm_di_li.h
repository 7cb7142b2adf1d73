#pragma once
#include <memory>
#include <string>

#include <QDialog>

#include "platform/ini_file.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qorvel {

class Prompts;

// "经纬度修改": edits the coordinates of one city of dat/address.ini. The file
// stays open from the dialog's creation to its closing.
class TFrmDiLi : public QDialog {
    Q_OBJECT
public:
    // addressPath defaults to dat/address.ini of the program folder.
    explicit TFrmDiLi(qorvel::Prompts& prompts, QWidget* parent = nullptr, std::string addressPath = {});
    ~TFrmDiLi() override;

    QComboBox* CboSheng;
    QComboBox* CboShi;
    QLineEdit* LedtJingDu;
    QLineEdit* LedtJingFen;
    QLineEdit* LedtWeiDu;
    QLineEdit* LedtWeiFen;
    QPushButton* BtoEdit;

public slots:
    void CboShengClick();
    void CboShiClick();
    void BtoEditClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();

    qorvel::Prompts& prompts_;
    std::string path_;
    std::unique_ptr<qorvel::IniFile> ini_;
    bool shown_ = false;
};

// Set by the command that opens the dialog while it is open.
extern TFrmDiLi* FrmDiLi;

}  // namespace qorvel
