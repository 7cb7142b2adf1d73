/*
 * Scales a form's fonts and geometry by a fixed number of point steps, read from an ini file or
 * given directly. ApplyFormFont checks the form's point size against 3..100, pins the fonts of
 * skipped widgets, measures on an off-screen image how much the glyph grows from the form's size
 * to its stepped size, then hands the ratio to ScaleControl. ScaleControl walks the widget tree,
 * scaling children before their parent; each widget gets its bounds scaled, its font set, and, for
 * captions, its size fitted. ApplyFormFont sets skip_ and ScaleControl reads it.
 * RecommendedFontStep finds a step by measuring glyph widths at successive sizes.
 */
#include "mainwindow/ui_font.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

#include "drawing/font_setup.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace qorvel {

MUiFont* gUiFont = nullptr;

namespace {

constexpr int kMinSize = 3;
constexpr int kMaxSize = 100;
const QString kGlyph = QStringLiteral("国");

// Every measurement uses this one family, so a ratio compares sizes only.
QFont MeasuringFont(int size) {
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(size);
    return f;
}

// True when a layout of the parent (or one nested in it) places this widget.
bool PlacedByLayout(const QWidget* c) {
    const QWidget* p = c->parentWidget();
    if (!p || !p->layout()) return false;
    // Nested layouts are searched with a work list, and only within the parent's layout tree.
    QList<QLayout*> todo{p->layout()};
    while (!todo.isEmpty()) {
        QLayout* l = todo.takeLast();
        for (int i = 0; i < l->count(); ++i) {
            QLayoutItem* it = l->itemAt(i);
            if (it->widget() == c) return true;
            if (it->layout()) todo << it->layout();
        }
    }
    return false;
}

// No step beyond the span of usable sizes can apply, and a larger one would overflow size + step.
int BoundedStep(int step) { return step < -kMaxSize ? -kMaxSize : (step > kMaxSize ? kMaxSize : step); }

}  // namespace

MUiFont::MUiFont() { LoadSettings(qorvel::ProgramFolder() + "dat/pan.ini"); }

MUiFont::MUiFont(const std::string& panIniPath) { LoadSettings(panIniPath); }

// The step is clamped to ±100 and no ini file is read.
MUiFont::MUiFont(int step, bool ChangeMenuSize) : step_(BoundedStep(step)), menuSwitch_(ChangeMenuSize) {}

void MUiFont::LoadSettings(const std::string& panIniPath) {
    qorvel::IniFile ini(panIniPath, false);
    // Missing keys give step 0 and no menu change, so ApplyFormFont then does nothing.
    step_ = BoundedStep(ini.ReadInteger("set", "iFontSizeVar", 0));
    menuSwitch_ = ini.ReadBool("set", "bChangeMenuSize", false);
}

// On false, w and h are left untouched. Example: a glyph 12 pixels wide at 9 points and 16 at 11
// gives w = 16 / 12 ≈ 1.33.
bool MUiFont::MeasureGlyphRatio(int size, double& w, double& h) {
    qorvel::InstallFontSubstitutions();
    // The image is made once and reused, so every metric is taken against the same device.
    if (bitmap_.isNull()) bitmap_ = QImage(50, 50, QImage::Format_ARGB32_Premultiplied);
    QFontMetrics m0(MeasuringFont(size), &bitmap_);
    int w0 = m0.horizontalAdvance(kGlyph), h0 = m0.height();
    // The range test uses size + step_, not the SteppedSize result; a zero width or height is
    // refused so it can never become a divisor.
    if (size + step_ < kMinSize || size + step_ > kMaxSize || w0 <= 0 || h0 <= 0) return false;
    const int t = SteppedSize(size);
    QFontMetrics m1(MeasuringFont(t), &bitmap_);
    w = double(m1.horizontalAdvance(kGlyph)) / w0;
    h = double(m1.height()) / h0;
    return true;
}

int MUiFont::SteppedSize(int size) const {
    const int t = size + step_;
    // Shrinking stops at min(size, kLeastTextPoints). Example: a 5-point text with
    // kLeastTextPoints above 5 and step -2 gives max(3, 5) = 5, so it keeps its size.
    return step_ < 0 ? std::max(t, std::min(size, kLeastTextPoints)) : t;
}

int MUiFont::GlyphWidth(int size) {
    qorvel::InstallFontSubstitutions();
    if (bitmap_.isNull()) bitmap_ = QImage(50, 50, QImage::Format_ARGB32_Premultiplied);
    return QFontMetrics(MeasuringFont(size), &bitmap_).horizontalAdvance(kGlyph);
}

