// The main window: the case store at the start. The window shows at once; a
// store that another window of the program is working on, or that another
// program holds, is opened when it is free, and cases that cannot be read
// yet are read when they can, with a note above the case tree meanwhile.
#include <QApplication>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "platform/ini_file.h"
#include "records/record_base.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel {

namespace {

QORVEL_TEXT_USES(kCaseStoreNoteTexts, StringIds(text_id::NoteReadOnlyWindow, text_id::NoteCasesRetried));

// How often a busy store is tried again.
constexpr int kStoreRetryMs = 250;

constexpr const char* kOtherCopyNote =
    "软件的另一个窗口正在处理案例数据，请稍候。处理完后这里会列出案例；在此之前不能读取或保存案例。";
constexpr const char* kOtherProgramNote = "案例数据库正被其他程序占用，正在等待……";

}  // namespace

void TFrmMain::StartCaseStore() {
    if (!TryCaseStore()) KeepTryingCaseStore();
}

void TFrmMain::KeepTryingCaseStore() {
    if (!storeRetry_) {
        storeRetry_ = new QTimer(this);
        connect(storeRetry_, &QTimer::timeout, this, [this] { RetryCaseStore(); });
    }
    if (!storeRetry_->isActive()) storeRetry_->start(kStoreRetryMs);
}

bool TFrmMain::TryCaseStore() {
    // Another copy's command and another program holding the file are both
    // waited for, however long they take; meanwhile every use of the store is
    // refused with the reason.
    const bool over = OpenCaseDatabase(prompts_, folderLockTold_);
    ShowStoreNote();
    if (!over) return false;
    // Converting an old case file moves [classes] out of bzinit.ini on disk;
    // read the file again so that the close does not write the section back.
    if (gMainIni) gMainIni->reload();
    return true;
}

void TFrmMain::ShowStoreNote() {
    std::string note;
    if (gRecordBase && gRecordBase->BusyWith() != MRecordBase::Busy::kNone)
        note = gRecordBase->BusyWith() == MRecordBase::Busy::kOtherCopy ? kOtherCopyNote : kOtherProgramNote;
    else if (gRecordBase && !gRecordBase->IsOpen())
        note = gRecordBase->WhyClosed();
    else if (!casesUnread_.empty())
        note = LoadStr(text_id::NoteCasesUnread) + casesUnread_ + "\n" + LoadStr(text_id::NoteCasesRetried);
    else if (gRecordBase && !gRecordBase->FolderLockMissing().empty())
        note = LoadStr(text_id::NoteReadOnlyWindow);
    LblStoreBusy->setText(QString::fromStdString(note));
    LblStoreBusy->setVisible(!note.empty());
}

void TFrmMain::RetryCaseStore() {
    // Not while a dialog, a script or a load may be working on the tree.
    if (QApplication::activeModalWidget() || TreeBusy() || scriptRunning_) return;
    // The store open already, only its cases were not read.
    if (casesUnread_.empty() && !TryCaseStore()) return;
    // The cases of the store, now open; a remark the user has typed meanwhile stays as it is.
    if (ShowNewestCases(!RedtPingYu->document()->isModified())) storeRetry_->stop();
}

}  // namespace qorvel
