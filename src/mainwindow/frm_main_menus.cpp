// The main window's knowledge and tool menu items, the fortune-curve button
// and the report list 更多信息.
#include <filesystem>
#include <string>
#include <system_error>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "chart/vorn_ex.h"
#include "mainwindow/app_services.h"
#include "mainwindow/clipboard.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_ya_yun.h"
#include "mainwindow/input_panel.h"
#include "mainwindow/launcher.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr const char* kNoChart = "请先排一个正确的盘";
constexpr const char* kHelpFile = "dat/bzzs.html";
constexpr const char* kVoiceProgram = "dat/voice";
constexpr const char* kVoiceMissing = "语音助手程序丢失，请重新安装软件！";

// Uses the error_code overload, so a missing or unreadable path gives false instead of throwing.
bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// True only for a regular file with at least one of the owner, group or others execute bits set;
// any filesystem error reads as no permission.
bool HasExecutePermission(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto perms = std::filesystem::status(path, ec).permissions();
    if (ec) return false;
    using std::filesystem::perms;
    return (perms & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

}  // namespace

// Adds menus and items around ones that must already exist: MenuTools, MenuOptions, TmnuDili,
// menu_PanInput, menu_Remark and PanInput. It then wires two PanInput controls to this window's
// handlers.
void TFrmMain::BuildToolMenus() {
    MenuKnow = new QMenu(QStringLiteral("命理知识(&S)"), this);
    MenuKnow->setObjectName("MenuKnow");
    // Inserting before MenuTools' own action puts 命理知识 directly left of the tools menu in the menu
    // bar.
    menuBar()->insertMenu(MenuTools->menuAction(), MenuKnow);
    QAction* mlpic = MenuKnow->addAction(QStringLiteral("河洛图像"));
    mlpic->setObjectName("mlpic");
    connect(mlpic, &QAction::triggered, this, [this] { mlpicClick(); });
    mlzishi = MenuKnow->addAction(QStringLiteral("相关知识"));
    mlzishi->setObjectName("mlzishi");
    connect(mlzishi, &QAction::triggered, this, [this] { mlzishiClick(); });

    // 测怀孕 and 巧猜姓氏 follow 反推八字, before the first separator of the menu.
    const QList<QAction*> tools = MenuTools->actions();
    // If the tools menu has no separator, before stays null and insertActions appends the two
    // items at the end.
    QAction* before = nullptr;
    for (QAction* a : tools)
        if (a->isSeparator()) {
            before = a;
            break;
        }
    auto* Tnumhy = new QAction(QStringLiteral("测怀孕"), MenuTools);
    Tnumhy->setObjectName("Tnumhy");
    connect(Tnumhy, &QAction::triggered, this, [this] { TnumhyClick(); });
    auto* TmnuTname = new QAction(QStringLiteral("巧猜姓氏"), MenuTools);
    TmnuTname->setObjectName("TmnuTname");
    connect(TmnuTname, &QAction::triggered, this, [this] { TmnuTnameClick(); });
    MenuTools->insertActions(before, {Tnumhy, TmnuTname});

    // 复制命理参数 and 粘贴命理参数.
    N36 = new QAction(QStringLiteral("复制命理参数"), MenuTools);
    N36->setObjectName("N36");
    connect(N36, &QAction::triggered, this, [this] { N36Click(); });
    N37 = new QAction(QStringLiteral("粘贴命理参数"), MenuTools);
    N37->setObjectName("N37");
    connect(N37, &QAction::triggered, this, [this] { N37Click(); });
    {
        // They close the group of 现在时间, before its separator.
        const QList<QAction*> items = MenuTools->actions();
        const qsizetype dili = items.indexOf(TmnuDili);
        // When 现在时间 and its separator were already inserted above TmnuDili, that separator is
        // found here and the pair goes above it. Otherwise the pair goes directly above TmnuDili,
        // and a new separator is put between them.
        if (dili > 0 && items[dili - 1]->isSeparator()) {
            MenuTools->insertActions(items[dili - 1], {N36, N37});
        } else {
            MenuTools->insertActions(TmnuDili, {N36, N37});
            MenuTools->insertSeparator(TmnuDili);
        }
    }

    // 界面风格 before 输入面板, 背景音乐 after 评语框; their items come at the first show.
    Opt_Skin = new QMenu(QStringLiteral("界面风格"), MenuOptions);
    Opt_Skin->setObjectName("Opt_Skin");
    MenuOptions->insertMenu(menu_PanInput, Opt_Skin);
    pMenuMusic = new QMenu(QStringLiteral("背景音乐"), MenuOptions);
    pMenuMusic->setObjectName("pMenuMusic");
    {
        const QList<QAction*> options = MenuOptions->actions();
        const qsizetype after = options.indexOf(menu_Remark);
        // If menu_Remark is the last item, next is null and the music menu is appended. If
        // menu_Remark is not found, indexOf gives -1 and next is the first item.
        QAction* next = after + 1 < options.size() ? options[after + 1] : nullptr;
        MenuOptions->insertMenu(next, pMenuMusic);
    }
    pMenuMusic_Import = pMenuMusic->addAction(QStringLiteral("导入音乐"));
    pMenuMusic_Import->setObjectName("pMenuMusic_Import");
    connect(pMenuMusic_Import, &QAction::triggered, this, [this] { pMenuMusic_ImportClick(); });
    // The music file items start after this separator, at index kFirstMusicItem (2) in
    // frm_main_music.cpp, so 导入音乐 and this separator must stay first.
    pMenuMusic->addSeparator();

    N20 = MenuTools->addAction(QStringLiteral("语音助手"));
    N20->setObjectName("N20");
    connect(N20, &QAction::triggered, this, [this] { N20Click(); });
    Tmnuwnl = MenuTools->addAction(QStringLiteral("万年历"));
    Tmnuwnl->setObjectName("Tmnuwnl");
    connect(Tmnuwnl, &QAction::triggered, this, [this] { TmnuwnlClick(); });
    // 外部工具: filled from dat/external.ini at the first show (frm_main_outside_tools.cpp).
    MenuTools->addSeparator();
    MenuExternal = MenuTools->addMenu(QStringLiteral("外部工具"));
    MenuExternal->setObjectName("MenuExternal");

    MenuOptions->addSeparator();
    Menu_PcSoft = MenuOptions->addAction(QStringLiteral("Qorvel软件（电脑版）"));
    Menu_PcSoft->setObjectName("Menu_PcSoft");
    connect(Menu_PcSoft, &QAction::triggered, this, [this] { Menu_PcSoftClick(); });
    Menu_AndSoft = MenuOptions->addAction(QStringLiteral("Qorvel软件（安卓版）"));
    Menu_AndSoft->setObjectName("Menu_AndSoft");
    connect(Menu_AndSoft, &QAction::triggered, this, [this] { Menu_AndSoftClick(); });

    connect(PanInput->BtoYunShi, &QToolButton::clicked, this, [this] { TBtoYunShiClick(); });
    // Qt emits activated only for a choice made by the user, so filling or resetting CboOther from
    // code does not open a report.
    connect(PanInput->CboOther, qOverload<int>(&QComboBox::activated), this, [this](int) { CboOtherClick(); });
}

void TFrmMain::CboOtherClick(const std::function<void(TFrmYaYun&)>& whileOpen) {
    QComboBox* list = PanInput->CboOther;
    // Index -1 means an empty list or no selection; nothing is reported.
    if (list->currentIndex() < 0) return;
    if (!chartCast || !gVornEx) {
        prompts_.Message(kNoChart, "排盘", Prompts::Icon::Information);
        return;
    }
    // The report number comes from the item's data, not its position. ShowChartReport handles the
    // numbers it knows and returns true. Only number 7 goes on to the palace luck window, which
    // gets whileOpen.
    const int item = list->currentData().toInt();
    if (ShowChartReport(item)) return;
    if (item == 7) ShowPalaceLuckWindow(*gVornEx, prompts_, desktop_, this, whileOpen);
}

void TFrmMain::TmnuwnlClick() { ShowCalendar(); }

void TFrmMain::mlzishiClick() {
    // Plain concatenation, so gProgramFolder must end with a separator for the path to land inside
    // it.
    const std::string path = gProgramFolder + kHelpFile;
    // A missing help file is ignored silently; only a failed open is reported.
    if (!IsRegularFile(path)) return;
    if (!desktop_.launcher || !desktop_.launcher->OpenDocument(path))
        prompts_.Message("无法打开帮助文件：" + path, "错误", Prompts::Icon::Error);
}

void TFrmMain::N20Click() {
    const std::string program = gProgramFolder + kVoiceProgram;
    // A file without any execute bit counts as missing, as does an absent one.
    if (!HasExecutePermission(program)) {
        prompts_.Message(kVoiceMissing, "提示", Prompts::Icon::Information);
        return;
    }
    // The clipboard text is passed as the program's single argument; with no clipboard service it
    // is an empty string.
    const std::string text = desktop_.clipboard ? desktop_.clipboard->Text() : std::string();
    if (!desktop_.launcher || !desktop_.launcher->StartProgram(program, {text}))
        prompts_.Message("语音助手启动失败：" + program, "错误", Prompts::Icon::Error);
}

}  // namespace qorvel
