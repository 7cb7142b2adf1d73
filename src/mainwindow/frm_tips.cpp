/*
 * Shows tips read from dat/tips.ini one at a time, in a dialog that stays on top of other windows.
 * The first show opens the file, reads the hide flag, the [text] lines and the stored index, and
 * shows the tip after that index. The arrow buttons and the random button move index_ around the
 * list, and every move goes through ShowTip. The check box writes the hide flag as soon as it is
 * clicked. When the dialog finishes, it writes index_ back and releases the file and the lines, so
 * every handler that follows does nothing.
 */
#include "mainwindow/frm_tips.h"

#include <cstdint>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/app_services.h"
#include "mainwindow/ui_font.h"
#include "platform/ini_file.h"
#include "platform/num_util.h"
#include "platform/random.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr const char* kInitialText = "Qorvel周易软件";
constexpr const char* kHiddenNotice = "点击菜单“选项-排盘设置”，再点击窗口左下角的“显示启动窗口”，可以再次打开！";

// Auto-default is off so that, while one of these buttons has focus, Enter still goes to OKButton,
// which is the default button.
QPushButton* SmallButton(const char* text, const char* name, const char* hint) {
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(name);
    if (hint) b->setToolTip(QString::fromUtf8(hint));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

QPointer<TFrmTips> FrmTips;

TFrmTips::TFrmTips(Prompts& prompts, Random& random, QWidget* parent)
    : QDialog(parent), prompts_(prompts, this), random_(random) {
    setObjectName("FrmTips");
    setWindowTitle("周易小知识");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    MeoShow = new QPlainTextEdit(QString::fromUtf8(kInitialText));
    MeoShow->setObjectName("MeoShow");
    MeoShow->setReadOnly(true);
    QFont font("宋体");
    font.setPixelSize(19);
    MeoShow->setFont(font);
    MeoShow->setStyleSheet("QPlainTextEdit { background-color: #008000; color: white; }");

    BtnRandom = SmallButton("**", "Button3", "随机");
    Button1 = SmallButton("<<<", "Button1", "上一条");
    Button2 = SmallButton(">>>", "Button2", "下一条");
    ChkShow = new QCheckBox("不再显示 ");
    ChkShow->setObjectName("ChkShow");
    OKButton = new QPushButton("学习了");
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnRandom);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addSpacing(12);
    buttons->addWidget(ChkShow);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    auto* box = new QVBoxLayout(this);
    box->addWidget(MeoShow, 1);
    box->addLayout(buttons);
    resize(520, 260);

    connect(BtnRandom, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ChkShow, &QCheckBox::clicked, this, [this] { ChkShowClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(this, &QDialog::finished, this, [this](int) { FormClose(); });
}

TFrmTips::~TFrmTips() {
    // Clears the global only when it still points at this dialog, so a newer window stored there
    // is kept.
    if (FrmTips == this) FrmTips = nullptr;
}

void TFrmTips::showEvent(QShowEvent* event) {
    // FormShow runs once, on the first show, before the base class shows the dialog.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFrmTips::FormShow() {
    ini_ = std::make_unique<IniFile>(gProgramFolder + "dat/tips.ini");
    ChkShow->setChecked(ini_->ReadBool("set", "hide", false));
    tips_ = ini_->ReadSectionLines("text");
    // A stored index of any value, negative or past the end, leads to a tip of the list.
    if (!tips_.empty()) index_ = FloorMod(ini_->ReadInteger("set", "index", -1) + 1, count());
    ShowTip(index_);
    if (gUiFont) gUiFont->ApplyFormFont(this);
    // Centres on the owner only after the font is applied, because the font can change rect().
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

void TFrmTips::ShowTip(int n) {
    if (tips_.empty()) return;
    // An out-of-range index falls back to tip 0 and does not throw.
    if (n < 0 || n >= count()) n = 0;
    const std::string& line = tips_[n];
    const size_t eq = line.find('=');
    // For a line such as "1=text", only the part after the first '=' is shown; a line with no '='
    // is shown whole.
    MeoShow->setPlainText(QString::fromStdString(eq == std::string::npos ? line : line.substr(eq + 1)));
}

void TFrmTips::Button1Click() {
    if (tips_.empty()) return;
    // count() is added first so that the sum stays non-negative when index_ is 0; with 5 tips,
    // index 0 becomes 4.
    index_ = FloorMod(count() + index_ - 1, count());
    ShowTip(index_);
}

void TFrmTips::Button2Click() {
    if (tips_.empty()) return;
    index_ = FloorMod(index_ + 1, count());
    ShowTip(index_);
}

void TFrmTips::Button3Click() {
    if (tips_.empty()) return;
    const int64_t draw = random_.Next();
    index_ = static_cast<int>(
        FloorMod(static_cast<long long>(count()) * draw / Random::kDrawMax, static_cast<long long>(count())));
    ShowTip(index_);
}

void TFrmTips::ChkShowClick() {
    // ini_ exists only between the first show and closing.
    if (!ini_) return;
    const bool hide = ChkShow->isChecked();
    if (!ini_->WriteBool("set", "hide", hide)) {
        prompts_.Message("无法写入提示设置：" + ini_->lastError(), "错误", Prompts::Icon::Error);
        return;
    }
    // The notice explaining how to turn tips back on is shown only after the hide flag has been
    // stored.
    if (hide) prompts_.Notice(kHiddenNotice);
}

void TFrmTips::OKButtonClick() { accept(); }

void TFrmTips::FormClose() {
    if (!ini_) return;
    // The index is saved whether the dialog was accepted or closed, so the next opening continues
    // after this tip.
    if (!ini_->WriteInteger("set", "index", index_))
        prompts_.Message("无法写入提示设置：" + ini_->lastError(), "错误", Prompts::Icon::Error);
    ini_.reset();
    tips_.clear();
}

}  // namespace qorvel
