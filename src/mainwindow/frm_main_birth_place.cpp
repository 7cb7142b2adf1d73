// The main window: the detailed birthplace of the current case.
#include <QComboBox>

#include "mainwindow/frm_birth_place.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/input_panel.h"
#include "platform/encoding.h"
#include "windowmodels/place_book.h"

namespace qorvel {

void TFrmMain::SpeedButton2Click() {
    TFrmBirthPlace dialog(prompts_, this);
    // Opens the birthplace dialog, preselects a place, and on acceptance copies the chosen place
    // into the current case.
    FrmBirthPlace = &dialog;
    const auto& extra = currentCase.addrExtra;
    // Four stored indexes of -1 mean no earlier choice, so the dialog is seeded from the texts
    // shown in the province and city boxes instead.
    if (extra[0] != -1 || extra[1] != -1 || extra[2] != -1 || extra[3] != -1)
        dialog.SelectByIndexes({extra[0], extra[1], extra[2], extra[3]});
    else
        dialog.SelectByNames(PanInput->CboProv->currentText().toStdString(),
                             PanInput->CboCity->currentText().toStdString());
    const int result = dialog.exec();
    // The dialog lives on the stack, so the pointer is cleared once exec returns.
    FrmBirthPlace = nullptr;
    if (result != QDialog::Accepted) return;

    SelectProvinceAndCity(dialog.provinceName, dialog.cityName, dialog.countyName);
    TMlInfo& info = currentCase.info;
    info.Longitude = dialog.placeLongitude;
    info.Latitude = dialog.placeLatitude;
    info.Place = TruncGbk(dialog.placeText, kPlaceNameBytes);
    const AddressSelection chosen = dialog.GetSelection();
    // The fifth slot is always reset to -1.
    currentCase.addrExtra = {chosen.province, chosen.city, chosen.county, chosen.town, -1};
}

void TFrmMain::SelectProvinceAndCity(const std::string& province, const std::string& city, const std::string& county) {
    QComboBox* prov = PanInput->CboProv;
    QComboBox* cities = PanInput->CboCity;
    const int p = prov->findText(QString::fromStdString(province), Qt::MatchExactly);
    // An unknown province leaves both boxes and the stored indexes unchanged.
    if (p < 0) return;
    prov->setCurrentIndex(p);
    PanInput->CboProvClick();  // rebuilds the city list and applies city 0
    auto firstHeldBy = [cities](const std::string& name) {
        // An item matches when its text occurs inside the name, so "Springfield County" matches
        // "Springfield", and the first match in list order wins.
        for (int i = 0; i < cities->count(); ++i)
            if (name.find(cities->itemText(i).toStdString()) != std::string::npos) return i;
        return -1;
    };
    int c = firstHeldBy(county);
    if (c < 0) c = firstHeldBy(city);
    // If neither name matches, the city stays at index 0, as set by CboProvClick.
    if (c >= 0) cities->setCurrentIndex(c);
    // The stored indexes follow the lists, as after a choice of the user.
    currentCase.info.Province = static_cast<int16_t>(p);
    currentCase.info.City = static_cast<int16_t>(cities->currentIndex());
}

}  // namespace qorvel
