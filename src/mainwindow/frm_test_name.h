#pragma once
#include <QDialog>

#include "windowmodels/surname_game.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qorvel {

class Prompts;

// "巧猜姓氏": seven tables of 64 surnames; the answers "有" and "没有" name
// the user's surname.
class TFrmTestName : public QDialog {
public:
    explicit TFrmTestName(Prompts& prompts, QWidget* parent = nullptr);

    QLabel* Label1;  // 回答下表中有否你的姓
    QTableWidget* GridName;
    QLabel* Panel1;
    QPushButton* Btnok;     // 有
    QPushButton* Btnno;     // 没有
    QPushButton* BtnReset;  // 重来
    QTimer* Timer1;

    void BtnokClick();
    void BtnnoClick();
    void BtnResetClick();
    void Timer1Timer();
    void GridNameClicked(int row, int column);

    const SurnameGame& Game() const { return game_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Apply(const SurnameGame::Step& step);

    Prompts& prompts_;
    SurnameGame game_;
};

// The window while it is open.
extern TFrmTestName* FrmTestName;

}  // namespace qorvel
