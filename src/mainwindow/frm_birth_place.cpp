/*
 * A dialog that picks a birth place from a four-level address tree (province, city, county, town)
 * loaded from a file, to get its longitude and latitude. A row change in one list refills the
 * lists below it. The ByCode guard counts nested changes made by code, so those refills do not run
 * the click handlers again. A county that has its own coordinates disables the town list and is
 * itself the place. ReadPlaceCoordinates fills placeLongitude, placeLatitude and placeText from
 * the current rows. 选定 accepts only when it succeeds, and both the search field and
 * SelectByIndexes drive the same lists by code.
 */
#include "mainwindow/frm_birth_place.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/dialog_frame.h"
#include "mainwindow/ui_font.h"
#include "platform/encoding.h"
#include "windowmodels/place_book.h"
#include "windowmodels/prompts.h"

namespace qorvel {

TFrmBirthPlace* FrmBirthPlace = nullptr;

namespace {

const char* const kHintLine = "选择详细地址，可以得到比较精确的经纬度，用于精确计算真太阳时。";
const char* const kChoosePlace = "请选择出生地！";
const char* const kNoMatch = "没有匹配的地名！";

// The explicit length lets a string_view that is not NUL-terminated be converted.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), int(s.size())); }

// Gives each of the four lists the same 16-pixel font and a minimum size of 150x300.
QListWidget* PlaceList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    QFont font = list->font();
    font.setPixelSize(16);
    list->setFont(font);
    list->setMinimumSize(150, 300);
    return list;
}

// Keeps the click handlers quiet while code fills or selects the lists.
class ByCode {
public:
    // Raises the shared depth on construction and lowers it on destruction. Nested guards, such as
    // LstProvClick calling FillCities, therefore keep byCode_ nonzero until the outermost one
    // ends.
    explicit ByCode(int& depth) : depth_(depth) { ++depth_; }
    ~ByCode() { --depth_; }

private:
    int& depth_;
};

}  // namespace

