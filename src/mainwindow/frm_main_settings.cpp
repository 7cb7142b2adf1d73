// The main window: reading and writing its settings (dat/bzinit.ini).
#include "mainwindow/frm_main.h"

#include <algorithm>

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTextDocument>
#include <QTextEdit>

#include "chartdata/app_space.h"
#include "drawing/font_setup.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_endfo.h"
#include "mainwindow/frm_set.h"
#include "mainwindow/input_panel.h"
#include "mainwindow/qt_rich_text.h"
#include "mainwindow/ui_font.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "windowmodels/prompts.h"
#include "windowmodels/usual_place.h"
#include "windowmodels/window_placement.h"

namespace qorvel {

namespace {

// The family the chart pane is drawn in. The settings keep "宋体"; the pane
// needs Chinese exactly twice as wide as ASCII so the header columns line up.
QString ChartPaneFamily(const std::string& stored) {
    for (const char* simsun : {"宋体", "新宋体", "SimSun", "NSimSun"})
        if (stored == simsun) return QString::fromUtf8(qorvel::MonospaceCjkFamily());
    return QString::fromStdString(stored);
}

QColor StoredColor(int stored) {
    const int rgb = qorvel::StoredColorToRgb(stored);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

void TFrmMain::LoadMainSettings() {
    // 1. The settings file stays open until the close.
    delete gMainIni;
    gMainIni = new qorvel::IniFile(gProgramFolder + "dat/bzinit.ini");

    // 2. Today into the input panel.
    PanInput->ShowToday(clock_->LocalNow());

    // 3. The last place.
    settings_ = qorvel::LoadMainSettings(*gMainIni);
    TMlInfo& info = currentCase.info;
    PanInput->ShowPlace(settings_.province, settings_.city);
    // The stored indexes, also when the lists lack them (the city handler
    // above has set the indexes of the list's first city).
    info.Province = static_cast<int16_t>(settings_.province);
    info.City = static_cast<int16_t>(settings_.city);
    info.Place = settings_.placeName;
    info.Longitude = settings_.longitude;
    info.Latitude = settings_.latitude;
    for (int i = 0; i < 5; ++i) currentCase.addrExtra[i] = settings_.addrExtra[i];

    // 4. The usual place.
    {
        const qorvel::UsualPlace usual = qorvel::UsualPlaceAtStart(
            *gMainIni, settings_.province, qorvel::PlaceChoice{info.Longitude, info.Latitude, info.Place});
        gAppTools.SetPlace(usual.name, usual.longitude, usual.latitude);
    }

    // 5. Font scaling; the chart pane keeps its own font.
    if (gUiFont) {
        const QStringList skip{QStringLiteral("Redt")};
        gUiFont->ApplyFormFont(this, &skip);
    }
    FitInputPanelWidth();

    // 6. Position, size, state, the remark box's height.
    RestoreGeometry();
    savedWindowState = settings_.state;
    {
        const int total = std::max(SplitPages->height(), settings_.remarkHeight + 200);
        SplitPages->setSizes({total - settings_.remarkHeight, settings_.remarkHeight});
    }

    // 7. Fonts and colour of the chart pane.
    ApplyChartFont();
    ApplyScriptPaneFont();

    // 8. The case tree: its style and order, width, font and colour.
    treeShowStyle = settings_.treeShowStyle;
    treeSort = settings_.treeSort;
    ApplyTreeSettings();
}

QSize TFrmMain::FirstStartSize() const {
    // The layout the data template keeps, and at least what the input panel
    // needs to show whole.
    const int panelHeight = menuBar()->sizeHint().height() + PanInput->sizeHint().height();
    return QSize(std::max(1180, sizeHint().width()), std::max(660, panelHeight));
}

void TFrmMain::RestoreGeometry() {
    qorvel::PlacementRequest r;
    r.stored = settings_.geometryStored;
    r.saved = {settings_.left, settings_.top, settings_.width, settings_.height};
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    r.minWidth = least.width();
    r.minHeight = least.height();
    const QSize preferred = FirstStartSize();
    r.preferredWidth = preferred.width();
    r.preferredHeight = preferred.height();
    const QRect outer = frameGeometry(), inner = geometry();
    r.frame = {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
               outer.bottom() - inner.bottom()};
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    for (const QScreen* s : screens) {
        const QRect a = s->availableGeometry();
        r.screens.push_back({a.left(), a.top(), a.width(), a.height()});
    }
    const qorvel::WindowGeometry g = qorvel::PlaceMainWindow(r);
    // Before the window exists a move places its frame, as [window] left and top keep it.
    resize(g.width, g.height);
    move(g.left, g.top);
}

void TFrmMain::ApplyChartFont() {
    QFont f(ChartPaneFamily(settings_.chartFontName));
    f.setPointSize(settings_.chartFontSize > 0 ? settings_.chartFontSize : 12);
    f.setStyleHint(QFont::Monospace);
    Redt->setFont(f);
    Redt->document()->setDefaultFont(f);
    QPalette p = Redt->palette();
    p.setColor(QPalette::Base, StoredColor(settings_.chartBackColor));
    p.setColor(QPalette::Text, Qt::black);
    Redt->setPalette(p);
    redtSink_->SetDefaultAttributes(f.pointSizeF(), qorvel::clBlack, false);
    // The pictures' canvases start with the same face.
    for (qorvel::ImageCanvas* canvas : {&ImgVorn, &ImgGong12, &ImgVornPan}) canvas->FontName = settings_.chartFontName;
}

void TFrmMain::SaveMainSettings() {
    if (!gMainIni) return;
    qorvel::MainSettings& s = settings_;
    if (isMaximized())
        s.state = qorvel::WindowState::kMaximised;
    else if (isMinimized())
        s.state = qorvel::WindowState::kMinimised;
    else
        s.state = qorvel::WindowState::kNormal;
    if (s.state == qorvel::WindowState::kNormal) {
        s.left = x();
        s.top = y();
        s.width = width();
        s.height = height();
    }
    if (RedtPingYu->isVisible()) s.remarkHeight = RedtPingYu->height();
    if (Redt->font().pointSize() > 0) s.chartFontSize = Redt->font().pointSize();
    const QRgb back = Redt->palette().color(QPalette::Base).rgb();
    s.chartBackColor = qorvel::RgbToStoredColor(static_cast<int>(back & 0xFFFFFF));
    s.inputVisible = menu_PanInput->isChecked();
    s.remarkVisible = menu_Remark->isChecked();
    const TMlInfo& info = currentCase.info;
    s.province = info.Province;
    s.city = info.City;
    s.placeName = info.Place;
    s.longitude = info.Longitude;
    s.latitude = info.Latitude;
    for (int i = 0; i < 5; ++i) s.addrExtra[i] = currentCase.addrExtra[i];
    s.treeShowStyle = treeShowStyle;
    s.treeSort = treeSort;
    StoreTreeSettings(s);
    s.musicMenuChecked = musicOn != 0;
    if (std::string error; !qorvel::SaveMainSettings(*gMainIni, s, &error))
        prompts_.Message(error, "保存设置", Prompts::Icon::Warning);
}

void TFrmMain::OmnuSelClick() {
    TFrmSet dialog(prompts_, this);
    FrmSet = &dialog;
    dialog.exec();
    FrmSet = nullptr;
}

void TFrmMain::OmnuEndClick() {
    TFrmEndfo dialog(prompts_, this);
    FrmEndfo = &dialog;
    dialog.exec();
    FrmEndfo = nullptr;
}

}  // namespace qorvel
