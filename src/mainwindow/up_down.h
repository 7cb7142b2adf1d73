#pragma once
#include <functional>

#include <QWidget>

class QToolButton;

namespace qorvel {

// A small pair of arrow buttons holding a position between a minimum and a
// maximum. Clicking an arrow asks `changing` (when set) whether the position
// may move; a refused move leaves the position as it is. `clicked` runs after
// every arrow click that was not refused.
class TUpDown : public QWidget {
public:
    enum class Button { Up, Down };

    explicit TUpDown(QWidget* parent = nullptr);

    int Position() const { return position_; }
    void SetPosition(int p);
    void SetRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }

    // Presses an arrow as the user would.
    void Press(Button button);

    std::function<bool(Button)> changing;
    std::function<void(Button)> clicked;

    QToolButton* up() const { return up_; }
    QToolButton* down() const { return down_; }

private:
    QToolButton* up_;
    QToolButton* down_;
    int position_ = 0;
    int min_ = 0;
    int max_ = 100;
};

}  // namespace qorvel
