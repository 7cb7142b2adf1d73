#include "mainwindow/app_services.h"

#include "mainwindow/ui_font.h"
#include "records/record_base.h"

namespace qorvel {

std::string gProgramFolder;
MRecordBase* gRecordBase = nullptr;
CVornEx* gVornEx = nullptr;
qorvel::IniFile* gMainIni = nullptr;
uint8_t gCaseStored = 0;

MainServices::MainServices() {
    gProgramFolder.clear();
    gRecordBase = new MRecordBase();
    gUiFont = new MUiFont();
}

MainServices::~MainServices() {
    delete gUiFont;
    gUiFont = nullptr;
    delete gRecordBase;
    gRecordBase = nullptr;
}

}  // namespace qorvel