TFrmBirthPlace::TFrmBirthPlace(Prompts& prompts, QWidget* parent, std::string path)
    : QDialog(parent), prompts_(prompts), path_(path.empty() ? AddressTree::DefaultPath() : std::move(path)) {
    setObjectName("FrmBirthPlace");
    setWindowTitle(QStringLiteral("出生详细地址"));
    QFont base = font();
    base.setPixelSize(14);
    setFont(base);

    LabHint = new QLabel(q(kHintLine), this);
    LabHint->setObjectName("LabHint");
    LstProv = PlaceList(this, "LstProv");
    LstCity = PlaceList(this, "LstCity");
    LstCounty = PlaceList(this, "LstCounty");
    LstTown = PlaceList(this, "LstTown");
    BitBtn1 = new QPushButton(QStringLiteral("选定"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName("BitBtn2");
    // Enter belongs to the search field, never to a button.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    EdtAddress = new QLineEdit(this);
    EdtAddress->setObjectName("EdtAddress");
    EdtAddress->setToolTip(QStringLiteral("回车键查找"));
    EdtHint = new QLineEdit(q(kHintLine), this);
    EdtHint->setObjectName("EdtHint");
    EdtHint->setReadOnly(true);
    EdtHint->setFrame(false);
    EdtHint->setFocusPolicy(Qt::NoFocus);
    QPalette blue = EdtHint->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    // Giving the field the window's own background makes this read-only hint look like a blue
    // label.
    blue.setColor(QPalette::Base, palette().color(QPalette::Window));
    EdtHint->setPalette(blue);

    auto* lists = new QHBoxLayout;
    for (QListWidget* list : {LstProv, LstCity, LstCounty, LstTown}) lists->addWidget(list);

    auto* search = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("查找地名(回车确认)"), this);
    searchLabel->setBuddy(EdtAddress);
    search->addWidget(searchLabel);
    search->addWidget(EdtAddress, 1);
    search->addSpacing(16);
    search->addWidget(BitBtn1);
    search->addWidget(BitBtn2);

    auto* main = new QVBoxLayout(this);
    main->addWidget(LabHint);
    main->addLayout(lists, 1);
    main->addWidget(EdtHint);
    main->addLayout(search);
    FrameDialog(this);

    // clear() and setCurrentRow() also emit currentRowChanged, so a handler runs only when no
    // ByCode guard is alive, which is for changes made by the user.
    connect(LstProv, &QListWidget::currentRowChanged, this, [this] {
        if (!byCode_) LstProvClick();
    });
    connect(LstCity, &QListWidget::currentRowChanged, this, [this] {
        if (!byCode_) LstCityClick();
    });
    connect(LstCounty, &QListWidget::currentRowChanged, this, [this] {
        if (!byCode_) LstCountyClick();
    });
    connect(LstTown, &QListWidget::currentRowChanged, this, [this] {
        if (!byCode_) LstTownClick();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmBirthPlace::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(EdtAddress, &QLineEdit::returnPressed, this, &TFrmBirthPlace::EdtAddressKeyDown);

    // Runs after the connections are made; FillProvinces holds a guard, so no handler fires while
    // the dialog is built.
    FormCreate();
}

// Drops the loaded tree by assigning an empty one.
TFrmBirthPlace::~TFrmBirthPlace() { FormClose(); }

void TFrmBirthPlace::FormCreate() {
    placeText.clear();
    loadError_.clear();
    // A load failure is only recorded here; its text is shown when 选定 cannot read a place.
    tree_.Load(path_, &loadError_);
    FillProvinces();
}

void TFrmBirthPlace::FormShow() {
    if (gUiFont) gUiFont->ApplyFormFont(this);
}

void TFrmBirthPlace::FormClose() { tree_ = AddressTree(); }

void TFrmBirthPlace::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs on the first show only.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// ---- lists -------------------------------------------------------------------------

void TFrmBirthPlace::FillProvinces() {
    ByCode quiet(byCode_);
    LstProv->clear();
    for (const AddressProvince& p : tree_.provinces()) LstProv->addItem(q(p.name));
}

void TFrmBirthPlace::FillCities(int province) {
    ByCode quiet(byCode_);
    LstCity->clear();
    for (const AddressCity& c : tree_.CitiesOf(province)) LstCity->addItem(q(c.name));
}

void TFrmBirthPlace::FillCounties(int city) {
    ByCode quiet(byCode_);
    LstCounty->clear();
    // Counties are looked up under the province list's current row, so a province must already be
    // selected.
    for (const AddressCounty& k : tree_.CountiesOf(LstProv->currentRow(), city)) LstCounty->addItem(q(k.name));
}

bool TFrmBirthPlace::CountyHasCoordinates(int province, int city, int county) const {
    return tree_.CountyHasCoordinates(province, city, county);
}

void TFrmBirthPlace::FillTowns(int county) {
    ByCode quiet(byCode_);
    const int province = LstProv->currentRow(), city = LstCity->currentRow();
    // The county-is-place state is decided again here, so callers need not set it first.
    countyIsPlace = CountyHasCoordinates(province, city, county);
    SetTownListEnabled();
    LstTown->clear();
    for (const AddressTown& t : tree_.TownsOf(province, city, county)) LstTown->addItem(q(t.name));
}

// The town list is enabled only when the county does not carry its own coordinates.
void TFrmBirthPlace::SetTownListEnabled() { LstTown->setEnabled(!countyIsPlace); }

void TFrmBirthPlace::ShowNoPlace() { prompts_.Message(kChoosePlace, "提示", Prompts::Icon::Information); }

// ---- clicks ------------------------------------------------------------------------

void TFrmBirthPlace::LstProvClick() {
    // A row of -1 does nothing; clearing the list produces it.
    if (LstProv->currentRow() < 0) return;
    ByCode quiet(byCode_);
    LstCity->clear();
    LstCounty->clear();
    LstTown->clear();
    // Resetting the flag re-enables the town list until a county decides again.
    countyIsPlace = 0;
    SetTownListEnabled();
    FillCities(LstProv->currentRow());
}

void TFrmBirthPlace::LstCityClick() {
    if (LstCity->currentRow() < 0) return;
    ByCode quiet(byCode_);
    LstCounty->clear();
    LstTown->clear();
    countyIsPlace = 0;
    SetTownListEnabled();
    FillCounties(LstCity->currentRow());
}

void TFrmBirthPlace::LstCountyClick() {
    ByCode quiet(byCode_);
    countyIsPlace = CountyHasCoordinates(LstProv->currentRow(), LstCity->currentRow(), LstCounty->currentRow());
    SetTownListEnabled();
    if (countyIsPlace) {
        LstTown->clear();
        // When no coordinates are found the prompt is shown, yet the address text is still
        // written, without a town.
        if (!ReadPlaceCoordinates()) ShowNoPlace();
        BuildAddressText(false);
    } else if (LstCounty->currentRow() >= 0) {
        LstTown->clear();
        FillTowns(LstCounty->currentRow());
    }
}

void TFrmBirthPlace::LstTownClick() {
    // Town clicks are ignored while the county is the place or the list is disabled.
    if (countyIsPlace || LstTown->currentRow() < 0 || !LstTown->isEnabled()) return;
    if (ReadPlaceCoordinates())
        BuildAddressText(true);
    else
        ShowNoPlace();
}

// ---- the place ---------------------------------------------------------------------

AddressSelection TFrmBirthPlace::GetSelection() const {
    return {LstProv->currentRow(), LstCity->currentRow(), LstCounty->currentRow(), LstTown->currentRow()};
}

bool TFrmBirthPlace::ReadPlaceCoordinates() {
    // On failure placeText stays empty, while placeLongitude and placeLatitude keep their earlier
    // values.
    placeText.clear();
    const AddressSelection s = GetSelection();
    // A place needs a city row and a county row, plus a town row unless the county itself is the
    // place.
    if (s.city < 0 || s.county < 0 || (!countyIsPlace && s.town < 0)) return false;
    float lon = 0, lat = 0;
    if (!tree_.PlaceCoordinates(s, countyIsPlace, lon, lat)) return false;
    placeLongitude = lon;
    placeLatitude = lat;
    // The stored text includes the town only when the county is not the place, and TruncGbk limits
    // it to kPlaceNameBytes.
    placeText = TruncGbk(tree_.AddressText(s, !countyIsPlace), kPlaceNameBytes);
    return true;
}

void TFrmBirthPlace::BuildAddressText(bool withTown) {
    EdtHint->setText(q(tree_.AddressText(GetSelection(), withTown)));
}

void TFrmBirthPlace::BitBtn1Click() {
    if (!ReadPlaceCoordinates()) {
        // When the tree failed to load, its error text is shown in place of the generic prompt.
        if (!loadError_.empty())
            prompts_.Message(loadError_, "提示", Prompts::Icon::Warning);
        else
            ShowNoPlace();
        return;
    }
    // The names are taken from the items as shown, in UTF-8; a list with no current item gives an
    // empty name.
    provinceName = LstProv->currentItem() ? LstProv->currentItem()->text().toStdString() : std::string();
    cityName = LstCity->currentItem() ? LstCity->currentItem()->text().toStdString() : std::string();
    countyName = LstCounty->currentItem() ? LstCounty->currentItem()->text().toStdString() : std::string();
    accept();
}

// ---- selecting ---------------------------------------------------------------------

void TFrmBirthPlace::SelectByIndexes(const AddressSelection& s) {
    // One guard covers the whole call, so every setCurrentRow stays silent; the closing
    // LstCountyClick or LstTownClick is called directly instead.
    ByCode quiet(byCode_);
    // An out-of-range row clears the selection and ends the chain. Example: s.city = 5 with 3
    // cities sets row -1 and returns with the city list filled but the lists below it empty.
    auto select = [](QListWidget* list, int row) {
        const bool inside = row >= 0 && row < list->count();
        list->setCurrentRow(inside ? row : -1);
        return inside;
    };
    FillProvinces();
    LstCity->clear();
    LstCounty->clear();
    LstTown->clear();
    countyIsPlace = 0;
    SetTownListEnabled();
    // The hint goes back to its default text before any selection.
    EdtHint->setText(q(kHintLine));
    if (!select(LstProv, s.province)) return;
    FillCities(s.province);
    if (!select(LstCity, s.city)) return;
    FillCounties(s.city);
    if (!select(LstCounty, s.county)) return;
    countyIsPlace = CountyHasCoordinates(s.province, s.city, s.county);
    SetTownListEnabled();
    if (countyIsPlace) {
        LstCountyClick();
        return;
    }
    FillTowns(s.county);
    // The town click reads the coordinates and writes the address text only when the town row
    // exists.
    if (select(LstTown, s.town)) LstTownClick();
}

void TFrmBirthPlace::SelectByNames(const std::string& provinceText, const std::string& cityText) {
    // The tree turns the two names into row indexes, which then go through the same selection path
    // as a search result.
    SelectByIndexes(tree_.SelectionByNames(provinceText, cityText));
}

bool TFrmBirthPlace::SearchAddress(const std::string& text, int tolerance, AddressSelection& found) const {
    return tree_.Search(text, tolerance, found);
}

void TFrmBirthPlace::EdtAddressKeyDown() {
    const std::string text = EdtAddress->text().trimmed().toStdString();
    if (text.empty()) return;
    AddressSelection found;
    // Tolerance 2 is tried only when the search with tolerance 0 finds nothing.
    if (SearchAddress(text, 0, found) || SearchAddress(text, 2, found)) {
        SelectByIndexes(found);
        return;
    }
    prompts_.Message(kNoMatch, "提示", Prompts::Icon::Information);
    // Focus returns to the field so the user can edit the text and press Enter again.
    EdtAddress->setFocus();
}

}  // namespace qorvel