bool MUiFont::ApplyFormFont(QWidget* form, const QStringList* skip) {
    if (!form || step_ == 0) return false;
    int s = FontSizeOf(form);
    if (s <= 0 || s + step_ < kMinSize || s + step_ > kMaxSize) return false;
    const int t = SteppedSize(s);
    // skip_ is replaced on each call and read by ScaleControl through the whole walk.
    skip_ = skip ? *skip : QStringList();
    // A skipped widget keeps its font even though its parent's font changes.
    for (const QString& name : std::as_const(skip_))
        for (QWidget* w : form->findChildren<QWidget*>(name)) SetFontSize(w, FontSizeOf(w));
    double w = 1.0, h = 1.0;
    // The result is ignored; if measuring fails, w and h stay 1.0 and bounds keep their size.
    MeasureGlyphRatio(s, w, h);
    ScaleControl(form, w, h, t);

    QFont ScreenFont(QStringLiteral("宋体"));
    ScreenFont.setPointSize(t);
    // Menus change only when the ini switch is on; tooltips always take the form's stepped size.
    if (menuSwitch_) QApplication::setFont(ScreenFont, "QMenu");
    QToolTip::setFont(ScreenFont);
    return true;
}

void MUiFont::ScaleControl(QWidget* c, double w, double h, int size) {
    QList<QWidget*> children = c->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!children.isEmpty()) {
        int b = FontSizeOf(c);
        int childSize = size;
        if (b > 0) {
            // w and h are copies, so a remeasure here reaches only this widget and its subtree;
            // when b is 0 (a pixel-sized font) the parent's ratio and size pass down unchanged.
            MeasureGlyphRatio(b, w, h);  // keeps w and h when it fails
            childSize = SteppedSize(b);
        }
        for (QWidget* child : children)
            if (!child->isWindow()) ScaleControl(child, w, h, childSize);
    }
    // A widget with an empty object name is never skipped, so an empty entry in skip cannot catch
    // every unnamed widget.
    if (!skip_.contains(c->objectName()) || c->objectName().isEmpty()) {
        ScaleBounds(c, w, h);
        if (c->testAttribute(Qt::WA_SetFont) && c->font().pixelSize() > 0) {
            // A text set in pixels (the tips) grows as the glyph grows, and
            // shrinks no further than the least size.
            QFont f = c->font();
            // Points to pixels, rounded: 9 points at 96 dpi gives (864 + 36) / 72 = 12 pixels.
            const int least = (kLeastTextPoints * c->logicalDpiY() + 36) / 72;
            const int scaled = std::max(1, int(f.pixelSize() * h + 0.5));
            f.setPixelSize(step_ < 0 ? std::max(scaled, std::min(f.pixelSize(), least)) : scaled);
            c->setFont(f);
        } else {
            SetFontSize(c, size);
        }
        FitCaptionWidth(c);
    }
}

void MUiFont::FitCaptionWidth(QWidget* c) {
    // A caption placed by position takes the room its font needs; one placed
    // by a layout gets it from the layout.
    auto* label = qobject_cast<QLabel*>(c);
    const bool caption = (label && !label->wordWrap() && label->pixmap().isNull()) || qobject_cast<QCheckBox*>(c) ||
                         qobject_cast<QRadioButton*>(c);
    if (!caption || c->isWindow() || PlacedByLayout(c)) return;
    const QSize need = c->sizeHint();
    // Either dimension only grows, never shrinks.
    if (c->width() < need.width() || c->height() < need.height())
        c->resize(std::max(c->width(), need.width()), std::max(c->height(), need.height()));
}

void MUiFont::ScaleBounds(QWidget* c, double w, double h) {
    if (auto* label = qobject_cast<QLabel*>(c); label && !label->pixmap().isNull())
        label->setPixmap(QPixmap());  // the owner draws its picture again
    // A window keeps its position; only its size scales.
    if (c->isWindow()) {
        c->resize(int(c->width() * w), int(c->height() * h));
        return;
    }
    if (PlacedByLayout(c)) return;
    // Position scales with size: x 100 with w 1.25 becomes 125.
    c->setGeometry(int(c->x() * w), int(c->y() * h), int(c->width() * w), int(c->height() * h));
}

int MUiFont::FontSizeOf(const QWidget* c) {
    int p = c->font().pointSize();
    // A font set in pixels reports -1 here; callers see it as 0.
    return p > 0 ? p : 0;
}

void MUiFont::SetFontSize(QWidget* c, int size) {
    // A non-positive size is ignored, so a pixel-sized font is never turned into points.
    if (size <= 0) return;
    QFont f = c->font();
    f.setPointSize(size);
    c->setFont(f);
}

int MUiFont::RecommendedFontStep(QWidget* form) {
    // Falls back to the primary screen, then to a width of 1920, and to size 9 without a form.
    QScreen* screen = form && form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    int width = screen ? screen->geometry().width() : 1920;
    return RecommendedFontStep(form ? FontSizeOf(form) : 9, width);
}

// The target is the glyph width at f scaled by screenWidth / 1920. The search walks one point at a
// time, down on screens up to 1920 wide and up on wider ones, and stops at the first size past the
// target; s - f - d is the size just before. Example: at 1920, d is -1 and size f - 1 is already
// narrower, so it returns f - 1 - f + 1 = 0.
int MUiFont::RecommendedFontStep(int f, int screenWidth) {
    int target = int(screenWidth * (1.0 / 1920) * GlyphWidth(f));
    int d = screenWidth <= 1920 ? -1 : 1;
    int s = f;
    while (s >= kMinSize && s <= 99) {
        s += d;
        int width = GlyphWidth(s);
        if ((d == 1 && width > target) || (d == -1 && width < target)) break;
    }
    return s - f - d;
}

}  // namespace qorvel
