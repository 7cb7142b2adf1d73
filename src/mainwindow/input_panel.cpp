/*
 * Builds the birth-data input panel and keeps it in step with the main window. The constructor
 * makes six sections, adds them to sections_ in a fixed order, and places them through SetColumns,
 * in one column or split over two. FillLists fills the boxes whose item positions stand for
 * values. ShowToday, ShowDate and ShowPlace select those positions, and ReadBirth turns them back
 * into a TMlInfo. The year field shows years with no year 0, while UpYear and the birth block hold
 * the astronomical count. The city box and the cityLongitudes/cityLatitudes vectors stay parallel,
 * so CboCityClick can look up a city's coordinates by its index.
 */
#include "mainwindow/input_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "chartdata/chart_tables.h"
#include "chartdata/shared_labels.h"
#include "chartdata/stem_branch.h"
#include "mainwindow/app_services.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "windowmodels/degree_text.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

// The range of years as shown in the field; year 0 is rejected separately. -4713 is stored as
// -4712, the low end of UpYear's range.
constexpr int kMinYear = -4713;
constexpr int kMaxYear = 9999;

// These helpers convert between UTF-8 std strings and QString for the engine's text and the
// widgets.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

// A shown year (no year 0) and the astronomical count the birth block holds.
int StoredYear(int shown) { return shown < 0 ? shown + 1 : shown; }
// This is the inverse of StoredYear: stored 0 is shown as -1, and stored -4712 as -4713. Positive
// years pass through unchanged.
int ShownYear(int stored) { return stored <= 0 ? stored - 1 : stored; }

// A typed year as shown; false when it is no year of the range.
bool ParseShownYear(const QString& text, int* shown) {
    int value = 0;
    // Text that is not a whole number fails here, and 0 or a year outside the range fails next. On
    // failure *shown is left untouched.
    if (!ParseIntStrict(utf8(text), value)) return false;
    if (value < kMinYear || value > kMaxYear || value == 0) return false;
    *shown = value;
    return true;
}

// Keeps a row of radio buttons apart by half a glyph of their font: a
// skin's sheet leaves a caption almost touching the next button's circle, and
// a fixed number of pixels would shrink against the glyphs at a large font
// step. Follows the buttons' font and style.
class RadioRowSpacing : public QObject {
public:
    // The filter is parented to the reference button, so it is deleted with it. It fits once at
    // once and again on each change it watches.
    RadioRowSpacing(QBoxLayout* row, QRadioButton* reference) : QObject(reference), row_(row), reference_(reference) {
        reference->installEventFilter(this);
        Fit();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // The filter refits on a font change, style change or polish, then returns the base result
        // so the event still reaches the button.
        if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::Polish) Fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void Fit() {
        // The gap is half the horizontal advance of one CJK glyph in the button's current font, so
        // it grows with the font step.
        const int spacing = reference_->fontMetrics().horizontalAdvance(QChar(0x56FD)) / 2;
        // The spacing is set only when it differs, so a refit that finds the same width leaves the
        // layout alone.
        if (row_->spacing() != spacing) row_->setSpacing(spacing);
    }
    QBoxLayout* row_;
    QRadioButton* reference_;
};

}  // namespace

