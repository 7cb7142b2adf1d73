#pragma once
// A label that answers a left click with a callback (the hand-cursor links of
// the small windows).
#include <QLabel>
#include <QMouseEvent>
#include <functional>

namespace qorvel {

class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setCursor(Qt::PointingHandCursor); }
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && onClick) onClick();
    }
};

}  // namespace qorvel
