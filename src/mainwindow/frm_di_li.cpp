/*
 * Edits the coordinates of one city in an address INI file. One combo box picks a province from a
 * fixed list of names, and the other picks a city from the keys of that province's section. Four
 * short fields hold the degrees and minutes of longitude and latitude. The file is opened in
 * FormCreate during construction and released in FormClose from the destructor. Picking a province
 * refills the cities and loads the first city; picking a city splits its stored value into the
 * four fields; the edit button confirms, checks them and writes them back.
 */
#include "mainwindow/frm_di_li.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/dialog_frame.h"
#include "mainwindow/ui_font.h"
#include "windowmodels/place_book.h"
#include "windowmodels/prompts.h"

namespace qorvel {

TFrmDiLi* FrmDiLi = nullptr;

namespace {

// The length is passed explicitly, so the view need not end in a null character.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), int(s.size())); }

// A number field as wide as a sign and its digits, in its current font.
void FitNumberEdit(QLineEdit* e) {
    // The width fits maxLength + 1 zeros, one extra character for a sign, plus 16 pixels for frame
    // and padding; a 3-digit field fits 4 zeros. Equal minimum and maximum keep the grid from
    // stretching it.
    const int width = e->fontMetrics().horizontalAdvance(QString(e->maxLength() + 1, QLatin1Char('0'))) + 16;
    e->setMinimumWidth(width);
    e->setMaximumWidth(width);
}

QLineEdit* edit(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    // Sized here in the constructor's font; FormShow sizes it again when the form font is applied.
    FitNumberEdit(e);
    return e;
}

}  // namespace

TFrmDiLi::TFrmDiLi(Prompts& prompts, QWidget* parent, std::string addressPath)
    : QDialog(parent),
      prompts_(prompts),
      path_(addressPath.empty() ? qorvel::PlaceBook::DefaultPath() : std::move(addressPath)) {
    setObjectName("FrmDiLi");
    setWindowTitle(QStringLiteral("经纬度修改"));

    CboSheng = new QComboBox(this);
    CboSheng->setObjectName("CboSheng");
    CboSheng->setMaxVisibleItems(18);
    CboShi = new QComboBox(this);
    CboShi->setObjectName("CboShi");
    CboShi->setMaxVisibleItems(18);
    CboShi->setMinimumContentsLength(8);
    LedtJingDu = edit(this, "LedtJingDu", 3);
    // Starts at 120; CboShiClick from FormCreate overwrites it when the first province has any
    // cities.
    LedtJingDu->setText(QStringLiteral("120"));
    LedtJingFen = edit(this, "LedtJingFen", 2);
    LedtWeiDu = edit(this, "LedtWeiDu", 2);
    LedtWeiFen = edit(this, "LedtWeiFen", 2);
    BtoEdit = new QPushButton(QStringLiteral("修改"), this);
    BtoEdit->setObjectName("BtoEdit");

    auto* places = new QFormLayout;
    places->addRow(QStringLiteral("省份"), CboSheng);
    places->addRow(QStringLiteral("县市"), CboShi);

    auto* coords = new QGridLayout;
    coords->addWidget(new QLabel(QStringLiteral("经度"), this), 0, 0);
    coords->addWidget(LedtJingDu, 0, 1);
    coords->addWidget(new QLabel(QStringLiteral("度"), this), 0, 2);
    coords->addWidget(LedtJingFen, 0, 3);
    coords->addWidget(new QLabel(QStringLiteral("分"), this), 0, 4);
    coords->addWidget(new QLabel(QStringLiteral("纬度"), this), 1, 0);
    coords->addWidget(LedtWeiDu, 1, 1);
    coords->addWidget(new QLabel(QStringLiteral("度"), this), 1, 2);
    coords->addWidget(LedtWeiFen, 1, 3);
    coords->addWidget(new QLabel(QStringLiteral("分"), this), 1, 4);
    coords->setColumnStretch(5, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtoEdit);

    auto* main = new QVBoxLayout(this);
    main->addLayout(places);
    main->addLayout(coords);
    main->addLayout(buttons);
    FrameDialog(this);

    // activated fires only on a user's choice, not on setCurrentIndex, so FormCreate and
    // CboShengClick call the handlers themselves after setting an index.
    connect(CboSheng, &QComboBox::activated, this, &TFrmDiLi::CboShengClick);
    connect(CboShi, &QComboBox::activated, this, &TFrmDiLi::CboShiClick);
    connect(BtoEdit, &QPushButton::clicked, this, &TFrmDiLi::BtoEditClick);

    FormCreate();
}

TFrmDiLi::~TFrmDiLi() { FormClose(); }

void TFrmDiLi::FormCreate() {
    // The file object lives in ini_ until FormClose; every handler returns early while ini_ is
    // null.
    ini_ = std::make_unique<qorvel::IniFile>(path_);
    for (std::string_view p : qorvel::kProvinceNames) CboSheng->addItem(q(p));
    CboSheng->setCurrentIndex(0);
    CboShengClick();
}

void TFrmDiLi::FormShow() {
    // The number fields are resized only when ApplyFormFont returns true, since their width is
    // measured in the font.
    if (gUiFont && gUiFont->ApplyFormFont(this))
        for (QLineEdit* e : {LedtJingDu, LedtJingFen, LedtWeiDu, LedtWeiFen}) FitNumberEdit(e);
}

// Reached from the destructor; resetting ini_ releases the file object.
void TFrmDiLi::FormClose() { ini_.reset(); }

void TFrmDiLi::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFrmDiLi::CboShengClick() {
    // The city list is rebuilt from the keys of the section named by the province text; an empty
    // section leaves the list empty and the four fields untouched.
    if (CboSheng->currentIndex() < 0 || !ini_) return;
    CboShi->clear();
    for (const std::string& key : ini_->ReadSection(CboSheng->currentText().toStdString()))
        CboShi->addItem(QString::fromStdString(key));
    if (CboShi->count() > 0) {
        CboShi->setCurrentIndex(0);
        CboShiClick();
    }
}

void TFrmDiLi::CboShiClick() {
    if (CboShi->currentIndex() < 0 || !ini_) return;
    // A missing key yields kDefaultCityValue, so the split always has a value to work on.
    std::string value = ini_->ReadString(CboSheng->currentText().toStdString(), CboShi->currentText().toStdString(),
                                         qorvel::kDefaultCityValue);
    qorvel::CityValueTexts t = qorvel::SplitCityValue(value);
    LedtJingDu->setText(QString::fromStdString(t.lonDeg));
    LedtJingFen->setText(QString::fromStdString(t.lonMin));
    LedtWeiDu->setText(QString::fromStdString(t.latDeg));
    LedtWeiFen->setText(QString::fromStdString(t.latMin));
}

void TFrmDiLi::BtoEditClick() {
    if (CboShi->currentIndex() < 0 || !ini_) return;
    std::string province = CboSheng->currentText().toStdString();
    std::string city = CboShi->currentText().toStdString();
    // The question comes before the input check, so a bad value is reported only after the user
    // has agreed.
    if (!prompts_.Ask("确定要修改：" + province + city + " 的经纬度数据吗？", "注意了", Prompts::Icon::Warning, true))
        return;
    qorvel::CityCoordinates c;
    qorvel::CoordinateError error =
        qorvel::CheckCityCoordinates(LedtJingDu->text().toStdString(), LedtJingFen->text().toStdString(),
                                     LedtWeiDu->text().toStdString(), LedtWeiFen->text().toStdString(), c);
    if (error != qorvel::CoordinateError::None) {
        prompts_.Message(qorvel::CoordinateErrorText(error), "输入错误", Prompts::Icon::Error);
        return;
    }
    // The write goes through the file kept open in ini_, and its lastError gives the reason when
    // it fails.
    if (!qorvel::WriteCityCoordinates(*ini_, province, city, c)) {
        prompts_.Message("无法写入经纬度文件：" + ini_->lastError(), "错误", Prompts::Icon::Error);
        return;
    }
    prompts_.Notice("完成");
}

}  // namespace qorvel
