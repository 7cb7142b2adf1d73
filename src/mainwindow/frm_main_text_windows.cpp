// The main window's text windows: 八字断语, the two 名词解释 commands,
// 软件帮助, and the tips window of the start-up.
#include <string>
#include <vector>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>

#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_ping_yu.h"
#include "mainwindow/frm_tips.h"
#include "mainwindow/frm_txt_help.h"
#include "mainwindow/frm_yi_explain.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/random.h"
#include "windowmodels/glossary_index.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr const char* kChooseText = "请先选择要查看的文字！";
constexpr const char* kNoExplanation = "没有这个名词的解释！";

// Shows a modal window; with `whileOpen` that runs on it once it is up, and
// the window closes after it.
template <typename Window>
void ShowModal(Window& window, const std::function<void(Window&)>& whileOpen) {
    // The zero-delay timer runs whileOpen only once exec's event loop is turning, and reject then
    // ends that exec; whileOpen is captured by reference, which holds because exec returns before
    // this frame does.
    if (whileOpen)
        QTimer::singleShot(0, &window, [&window, &whileOpen] {
            whileOpen(window);
            window.reject();
        });
    window.exec();
}

void ShowGlossary(TFrmYiExplain& window, const std::function<void(TFrmYiExplain&)>& whileOpen) {
    // FrmYiExplain points at a window on the caller's stack, so it is set only for as long as the
    // window is open and cleared before that window is destroyed.
    FrmYiExplain = &window;
    ShowModal(window, whileOpen);
    FrmYiExplain = nullptr;
}

}  // namespace

void TFrmMain::BuildTextWindowMenus() {
    // 命理知识: 八字断语 first, 名词解释 after 相关知识.
    const QList<QAction*> knowledge = MenuKnow->actions();
    smnuduan = new QAction(QStringLiteral("八字断语"), MenuKnow);
    smnuduan->setObjectName("smnuduan");
    // Inserting before the first action makes 八字断语 the menu's first item; on an empty menu a null
    // position appends it.
    MenuKnow->insertAction(knowledge.isEmpty() ? nullptr : knowledge.front(), smnuduan);
    connect(smnuduan, &QAction::triggered, this, [this] { smnuduanClick(); });
    N34 = new QAction(QStringLiteral("名词解释"), MenuKnow);
    N34->setObjectName("N34");
    const int after = static_cast<int>(knowledge.indexOf(mlzishi));
    // N34 goes in front of the action after mlzishi; when mlzishi is missing or last, the null
    // position appends it at the end.
    MenuKnow->insertAction(after >= 0 && after + 1 < knowledge.size() ? knowledge[after + 1] : nullptr, N34);
    connect(N34, &QAction::triggered, this, [this] { N34Click(); });

    // The chart pane's menu: 名词解释 at its top, then a separator.
    const QList<QAction*> chartPane = pMenuRedt->actions();
    QAction* first = chartPane.isEmpty() ? nullptr : chartPane.front();
    N32 = new QAction(QStringLiteral("名词解释"), pMenuRedt);
    N32->setObjectName("N32");
    N32->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Ctrl+Y fires only while Redt or one of its children has focus, which is why N32 is also
    // added to Redt.
    N32->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    pMenuRedt->insertAction(first, N32);
    // Placed before the old first action, the separator falls between N32 and the pane's own
    // items.
    pMenuRedt->insertSeparator(first);
    Redt->addAction(N32);
    connect(N32, &QAction::triggered, this, [this] { N32Click(); });

    MenuHelp = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    MenuHelp->setObjectName("MenuHelp");
    HmnuRhelp = MenuHelp->addAction(QStringLiteral("软件帮助"));
    HmnuRhelp->setObjectName("HmnuRhelp");
    connect(HmnuRhelp, &QAction::triggered, this, [this] { HmnuRhelpClick(); });
}

void TFrmMain::smnuduanClick() {
    // The window is made once and kept, and later clicks show and raise it again without blocking.
    if (!FrmPingYu) FrmPingYu = new TFrmPingYu(this);
    FrmPingYu->show();
    FrmPingYu->raise();
}

void TFrmMain::N32Click(const std::function<void(TFrmYiExplain&)>& whileOpen) {
    const QString text = Redt->textCursor().selection().toPlainText().trimmed();
    // Any selection with a GbkWidth of 1 or less, an empty one included, is refused.
    if (GbkWidth(text.toStdString()) <= 1) {
        prompts_.Notice(kChooseText);
        return;
    }
    std::vector<int32_t> found;
    // A count of zero or less means the text has no entries; otherwise found goes to the window as
    // its list.
    if (LoadGlossaryIndex(text.toStdString(), found) <= 0) {
        prompts_.Notice(kNoExplanation);
        return;
    }
    TFrmYiExplain window(prompts_, this);
    window.EdtKey->setText(text);
    window.items = std::move(found);
    window.FillGlossaryList();
    ShowGlossary(window, whileOpen);
}

void TFrmMain::N34Click(const std::function<void(TFrmYiExplain&)>& whileOpen) {
    TFrmYiExplain window(prompts_, this);
    ShowGlossary(window, whileOpen);
}

void TFrmMain::HmnuRhelpClick(const std::function<void(TFrmTxtHelp&)>& whileOpen) {
    TFrmTxtHelp window(this);
    // As with the glossary, FrmTxtHelp points at the stack window only while it is open.
    FrmTxtHelp = &window;
    ShowModal(window, whileOpen);
    FrmTxtHelp = nullptr;
}

void TFrmMain::OpenTipsAtStart() {
    const IniFile tips(gProgramFolder + "dat/tips.ini", false);
    // A missing key reads as false, so the tips show unless set/hide is true.
    if (tips.ReadBool("set", "hide", false)) return;
    // tipsRandom is used when set, otherwise ProgramRandom.
    FrmTips = new TFrmTips(prompts_, tipsRandom ? *tipsRandom : ProgramRandom(), this);
    FrmTips->show();
}

}  // namespace qorvel
