#pragma once
#include <QScrollArea>
#include <QSize>

class QWidget;

namespace qorvel {

// What a window may take of the screen it opens on: the available area less
// the window manager's frame around the client area.
QSize ScreenRoom(const QWidget* window);

// Keeps a top-level window within the available screen area: a window whose
// size (or, for a dialog of fixed size, whose layout's size) the screen holds
// stays as it is; a larger one is cut to the room, becomes resizable down to
// it, and its scroll areas take the rest. Call it once the window is built and
// sized.
void FitToScreen(QWidget* window);

// Centres a top-level window, frame included, on the available area of its
// screen.
void CentreOnScreen(QWidget* window);

// A scroll area that asks for the whole size of its contents, so a window
// keeps its layout's size while the screen holds it and scrolls its contents
// when FitToScreen cuts it.
class ContentScrollArea : public QScrollArea {
public:
    explicit ContentScrollArea(QWidget* contents, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace qorvel