InputPanel::InputPanel(Prompts& prompts, QWidget* parent) : QWidget(parent), prompts_(prompts) {
    setObjectName("PanInput");
    // The sections go down one column, or two side by side where one column
    // is taller than the screen (SetColumns).
    auto* columns = new QHBoxLayout(this);
    // Both columns get stretch 1, so with two columns they share the width equally.
    columns->setContentsMargins(6, 6, 6, 6);
    columns->setSpacing(8);
    first_ = new QVBoxLayout;
    second_ = new QVBoxLayout;
    columns->addLayout(first_, 1);
    columns->addLayout(second_, 1);
    first_->setSpacing(6);
    second_->setSpacing(6);
    // A section of rows that are layouts of their own.
    auto section = [this](QLayout* rows) {
        // A bare row layout gets a margin-free widget so it can be moved between columns like the
        // group boxes. Order in sections_ is case, moment, person, place, cast, watch, and
        // SetColumns depends on that order.
        auto* w = new QWidget;
        rows->setContentsMargins(0, 0, 0, 0);
        w->setLayout(rows);
        sections_.push_back(w);
        return w;
    };

    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(name);
        return w;
    };

    // New and save.
    auto* caseRow = new QHBoxLayout;
    BtoNew = new QPushButton(QStringLiteral("新建"));
    named(BtoNew, "BtoNew");
    BtoSave = new QPushButton(QStringLiteral("存新"));
    named(BtoSave, "BtoSave");
    BtoFast = new QToolButton;
    named(BtoFast, "BtoFast");
    BtoFast->setText(QStringLiteral("快"));
    BtoFast->setToolTip(QStringLiteral("快速输入"));
    caseRow->addWidget(BtoNew);
    caseRow->addWidget(BtoSave);
    caseRow->addWidget(BtoFast);
    section(caseRow);

    // Birth moment.
    auto* timeBox = new QGroupBox(QStringLiteral("出生时间"));
    timeBox->setObjectName("GrpTime");
    auto* grid = new QGridLayout(timeBox);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);

    EdtYear = new QLineEdit;
    named(EdtYear, "EdtYear");
    // Five characters fit the widest shown year, "-4713".
    EdtYear->setMaxLength(5);
    UpYear = new TUpDown;
    named(UpYear, "UpYear");
    // The range is in stored years: -4712 is shown as -4713 (kMinYear), and 9999 as itself.
    UpYear->SetRange(-4712, 9999);
    auto* yearRow = new QHBoxLayout;
    yearRow->setSpacing(0);
    yearRow->addWidget(EdtYear, 1);
    yearRow->addWidget(UpYear);
    grid->addLayout(yearRow, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("年")), 0, 1);

    CboM = new QComboBox;
    named(CboM, "CboM");
    CboD = new QComboBox;
    named(CboD, "CboD");
    auto* mdRow = new QHBoxLayout;
    mdRow->addWidget(CboM, 1);
    mdRow->addWidget(CboD, 1);
    grid->addLayout(mdRow, 1, 0, 1, 2);

    CboH = new QComboBox;
    named(CboH, "CboH");
    CboH->setSizeAdjustPolicy(QComboBox::AdjustToContents);  // "18时酉" whole at any font
    UpDownHour = new TUpDown;
    named(UpDownHour, "UpDownHour");
    UpDownHour->setToolTip(QStringLiteral("定时"));
    UpDownHour->SetRange(-1, 1);
    CboMinute = new QComboBox;
    named(CboMinute, "CboMinute");
    auto* hmRow = new QHBoxLayout;
    hmRow->setSpacing(2);
    hmRow->addWidget(CboH, 1);
    hmRow->addWidget(UpDownHour);
    hmRow->addSpacing(4);
    hmRow->addWidget(CboMinute, 1);
    grid->addLayout(hmRow, 2, 0, 1, 2);

    RdoGong = new QRadioButton(QStringLiteral("公历"));
    named(RdoGong, "RdoGong");
    RdoNong = new QRadioButton(QStringLiteral("农历"));
    named(RdoNong, "RdoNong");
    auto* calendarGroup = new QButtonGroup(timeBox);
    calendarGroup->addButton(RdoGong);
    calendarGroup->addButton(RdoNong);
    // The button group makes the two calendars exclusive; the Gregorian calendar is the default.
    RdoGong->setChecked(true);
    ChkRun = new QCheckBox(QStringLiteral("农历闰月"));
    named(ChkRun, "ChkRun");
    auto* calRow = new QHBoxLayout;
    calRow->addWidget(RdoGong);
    calRow->addWidget(RdoNong);
    // The spacing object is owned by RdoGong, so no pointer to it needs keeping.
    new RadioRowSpacing(calRow, RdoGong);
    calRow->addStretch(1);
    grid->addLayout(calRow, 3, 0, 1, 2);
    grid->addWidget(ChkRun, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    // Group boxes are already widgets, so they join sections_ directly, without the section
    // wrapper.
    sections_.push_back(timeBox);

    // Person.
    auto* personBox = new QGroupBox(QStringLiteral("命主"));
    personBox->setObjectName("GrpPerson");
    auto* pgrid = new QGridLayout(personBox);
    pgrid->setVerticalSpacing(4);
    RdoMan = new QRadioButton(QStringLiteral("男"));
    named(RdoMan, "RdoMan");
    RdoWoman = new QRadioButton(QStringLiteral("女"));
    named(RdoWoman, "RdoWoman");
    auto* sexGroup = new QButtonGroup(personBox);
    sexGroup->addButton(RdoMan);
    sexGroup->addButton(RdoWoman);
    // The sex group works like the calendar group, with 男 checked by default.
    RdoMan->setChecked(true);
    auto* sexRow = new QHBoxLayout;
    sexRow->addWidget(RdoMan);
    sexRow->addWidget(RdoWoman);
    new RadioRowSpacing(sexRow, RdoMan);
    sexRow->addStretch(1);
    pgrid->addLayout(sexRow, 0, 0, 1, 2);
    pgrid->addWidget(new QLabel(QStringLiteral("姓名")), 1, 0);
    EdtName = new QLineEdit(QStringLiteral("某人"));
    named(EdtName, "EdtName");
    EdtName->setMaxLength(20);
    pgrid->addWidget(EdtName, 1, 1);
    sections_.push_back(personBox);

    // Birthplace.
    auto* placeBox = new QGroupBox(QStringLiteral("出生地"));
    placeBox->setObjectName("GrpPlace");
    auto* plBox = new QVBoxLayout(placeBox);
    plBox->setSpacing(4);
    CboProv = new QComboBox;
    named(CboProv, "CboProv");
    CboProv->setMaxVisibleItems(18);
    CboCity = new QComboBox;
    named(CboCity, "CboCity");
    CboCity->setMaxVisibleItems(18);
    SpeedButton1 = new QToolButton;
    named(SpeedButton1, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral(">"));
    SpeedButton1->setToolTip(QStringLiteral("输入县市名"));
    SpeedButton2 = new QToolButton;
    named(SpeedButton2, "SpeedButton2");
    SpeedButton2->setText(QStringLiteral(">"));
    SpeedButton2->setToolTip(QStringLiteral("详细出生地"));
    plBox->addWidget(CboProv);
    auto* cityRow = new QHBoxLayout;
    cityRow->setSpacing(2);
    cityRow->addWidget(CboCity, 1);
    cityRow->addWidget(SpeedButton1);
    cityRow->addWidget(SpeedButton2);
    plBox->addLayout(cityRow);
    sections_.push_back(placeBox);

    // Cast.
    BtnPai = new QPushButton(QStringLiteral("排八字"));
    named(BtnPai, "BtnPai");
    BtnPai->setDefault(true);
    BtnPai->setMinimumHeight(34);
    QFont castFont = BtnPai->font();
    castFont.setBold(true);
    BtnPai->setFont(castFont);
    BtoYongShen = new QToolButton;
    named(BtoYongShen, "BtoYongShen");
    BtoYongShen->setText(QStringLiteral("用神"));
    BtoYongShen->setToolTip(QStringLiteral("设定用神"));
    BtoYongShen->setMinimumHeight(34);
    auto* castRow = new QHBoxLayout;
    castRow->addWidget(BtnPai, 1);
    castRow->addWidget(BtoYongShen);
    BtoYunShi = new QToolButton;
    named(BtoYunShi, "BtoYunShi");
    BtoYunShi->setText(QStringLiteral("曲线"));
    BtoYunShi->setToolTip(QStringLiteral("运势曲线"));
    BtoYunShi->setMinimumHeight(34);
    castRow->addWidget(BtoYunShi);
    section(castRow);

    auto* watchRows = new QVBoxLayout;
    watchRows->addWidget(new QLabel(QStringLiteral("快速查看")));
    CboWatch = new QComboBox;
    named(CboWatch, "CboWatch");
    CboWatch->setMaxVisibleItems(20);
    watchRows->addWidget(CboWatch);

    // The report list: its items carry their report number as data.
    LabOther = new QLabel(QStringLiteral("更多信息"));
    LabOther->setObjectName("LabOther");
    CboOther = new QComboBox;
    named(CboOther, "CboOther");
    watchRows->addWidget(LabOther);
    watchRows->addWidget(CboOther);
    section(watchRows);
    // Sections enter the columns only through SetColumns; none has been added to a column before
    // this call.
    SetColumns(1);

    // Enter in the year field casts, as the default button of the panel; Enter
    // in the name field looks for stored cases of that name.
    connect(EdtYear, &QLineEdit::returnPressed, this, [this] {
        // Enter casts only while the cast button is enabled, just as a click would.
        if (BtnPai->isEnabled()) BtnPai->click();
    });
    EdtName->setToolTip(QStringLiteral("回车键查同名"));
    connect(EdtName, &QLineEdit::returnPressed, this, [this] { emit nameEntered(); });
    // Either arrow copies UpYear's new position into the field, converted to a shown year.
    UpYear->clicked = [this](TUpDown::Button) { UpYearClick(); };
    // The arrows go on from a typed year, not from the one shown before.
    connect(EdtYear, &QLineEdit::textEdited, this, [this](const QString& text) {
        int shown = 0;
        // A typed year moves UpYear so the next arrow step starts from it. Text that does not
        // parse keeps the old position.
        if (ParseShownYear(text, &shown)) UpYear->SetPosition(StoredYear(shown));
    });
    // activated fires only on a user's choice, not on setCurrentIndex. This is why ShowPlace and
    // the handlers call CboProvClick and CboCityClick themselves.
    connect(CboProv, qOverload<int>(&QComboBox::activated), this, [this](int) { CboProvClick(); });
    connect(CboCity, qOverload<int>(&QComboBox::activated), this, [this](int) { CboCityClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

// ---- columns ----------------------------------------------------------------------------

int InputPanel::OneColumnHeight() const {
    const QMargins margins = layout()->contentsMargins();
    // The height is the outer margins, plus one gap between each pair of neighbouring sections,
    // plus the sections' size hints. With six sections and spacing 6 that is 12 + 30 + hints.
    int height = margins.top() + margins.bottom() + first_->spacing() * int(sections_.size() - 1);
    for (const QWidget* w : sections_) height += w->sizeHint().height();
    return height;
}

void InputPanel::SetColumns(int count) {
    // The same count twice is a no-op, so the columns are not rebuilt needlessly.
    if (count == columns_) return;
    columns_ = count;
    // The first three sections (the case, the moment, the person) stay in the
    // first column; the rest go to the second when there are two.
    for (QLayout* column : {static_cast<QLayout*>(first_), static_cast<QLayout*>(second_)})
        while (QLayoutItem* item = column->takeAt(0)) delete item;  // the widgets stay
    // takeAt removes every item, stretches included, and deleting an item leaves its widget alive.
    // Each section is then re-added in order. With two columns, those at index
    // kFirstColumnSections and later go to second_.
    for (size_t i = 0; i < sections_.size(); ++i)
        (count > 1 && i >= kFirstColumnSections ? second_ : first_)->addWidget(sections_[i]);
    // A closing stretch keeps the sections packed at the top. An unused second column holds only
    // its stretch.
    first_->addStretch(1);
    second_->addStretch(1);
}

// ---- filling and showing ------------------------------------------------------------

void InputPanel::FillLists() {
    // Clearing first lets FillLists run again without doubling the items. Each report's number is
    // stored as the item's data.
    CboOther->clear();
    // The reports of the last chart, each with its number as its data.
    CboOther->addItem(QStringLiteral("年月日时断命"), 0);
    CboOther->addItem(QStringLiteral("两头钳断法"), 1);
    CboOther->addItem(QStringLiteral("六十甲子性格断"), 2);
    CboOther->addItem(QStringLiteral("小儿关煞"), 3);
    CboOther->addItem(QStringLiteral("四柱五行量化"), 4);
    CboOther->addItem(QStringLiteral("其他四柱量化"), 5);
    CboOther->addItem(QStringLiteral("一柱论命"), 6);
    CboOther->addItem(QStringLiteral("盲派串宫压运"), 7);
    CboOther->setCurrentIndex(0);

    CboWatch->clear();
    for (const char* item : {"八字命盘",        "终身卦",
                             "吉神凶煞",        "命局生克制化",
                             "三命通会论断",    "穷通宝鉴-调侯用神参考",
                             "十神定位论断",    "八字重量",
                             "命宫寓意",        " ",
                             "性格特征",        "职业财运",
                             "功名官运",        "婚姻择偶",
                             "祖业遗产",        "家庭子女",
                             "体质健康",        "有利选择",
                             "金口直断",        " ",
                             "未交大运前的运势"})
        CboWatch->addItem(QString::fromUtf8(item));
    static constexpr const char* kNumerals[10] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    // The quick-view list has 21 fixed entries, then 第一步大运 … 第十步大运 at positions 21 to 30.
    for (const char* n : kNumerals) CboWatch->addItem(QStringLiteral("第%1步大运").arg(QString::fromUtf8(n)));
    CboWatch->setCurrentIndex(0);

    CboM->clear();
    // Month and day items sit at value minus one, and hour and minute items at their value.
    // ReadBirth and ShowDate use the same mapping. The day list always has 31 entries, whatever
    // the month.
    for (int m = 1; m <= 12; ++m) CboM->addItem(QStringLiteral("%1月").arg(m));
    CboD->clear();
    for (int d = 1; d <= 31; ++d) CboD->addItem(QStringLiteral("%1日").arg(d));
    CboH->clear();
    for (int h = 0; h < 24; ++h) {
        // Each hour shows its number plus the branch name HourBranchOf gives it; for example, hour
        // 18 is shown as "18时" followed by that branch.
        CboH->addItem(QStringLiteral("%1时").arg(h) + qs(BranchName(HourBranchOf(h))));
    }
    CboMinute->clear();
    for (int m = 0; m < 60; ++m) CboMinute->addItem(QStringLiteral("%1分").arg(m));

    CboProv->clear();
    for (std::string_view p : kProvinceNames) CboProv->addItem(qs(p));
    // The unknown place is the last province. CboProvClick recognises it by that position.
    CboProv->addItem(qs(kUnknownPlace));
    CboCity->clear();
    CboCity->addItem(qs(kUnknownPlace));
}

void InputPanel::ShowToday(const ClockTime& now) {
    int year = now.Year;
    // A clock year outside the shown range falls back to 2000. For positive years, StoredYear
    // changes nothing.
    if (year < kMinYear || year > kMaxYear) year = 2000;
    EdtYear->setText(QString::number(year));
    UpYear->SetPosition(StoredYear(year));
    CboM->setCurrentIndex(now.Month - 1);
    CboD->setCurrentIndex(now.Day - 1);
    CboH->setCurrentIndex(now.Hour);
    CboMinute->setCurrentIndex(now.Minute);
}

void InputPanel::ShowDate(const TShortDate& date, bool leap) {
    // date.Year is already stored, so UpYear takes it as it is and the field shows its converted
    // form; stored 0 is shown as -1.
    UpYear->SetPosition(date.Year);
    EdtYear->setText(QString::number(ShownYear(date.Year)));
    CboM->setCurrentIndex(date.Month - 1);
    CboD->setCurrentIndex(date.Day - 1);
    CboH->setCurrentIndex(date.Hour);
    CboMinute->setCurrentIndex(date.Minute);
    ChkRun->setChecked(leap);
}

void InputPanel::ShowPlace(int province, int city) {
    // One city until a province is chosen.
    cityLongitudes.assign(1, kDefaultLongitude);
    cityLatitudes.assign(1, kDefaultLatitude);
    // The flag keeps CboProvClick from emitting usualPlaceWanted while the program sets the place
    // itself.
    placeSetByProgram = 1;
    CboProv->setCurrentIndex(province);
    CboProvClick();
    // A city index beyond the loaded list falls back to the first city.
    CboCity->setCurrentIndex(city < CboCity->count() ? city : 0);
    placeSetByProgram = 0;
}

void InputPanel::ClearCityCoordinates() {
    cityLongitudes.clear();
    cityLatitudes.clear();
}

// ---- reading ------------------------------------------------------------------------

bool InputPanel::TypedYear(int* year) const {
    int shown = 0;
    if (!ParseShownYear(EdtYear->text(), &shown)) return false;
    *year = StoredYear(shown);
    return true;
}

std::string InputPanel::TypedName() const { return utf8(EdtName->text().trimmed()); }

void InputPanel::ReadBirth(int year, TMlInfo& info) {
    // year is astronomical. UpYear takes it so the arrows continue from the year that was read.
    UpYear->SetPosition(year);
    info.Date.Year = static_cast<int16_t>(year);
    info.Date.Month = static_cast<int16_t>(CboM->currentIndex() + 1);
    info.Date.Day = static_cast<int16_t>(CboD->currentIndex() + 1);
    info.Date.Hour = static_cast<int16_t>(CboH->currentIndex());
    info.Date.Minute = static_cast<int16_t>(CboMinute->currentIndex());
    info.IsLunar = RdoNong->isChecked() ? 1 : 0;
    info.IsLeap = ChkRun->isChecked() ? 1 : 0;
    info.IsMale = RdoMan->isChecked() ? 1 : 0;
    info.Province = static_cast<int16_t>(CboProv->currentIndex());
    info.City = static_cast<int16_t>(CboCity->currentIndex());
    info.Name = TypedName();
}

// ---- handlers -----------------------------------------------------------------------

void InputPanel::UpYearClick() { EdtYear->setText(QString::number(ShownYear(UpYear->Position()))); }

void InputPanel::CboProvClick() {
    const int prov = CboProv->currentIndex();
    // With no province selected there is nothing to load.
    if (prov < 0) return;
    cityLongitudes.clear();
    cityLatitudes.clear();
    CboCity->clear();
    // The last province is the unknown place: one default city with default coordinates. The
    // signal goes out only on the user's own choice.
    if (prov == CboProv->count() - 1) {
        CboCity->addItem(qs(kUnknownPlace));
        CboCity->setCurrentIndex(0);
        cityLongitudes.assign(1, kDefaultLongitude);
        cityLatitudes.assign(1, kDefaultLatitude);
        if (!placeSetByProgram) emit usualPlaceWanted(prov);
        return;
    }
    // The place book is read from the program folder on every province change, and cities are
    // looked up by the province's text.
    const PlaceBook book(gProgramFolder + "dat/address.ini");
    const CityList cities = book.CitiesOf(utf8(CboProv->currentText()));
    for (int i = 0; i < cities.size(); ++i) {
        CboCity->addItem(qs(cities.names[i]));
        // Coordinates are pushed alongside each city item so that index i of the box matches index
        // i of both vectors.
        cityLongitudes.push_back(cities.longitudes[i]);
        cityLatitudes.push_back(cities.latitudes[i]);
    }
    if (CboCity->count() > 0) CboCity->setCurrentIndex(0);
    // The first city of the new province is announced at once, as if it had been picked.
    CboCityClick();
}

void InputPanel::CboCityClick() {
    const int prov = CboProv->currentIndex();
    const int city = CboCity->currentIndex();
    // Nothing is announced for the unknown province or when no city is selected.
    if (prov < 0 || prov == CboProv->count() - 1 || city < 0) return;
    // This guards the index when the coordinate vectors are shorter than the box, for example
    // after ClearCityCoordinates.
    if (city >= static_cast<int>(cityLongitudes.size())) return;
    const PlaceChoice place{
        cityLongitudes[city], cityLatitudes[city],
        TruncGbk(utf8(CboProv->currentText()) + "-" + utf8(CboCity->currentText()), kPlaceNameBytes)};
    emit placeChosen(prov, city, place);
}

void InputPanel::SpeedButton1Click() {
    std::string typed;
    // A cancelled or empty entry changes nothing.
    if (!prompts_.Input("输入", "输入县、市、区名：", typed) || typed.empty()) return;
    std::vector<std::string> names;
    for (int i = 0; i < CboCity->count(); ++i) names.push_back(utf8(CboCity->itemText(i)));
    // The search runs over the city names now in the box; a negative result means no match.
    const int found = FindCityByTyping(names, typed);
    if (found < 0) return;
    CboCity->setCurrentIndex(found);
    // setCurrentIndex does not emit activated, so the choice is announced directly.
    CboCityClick();
}

}  // namespace qorvel
