// The software catalogue's two menu items of 选项(&O).
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_soft_manage.h"
#include "mainwindow/qt_connection_state.h"

namespace qorvel {

void TFrmMain::Menu_PcSoftClick() { ShowSoftCatalogue(0); }

void TFrmMain::Menu_AndSoftClick() { ShowSoftCatalogue(1); }

// A set softConnection is used as the dialog's connection; otherwise the local QtConnectionState
// serves, and it lives exactly as long as the dialog. With whileOpen the dialog is shown without
// blocking, handed over, then closed; without it, exec blocks.
void TFrmMain::ShowSoftCatalogue(int mode, const std::function<void(TFrmSoftManage&)>& whileOpen) {
    QtConnectionState systemConnection;
    ConnectionState& connection = softConnection ? *softConnection : systemConnection;
    TFrmSoftManage dialog(prompts_, desktop_, connection, gMainIni, softTransfer, this);
    dialog.SetMode(mode);
    if (whileOpen) {
        dialog.show();
        whileOpen(dialog);
        dialog.close();
    } else {
        dialog.exec();
    }
}

}  // namespace qorvel
