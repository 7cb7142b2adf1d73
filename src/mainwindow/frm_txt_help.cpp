/*
 * Builds a read-only help dialog with one tab for each entry of kPages. Each tab holds a memo
 * filled from the section of the HELP text resource named by the entry's key. The texts are read
 * once, in the constructor. The first show applies the UI font and centres the dialog on its
 * owner.
 */
#include "mainwindow/frm_txt_help.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "mainwindow/ui_font.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel {

namespace {

// The pages: their tab captions and their sections of HELP.
struct HelpPage {
    const char* caption;
    // The section key of HELP that fills this tab.
    const char* key;
    // The object name given to the tab's memo.
    const char* name;
};
constexpr HelpPage kPages[] = {
    {"使用说明", "[1]", "TabUsage"},
    {"升级改进历史", "[2]", "TabHistory"},
    {"配套工具", "[3]", "TabCompanions"},
};

QORVEL_TEXT_USES(kHelpPageTexts, ResourceSections("HELP", NumberedKeys(1, 3)));

QString PageText(const char* key) {
    QString text;
    // The lines are trimmed on the right and joined with "\n"; a missing section leaves the text
    // empty, so the tab is shown blank.
    if (const auto lines = TextResource::Named("HELP").Section(key, {SectionRules::Trim::Right}))
        for (const std::string& line : *lines) text += QString::fromStdString(line) + "\n";
    return text;
}

}  // namespace

TFrmTxtHelp* FrmTxtHelp = nullptr;

TFrmTxtHelp::TFrmTxtHelp(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmTxtHelp");
    setWindowTitle("软件帮助");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    PageControl = new QTabWidget;
    PageControl->setObjectName("PageControl");
    for (const HelpPage& page : kPages) {
        auto* memo = new QPlainTextEdit;
        memo->setObjectName(page.name);
        memo->setReadOnly(true);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setPlainText(PageText(page.key));
        PageControl->addTab(memo, QString::fromUtf8(page.caption));
    }
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->addWidget(PageControl);
    resize(760, 560);
}

void TFrmTxtHelp::showEvent(QShowEvent* event) {
    // FormShow runs only on the first show, before the base class shows the dialog.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFrmTxtHelp::FormShow() {
    if (gUiFont) gUiFont->ApplyFormFont(this);
    // Centres on the owner after the font is applied, since the font can change the dialog's size.
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

}  // namespace qorvel
