#include "mainwindow/app_services.h"

#include "mainwindow/dialog_frame.h"

#include "mainwindow/screen_fit.h"
#include "mainwindow/ui_font.h"
#include "records/record_base.h"
#include "scripting/script_manage.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr int kWindowBusyWaitMs = 500;

}  // namespace

std::string gProgramFolder;
MRecordBase* gRecordBase = nullptr;
MScriptManage* gScriptManage = nullptr;
CVornEx* gVornEx = nullptr;
qorvel::IniFile* gMainIni = nullptr;
uint8_t gCaseStored = 0;
int32_t gCurrentCaseId = 0;
std::string gRemarkPath;

bool OpenCaseDatabase(Prompts& prompts, bool& lockTold) {
    const std::string path = gProgramFolder + "dat/" + gDbName + ".db";
    const int opened = gRecordBase->TryOpenDatabase(path, true);
    if (!lockTold && !gRecordBase->FolderLockMissing().empty()) {
        lockTold = true;
        prompts.Notice(gRecordBase->FolderLockMissing());
    }
    if (opened == MRecordBase::kBusy) return false;
    // What the start finished of a command that a kill had interrupted.
    if (!gRecordBase->RecoveryNotice().empty()) prompts.Notice(gRecordBase->RecoveryNotice());
    if (opened == 0) return true;
    if (!gRecordBase->WritesRefused()) {
        prompts.Notice(gRecordBase->lastError);
        return true;
    }
    if (!prompts.Ask(gRecordBase->lastError + "\n\n现在备份这个文件吗？", "案例库已损坏", Prompts::Icon::Warning))
        return true;
    std::string backup, error;
    if (gRecordBase->BackUpDamagedFile(&backup, &error))
        prompts.Notice("已经把损坏的案例库原样备份为：\n" + backup +
                       "\n这份副本同样是损坏的，不能直接用来还原。\n为免损坏扩大，不能再往这个文件里保存案例："
                       "请用“整理数据”里的“打扫数据”把能读出的案例移到新的数据库文件。");
    else
        prompts.Notice(error);
    return true;
}

MainServices::MainServices() {
    gProgramFolder.clear();
    gRecordBase = new MRecordBase();
    // The window's own store waits at most this long for another program's
    // lock: a store held longer is tried again by a timer, never by holding
    // the window up.
    gRecordBase->SetBusyWait(kWindowBusyWaitMs);
    gScriptManage = new MScriptManage();
    gUiFont = new MUiFont();
    screenFit_ = std::make_unique<ScreenFitGuard>();
    // After the screen fit, whose filter takes the show event: later filters see it first.
    dialogsOnTop_ = KeepDialogsAboveOnTopWindows();
}

MainServices::~MainServices() {
    dialogsOnTop_.reset();
    screenFit_.reset();
    delete gUiFont;
    gUiFont = nullptr;
    delete gScriptManage;
    gScriptManage = nullptr;
    delete gRecordBase;
    gRecordBase = nullptr;
}

}  // namespace qorvel
