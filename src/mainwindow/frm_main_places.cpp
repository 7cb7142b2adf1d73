// The main window: the birthplace of the current case and the place editors.
#include "mainwindow/frm_main.h"

#include "chartdata/app_space.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_custom_address.h"
#include "mainwindow/frm_di_li.h"
#include "windowmodels/place_book.h"
#include "windowmodels/usual_place.h"

namespace qorvel {

void TFrmMain::PlaceChosen(int province, int city, const qorvel::PlaceChoice& place) {
    TMlInfo& info = currentCase.info;
    // The indexes go with the place, so that the place kept at the close
    // matches the lists even when no chart was cast after the choice.
    info.Province = static_cast<int16_t>(province);
    info.City = static_cast<int16_t>(city);
    info.Longitude = place.longitude;
    info.Latitude = place.latitude;
    info.Place = place.place;
    currentCase.addrExtra.fill(-1);
}

void TFrmMain::UsualPlaceWanted(int province) {
    if (!gMainIni) return;
    qorvel::UsualPlace usual{gAppTools.Place, gAppTools.Longitude, gAppTools.Latitude};
    TFrmCustomAddress dialog(prompts_, usual, *gMainIni, this);
    FrmCustomAddress = &dialog;
    const int result = dialog.exec();
    FrmCustomAddress = nullptr;
    if (result != QDialog::Accepted) return;
    gAppTools.SetPlace(usual.name, usual.longitude, usual.latitude);
    const qorvel::PlaceChoice place =
        qorvel::UsualPlaceChoice({gAppTools.Place, gAppTools.Longitude, gAppTools.Latitude});
    TMlInfo& info = currentCase.info;
    info.Place = place.place;
    info.Longitude = place.longitude;
    info.Latitude = place.latitude;
    info.Province = static_cast<int16_t>(province);
    info.City = 0;
    currentCase.addrExtra.fill(-1);
}

void TFrmMain::TmnuDiliClick() {
    TFrmDiLi dialog(prompts_, this);
    FrmDiLi = &dialog;
    dialog.exec();
    FrmDiLi = nullptr;
}

}  // namespace qorvel
