// The main window: "删除案例数据", deleting every stored case and comment file
// after a question and a random delete code.
#include <cstdio>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "mainwindow/app_services.h"
#include "mainwindow/busy_work.h"
#include "mainwindow/frm_main.h"
#include "platform/random.h"
#include "records/record_base.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

// Question, caption, code prompt and result messages of the delete-all command; the caption also
// names the command to StartWholeStoreCommand and heads each message box.
constexpr const char* kDeleteAllQuestion = "确定要删除所有案例吗？";
constexpr const char* kDeleteAllCaption = "删除所有案例";
constexpr const char* kCodePrompt = "请输入删除码：      ";
constexpr const char* kWrongCode = "删除码错误，无法删除！";
constexpr const char* kDeletedAll = "成功删除所有记录，请重新打开软件！";
// Each digit comes from random.Below(10), so four digits give one of 10,000 codes, such as "0371",
// which the user must type back exactly.
constexpr int kCodeDigits = 4;

}  // namespace

// N26 goes right after mnuF_export; when mnuF_export is missing or is the last item, before is
// null and insertAction adds N26 at the menu's end.
void TFrmMain::BuildDeleteAllMenu() {
    // After 备份案例数据.
    const QList<QAction*> items = MenuFile->actions();
    const int at = items.indexOf(mnuF_export);
    QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
    N26 = new QAction(QStringLiteral("删除案例数据"), MenuFile);
    N26->setObjectName("N26");
    MenuFile->insertAction(before, N26);
    connect(N26, &QAction::triggered, this, [this] { N26Click(); });
}

void TFrmMain::N26Click() {
    // Refusal by the whole-store check, a no to the question, a cancelled input or a wrong code
    // each return before the store is touched.
    if (!StartWholeStoreCommand(kDeleteAllCaption)) return;
    if (!prompts_.Ask(kDeleteAllQuestion, kDeleteAllCaption, Prompts::Icon::Warning, true)) return;
    // A deleteCodeRandom that is set replaces the program's random source for the code.
    Random& random = deleteCodeRandom ? *deleteCodeRandom : ProgramRandom();
    std::string code;
    for (int i = 0; i < kCodeDigits; ++i) code += static_cast<char>('0' + random.Below(10));
    std::string typed;
    if (!prompts_.Input("删除码：" + code + " ", kCodePrompt, typed)) return;
    if (typed != code) {
        prompts_.Message(kWrongCode, kDeleteAllCaption, Prompts::Icon::Error);
        return;
    }
    bool deleted = false;
    {
        // The busy scope closes before the result is read, so the busy label is gone before any
        // message box opens.
        BusyWork work(this, LblStoreBusy, QStringLiteral("正在删除全部案例，请稍候……"));
        deleted = gRecordBase->DeleteDatabaseFiles();
    }
    if (!deleted) {
        prompts_.Message(gRecordBase->lastError, kDeleteAllCaption, Prompts::Icon::Error);
        return;
    }
    prompts_.Notice(kDeletedAll);
    // After a successful delete the program ends instead of running on with the removed files.
    desktop_.programEnd->EndProgram();
}

}  // namespace qorvel
