#pragma once
#include <QDialog>
#include <QImage>

class QLabel;

namespace qorvel {

class ClickLabel;

// "河图与洛书": the combined He Tu and Luo Shu picture, or either diagram
// drawn by program on the 600 x 600 picture.
class TFrmHeLuo : public QDialog {
public:
    explicit TFrmHeLuo(QWidget* parent = nullptr);

    ClickLabel* Label3;  // 河洛合图
    ClickLabel* Label1;  // 河图
    ClickLabel* Label2;  // 洛书
    QLabel* img1;

    void Label3Click();
    void Label1Click();
    void Label2Click();

    const QImage& Picture() const { return picture_; }

private:
    void ShowPicture();

    QImage picture_;
};

// The window while it is open.
extern TFrmHeLuo* FrmHeLuo;

}  // namespace qorvel
