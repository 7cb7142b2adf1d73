#pragma once
#include <cstdint>
#include <memory>
#include <string>

class QObject;

namespace qorvel {

class CVornEx;
class MRecordBase;
class MScriptManage;

class IniFile;
class Prompts;

// The global services of the run. The service objects are made by
// MainServices, in this order, right after the application object, and freed
// in reverse; the usual place lives in the application tools (gAppTools,
// chartdata/app_space.h).
extern std::string gProgramFolder;    // ends in "/"; set by TFrmMain::FormCreate
extern MRecordBase* gRecordBase;      // the case database
extern MScriptManage* gScriptManage;  // the script list file
extern CVornEx* gVornEx;              // the chart engine, from the main window's first show to its close
extern qorvel::IniFile* gMainIni;     // dat/bzinit.ini, from the main window's first show to its close
extern uint8_t gCaseStored;           // the current case is stored in the database
extern int32_t gCurrentCaseId;        // id of the stored current case
extern std::string gRemarkPath;       // full path of the current case's comment file

// Opens the case database dat/Vorn.db at the main window's start, converting
// an old case file, without waiting (MRecordBase::TryOpenDatabase), and tells
// the user what they must know: a conversion, what it finished of a command
// that a kill had interrupted, or a failure (the program goes on without the
// case store). A damaged file is offered for backup; cases can be saved again
// once it is. False while the store is busy (another copy's command, or another
// program holding the file), with nothing said of it: the caller keeps trying.
// A folder lock that cannot be had is told once, the first time it is found
// (`lockTold` remembers it).
bool OpenCaseDatabase(Prompts& prompts, bool& lockTold);

// Makes the case database and the font scaling at the start of the run and
// frees them at its end.
class ScreenFitGuard;
class MainServices {
public:
    MainServices();
    ~MainServices();
    MainServices(const MainServices&) = delete;
    MainServices& operator=(const MainServices&) = delete;

private:
    std::unique_ptr<ScreenFitGuard> screenFit_;  // every window fits the screen when shown
    std::unique_ptr<QObject> dialogsOnTop_;      // dialogs come above a window that stays on top
};

}  // namespace qorvel
