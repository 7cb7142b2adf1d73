#pragma once
#include <cstdint>
#include <string>

#include <QDialog>

#include "windowmodels/address_tree.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qorvel {

class Prompts;

// "出生详细地址": chooses a birthplace down to county or town from
// dat/AddrFull.ini, for coordinates finer than those of the city lists. The
// file is read once when the dialog is made.
class TFrmBirthPlace : public QDialog {
    Q_OBJECT
public:
    // path defaults to dat/AddrFull.ini of the program folder.
    explicit TFrmBirthPlace(Prompts& prompts, QWidget* parent = nullptr, std::string path = {});
    ~TFrmBirthPlace() override;

    // ---- state -------------------------------------------------------------------
    uint8_t countyIsPlace = 0;  // the selected county carries its own coordinates
    float placeLongitude = 0;
    float placeLatitude = 0;
    std::string placeText;  // address of the chosen place, at most kPlaceNameBytes GBK bytes
    // The list texts of the confirmed choice, empty until "选定".
    std::string provinceName, cityName, countyName;

    // ---- controls ----------------------------------------------------------------
    QLabel* LabHint;
    QListWidget* LstProv;
    QListWidget* LstCity;
    QListWidget* LstCounty;
    QListWidget* LstTown;
    QPushButton* BitBtn1;  // 选定
    QPushButton* BitBtn2;  // 取消
    QLineEdit* EdtAddress;
    QLineEdit* EdtHint;

    // ---- operations ----------------------------------------------------------------
    void FillProvinces();
    void FillCities(int province);
    void FillCounties(int city);
    bool CountyHasCoordinates(int province, int city, int county) const;
    void FillTowns(int county);
    // Fills placeLongitude, placeLatitude and placeText from the selection;
    // false when the selection names no place.
    bool ReadPlaceCoordinates();
    void BuildAddressText(bool withTown);
    // Selects a stored selection; an index outside its list selects nothing
    // from that level on.
    void SelectByIndexes(const AddressSelection& selection);
    // Selects the place the input panel shows (its province and city texts).
    void SelectByNames(const std::string& provinceText, const std::string& cityText);
    AddressSelection GetSelection() const;
    bool SearchAddress(const std::string& text, int tolerance, AddressSelection& found) const;
    const AddressTree& tree() const { return tree_; }

    // ---- handlers ------------------------------------------------------------------
    void LstProvClick();
    void LstCityClick();
    void LstCountyClick();
    void LstTownClick();
    void BitBtn1Click();
    void EdtAddressKeyDown();  // Enter in the search field

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void SetTownListEnabled();
    void ShowNoPlace();

    Prompts& prompts_;
    std::string path_;
    AddressTree tree_;
    std::string loadError_;  // why the file could not be read, empty when it was
    int byCode_ = 0;         // lists being set by code: their click handlers stay quiet
    bool shown_ = false;
};

// Set by the command that opens the dialog while it is open.
extern TFrmBirthPlace* FrmBirthPlace;

}  // namespace qorvel
