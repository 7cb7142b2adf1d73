#include "mainwindow/app_services.h"

#include "mainwindow/ui_font.h"
#include "records/record_base.h"
#include "scripting/script_manage.h"

namespace qorvel {

std::string gProgramFolder;
MRecordBase* gRecordBase = nullptr;
MScriptManage* gScriptManage = nullptr;
CVornEx* gVornEx = nullptr;
qorvel::IniFile* gMainIni = nullptr;
uint8_t gCaseStored = 0;

MainServices::MainServices() {
    gProgramFolder.clear();
    gRecordBase = new MRecordBase();
    gScriptManage = new MScriptManage();
    gUiFont = new MUiFont();
}

MainServices::~MainServices() {
    delete gUiFont;
    gUiFont = nullptr;
    delete gScriptManage;
    gScriptManage = nullptr;
    delete gRecordBase;
    gRecordBase = nullptr;
}

}  // namespace qorvel
