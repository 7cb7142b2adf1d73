// The main window's rich-edit commands: the pop-up menus of the chart pane,
// the script pane and the remark box, their edit commands, the style of the
// selection, saving and importing, find and replace, and the text options.
#include <string>
#include <vector>

#include <QAction>
#include <QBuffer>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "mainwindow/find_replace_dialogs.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_quick_rep.h"
#include "mainwindow/pdf_text_map.h"
#include "mainwindow/plain_copy_edit.h"
#include "mainwindow/qt_rich_text.h"
#include "mainwindow/text_box_guard.h"
#include "platform/file_name.h"
#include "platform/ini_file.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"
#include "platform/text_file.h"

namespace qorvel {

namespace {

constexpr const char* kSaved = "已保存！";
constexpr const char* kSaveCaption = "另存为";
constexpr const char* kNotFound = "找不到这个关键字！";
constexpr const char* kImportFailed = "导入文件出错,请重试一次";
constexpr const char* kImportCaption = "重试一次";
constexpr const char* kSetDone = "设置完成";
constexpr const char* kDefaultFace = "宋体";
// The face and point size that 默认 restores; OmnusetfontClick also starts its dialog at 12 when the
// pane's font has no point size.
constexpr int kDefaultSize = 12;
// A pane lays out again at once all the text whose style changes: past this
// many characters of a long output that holds the window still for a second
// or more.
constexpr int kStyleMaxChars = 100000;
// Shown when the selection's written length passes kStyleMaxChars.
constexpr const char* kStyleTooLong =
    "选中的文字太多。一次最多设置 10 万字的格式，再多窗口会停顿很久。请少选一些，分几次设置。";
constexpr const char* kStyleCaption = "设置选中文本";

// Converts a std::string to a QString.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// A filter list written as "name|pattern|name|pattern" in the form of the
// file dialogs ("name (pattern);;…").
std::string DialogFilter(const std::vector<std::pair<const char*, const char*>>& pairs) {
    // {{"All.rtf", "*.rtf"}, {"All.txt", "*.txt"}} gives "All.rtf (*.rtf);;All.txt (*.txt)"; an
    // empty list gives an empty string.
    std::string filter;
    for (const auto& [name, pattern] : pairs) {
        if (!filter.empty()) filter += ";;";
        filter += std::string(name) + " (" + pattern + ")";
    }
    return filter;
}

bool EndsWithNoCase(const std::string& text, const std::string& end) {
    // The length check keeps substr from starting before the text; otherwise the last end.size()
    // bytes are compared with SameName.
    if (text.size() < end.size()) return false;
    return SameName(std::string_view(text).substr(text.size() - end.size()), end);
}

// The folder and the name of a chosen path, for the dialog's next opening.
void RememberPath(Prompts::FileRequest& request, const std::string& path) {
    // Only '/' splits the path: "/home/x/a.rtf" gives folder "/home/x" and name "a.rtf", while a
    // bare "a.rtf" sets only the name and keeps the earlier folder.
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        request.fileName = path;
        return;
    }
    request.folder = path.substr(0, slash);
    request.fileName = path.substr(slash + 1);
}

// A pane's text as lines ending in "\r\n".
std::string PaneLines(const QTextEdit& pane) {
    std::string text = WrittenText(*pane.document()).toStdString();
    std::string out;
    // Room for the text plus about one added '\r' per 16 bytes and the final break.
    out.reserve(text.size() + text.size() / 16 + 2);
    // "ab\ncd" becomes "ab\r\ncd\r\n"; an empty pane gives an empty string, with no break.
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    if (!text.empty()) out += "\r\n";
    return out;
}

QAction* AddItem(QMenu* menu, const char* text, const char* name) {
    // The object names come from the menu tables in BuildEditMenus.
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setObjectName(name);
    return a;
}

}  // namespace

void TFrmMain::BuildEditMenus() {
    // The edit commands of one pane; `names` are the object names of undo,
    // copy, paste, cut, delete, select all and the selection's style.
    auto editItems = [this](QMenu* menu, QTextEdit* pane, const std::vector<const char*>& names, bool undoApart) {
        // names must hold seven entries, read as names[0] to names[6]; undoApart puts a separator
        // right after undo.
        connect(AddItem(menu, "撤销", names[0]), &QAction::triggered, pane, [pane] { pane->undo(); });
        if (undoApart) menu->addSeparator();
        // Copy goes through the desktop clipboard with WrittenText of the selection; with no
        // selection or no clipboard it does nothing.
        connect(AddItem(menu, "复制", names[1]), &QAction::triggered, this, [this, pane] {
            if (desktop_.clipboard && pane->textCursor().hasSelection())
                desktop_.clipboard->SetText(WrittenText(pane->textCursor()).toStdString());
        });
        // Pasted text passes through textBoxGuard_ instead of straight into the pane; empty
        // clipboard text does nothing.
        connect(AddItem(menu, "粘帖", names[2]), &QAction::triggered, this, [this, pane] {
            if (!desktop_.clipboard) return;
            const std::string text = desktop_.clipboard->Text();
            if (!text.empty()) textBoxGuard_->Paste(pane, qs(text));
        });
        // The text is removed only after it reached the clipboard, so without a clipboard the
        // selection stays.
        connect(AddItem(menu, "剪切", names[3]), &QAction::triggered, this, [this, pane] {
            QTextCursor c = pane->textCursor();
            if (!c.hasSelection() || !desktop_.clipboard) return;
            desktop_.clipboard->SetText(WrittenText(c).toStdString());
            c.removeSelectedText();
        });
        connect(AddItem(menu, "删除", names[4]), &QAction::triggered, pane,
                [pane] { pane->textCursor().removeSelectedText(); });
        connect(AddItem(menu, "全选", names[5]), &QAction::triggered, pane, [pane] { pane->selectAll(); });
        menu->addSeparator();
        connect(AddItem(menu, "设置选中文本", names[6]), &QAction::triggered, this,
                [this, pane] { SetSelectionStyle(pane); });
        menu->addSeparator();
    };
    auto attach = [](QMenu* menu, QTextEdit* pane) {
        // The menu opens at the click point, mapped from viewport coordinates to screen
        // coordinates.
        pane->setContextMenuPolicy(Qt::CustomContextMenu);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        connect(pane, &QWidget::customContextMenuRequested, menu,
                [menu, pane](const QPoint& p) { menu->exec(pane->viewport()->mapToGlobal(p)); });
    };

    // The chart pane ("名词解释" goes on top with the text windows' items).
    pMenuRedt = new QMenu(this);
    pMenuRedt->setObjectName("pMenuRedt");
    connect(AddItem(pMenuRedt, "查找", "N44"), &QAction::triggered, this, [this] { N44Click(); });
    connect(AddItem(pMenuRedt, "替换", "N45"), &QAction::triggered, this, [this] { N45Click(); });
    pMenuRedt->addSeparator();
    // false: the chart pane's undo gets no separator of its own.
    editItems(pMenuRedt, Redt,
              {"psendundo", "psendcopy", "psendpaste", "psendcut", "psenddel", "pRdtselall", "psend_setF"}, false);
    connect(AddItem(pMenuRedt, "导入命稿", "psend_import"), &QAction::triggered, this, [this] { psend_importClick(); });
    connect(AddItem(pMenuRedt, "另存为", "psend_save"), &QAction::triggered, this, [this] { SavePaneAs(Redt); });
    pMenuRedt->addSeparator();
    // false prints only the selection, true the whole pane.
    connect(AddItem(pMenuRedt, "打印选择文字", "N39"), &QAction::triggered, this,
            [this] { PrintRichEdit(Redt, false); });
    connect(AddItem(pMenuRedt, "打印全部", "psend_prt"), &QAction::triggered, this,
            [this] { PrintRichEdit(Redt, true); });
    attach(pMenuRedt, Redt);

    PEdtScript = new QMenu(this);
    PEdtScript->setObjectName("PEdtScript");
    editItems(PEdtScript, RedtParser,
              {"MenuItem7", "MenuItem9", "MenuItem10", "MenuItem11", "MenuItem12", "MenuItem13", "MenuItem15"}, true);
    connect(AddItem(PEdtScript, "另存为", "MenuItem18"), &QAction::triggered, this, [this] { SavePaneAs(RedtParser); });
    connect(AddItem(PEdtScript, "打印", "MenuItem19"), &QAction::triggered, this, [this] { MenuItem19Click(); });
    attach(PEdtScript, RedtParser);

    PopPingYu = new QMenu(this);
    PopPingYu->setObjectName("PopPingYu");
    editItems(PopPingYu, RedtPingYu,
              {"MenuItem21", "MenuItem23", "MenuItem24", "MenuItem25", "MenuItem26", "MenuItem27", "MenuItem29"}, true);
    connect(AddItem(PopPingYu, "另存为", "MenuItem32"), &QAction::triggered, this, [this] { SavePaneAs(RedtPingYu); });
    PopPingYu->addSeparator();
    connect(AddItem(PopPingYu, "打印选择文字", "N41"), &QAction::triggered, this,
            [this] { PrintRichEdit(RedtPingYu, false); });
    connect(AddItem(PopPingYu, "打印全部", "MenuItem33"), &QAction::triggered, this,
            [this] { PrintRichEdit(RedtPingYu, true); });
    attach(PopPingYu, RedtPingYu);

    // 选项 → 文本设置, first in the menu.
    OmnuText = new QMenu(QStringLiteral("文本设置"), MenuOptions);
    OmnuText->setObjectName("OmnuText");
    MenuOptions->insertMenu(OmnuSel, OmnuText);
    Osetmo = AddItem(OmnuText, "默认", "Osetmo");
    connect(Osetmo, &QAction::triggered, this, [this] { OsetmoClick(); });
    Omnusetfont = AddItem(OmnuText, "字体设置", "Omnusetfont");
    connect(Omnusetfont, &QAction::triggered, this, [this] { OmnusetfontClick(); });
    Omnusetcolor = AddItem(OmnuText, "背景色设置", "Omnusetcolor");
    connect(Omnusetcolor, &QAction::triggered, this, [this] { OmnusetcolorClick(); });

    // The save filter is set per pane in SavePaneAs; the import filter stays fixed.
    saveRequest_.caption = "另存为";
    openRequest_.caption = "导入命稿";
    openRequest_.filter = DialogFilter({{"All.rtf", "*.rtf"}, {"All.txt", "*.txt"}});
}

// ---- the selection's style ------------------------------------------------------------------

void TFrmMain::SetSelectionStyle(QTextEdit* pane) {
    QTextCursor c = pane->textCursor();
    // With nothing selected no dialog opens.
    if (!c.hasSelection()) return;
    // What the selection holds as written: the breaks kept for showing a long
    // line cost no layout and are not counted.
    if (WrittenLength(c) > kStyleMaxChars) {
        prompts_.Message(kStyleTooLong, kStyleCaption, Prompts::Icon::Information);
        return;
    }
    // The dialog starts from the format at the cursor, with the pane's font and black where the
    // format gives nothing.
    const QTextCharFormat now = c.charFormat();
    const QFont font = now.font();
    Prompts::FontChoice choice;
    const QStringList families = now.fontFamilies().toStringList();
    // A format that names no family falls back to the pane's family.
    choice.family = (families.isEmpty() ? pane->font().family() : families.front()).toStdString();
    choice.bold = font.bold();
    choice.italic = font.italic();
    // A size of 0 or less falls back to the pane's size; int() drops any fraction, so 10.5 points
    // start the dialog at 10.
    choice.pointSize = int(now.fontPointSize() > 0 ? now.fontPointSize() : pane->font().pointSizeF());
    const QColor color = now.foreground().style() != Qt::NoBrush ? now.foreground().color() : QColor(Qt::black);
    // The mask keeps 24 bits and drops alpha: 0xFF336699 becomes 0x336699.
    choice.rgb = static_cast<int>(color.rgb() & 0xFFFFFF);
    choice.sizeLocked = false;
    choice.withColor = true;
    // A cancelled dialog leaves the selection as it was.
    if (!prompts_.ChooseFont(choice)) return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{qs(choice.family)});
    // A chosen size of 0 or less leaves each character's size unchanged.
    if (choice.pointSize > 0) f.setFontPointSize(choice.pointSize);
    f.setFontWeight(choice.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(choice.italic);
    // 0x336699 unpacks to red 0x33, green 0x66 and blue 0x99.
    f.setForeground(QColor((choice.rgb >> 16) & 0xFF, (choice.rgb >> 8) & 0xFF, choice.rgb & 0xFF));
    // The merge sets only the properties set in f; the rest of the selection's format stays.
    c.mergeCharFormat(f);
}

// ---- saving and importing -----------------------------------------------------------------

void TFrmMain::SavePaneAs(QTextEdit* pane) {
    // Only the chart pane offers PDF, as a third filter.
    const bool chart = pane == Redt;
    saveRequest_.filter = chart ? DialogFilter({{"Rtf格式", "*.rtf"}, {"Txt格式", "*.txt"}, {"Pdf格式", "*.pdf"}})
                                : DialogFilter({{"Rtf格式", "*.rtf"}, {"Txt格式", "*.txt"}});
    const int filters = chart ? 3 : 2;
    // A remembered index of 2 (PDF, chart pane) lies outside the two filters of the other panes
    // and falls back to 0.
    if (saveRequest_.filterIndex >= filters) saveRequest_.filterIndex = 0;
    int chosen = saveRequest_.filterIndex;
    // The dialog gets a copy whose chosenFilter points at the local chosen; saveRequest_ keeps the
    // folder, name and index afterwards.
    Prompts::FileRequest request = saveRequest_;
    request.chosenFilter = &chosen;
    const std::string typed = prompts_.SaveFile(request);
    // An empty path means the dialog was cancelled.
    if (typed.empty()) return;
    RememberPath(saveRequest_, typed);
    saveRequest_.filterIndex = chosen;

    // The extension of the chosen filter goes after the name as typed, unless
    // the name ends with it already.
    const bool rtf = chosen <= 0;
    // Index 0 or less is RTF, 2 on the chart pane is PDF, anything else TXT: index 1 on the chart
    // pane gives ".txt".
    const bool pdf = chart && chosen == 2;
    const std::string path = WithExtension(typed, rtf ? ".rtf" : pdf ? ".pdf" : ".txt");
    std::string error;
    bool ok = false;
    if (pdf) {
        ok = SaveTextViaWord(path, &error);
    } else if (rtf) {
        // RTF is written from the pane's sink: Redt's, RedtParser's, or remarkSink_ for any other
        // pane.
        QtRichText& sink = pane == Redt ? *redtSink_ : pane == RedtParser ? *redtParserSink_ : *remarkSink_;
        ok = WriteFileAtomic(path, WriteRtf(WrittenLines(sink.Document())), &error);
    } else {
        // Text files are written as GBK, with the "\r\n" lines of PaneLines.
        ok = WriteGbkTextFile(path, PaneLines(*pane), &error);
    }
    if (!ok) {
        // Without an error text the message names the path.
        prompts_.Message(error.empty() ? "文件保存失败：" + path : error, kSaveCaption, Prompts::Icon::Error);
        return;
    }
    prompts_.Notice(kSaved);
}

bool TFrmMain::SaveTextViaWord(const std::string& path, std::string* error) {
    // A clone is paginated and printed, so the pane's own document keeps its layout; the default
    // font is copied over too.
    std::unique_ptr<QTextDocument> copy(Redt->document()->clone());
    copy->setDefaultFont(Redt->document()->defaultFont());
    QImage device;
    PaginateForA4(*copy, device);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    bool printed = false;
    {
        // The writer's scope closes before the buffer is read, so all it wrote is in bytes.
        QPdfWriter writer(&bytes);
        writer.setCreator(QStringLiteral("Qorvel"));
        writer.setResolution(300);
        printed = PrintA4Document(*copy, writer, true);
    }
    QByteArray pdf = bytes.data();
    // A failed print or an empty buffer both count as failure and write no file.
    if (!printed || pdf.isEmpty()) {
        if (error) *error = "PDF文件生成失败：" + path;
        return false;
    }
    // Its text reads back as shown, not as the radicals that share the glyphs.
    MapPdfTextToDocument(pdf, *copy);
    // The mapped PDF bytes are written through WriteFileAtomic.
    return WriteFileAtomic(path, std::string_view(pdf.constData(), size_t(pdf.size())), error);
}

void TFrmMain::psend_importClick() {
    // The dialog always opens on the first filter, while chosen starts at the remembered index and
    // is stored back after a choice.
    int chosen = openRequest_.filterIndex;
    Prompts::FileRequest request = openRequest_;
    request.filterIndex = 0;
    request.chosenFilter = &chosen;
    const std::string path = prompts_.OpenFile(request);
    if (path.empty()) return;
    RememberPath(openRequest_, path);
    openRequest_.filterIndex = chosen;

    // The file is read whole first; the pane changes only when it was.
    CharFormat base = redtSink_->DefaultFormat();
    // The imported text gets the pane's point size when positive, black, no bold, italic or
    // underline, and no font name.
    base.size = Redt->font().pointSizeF() > 0 ? Redt->font().pointSizeF() : base.size;
    base.color = clBlack;
    base.bold = base.italic = base.underline = false;
    base.fontName.clear();
    std::string bytes;
    RichDocument doc;
    std::string text;
    bool ok = ReadFileBytes(path, bytes);
    // RTF is picked by the ".rtf" ending or by the bytes: a "notes.txt" whose bytes look like RTF
    // is read as RTF.
    const bool rtf = ok && (EndsWithNoCase(path, ".rtf") || LooksLikeRtf(bytes));
    if (ok && rtf)
        ok = ReadRtf(bytes, doc);
    else if (ok)
        ok = ReadImportedTextFile(path, text);
    // On any read failure the pane keeps its old content.
    if (!ok) {
        prompts_.Message(kImportFailed, kImportCaption, Prompts::Icon::Warning);
        return;
    }
    // The pane is cleared and given base before content arrives, so imported text starts from
    // base.
    redtSink_->Clear();
    redtSink_->SetDefaultFormat(base);
    if (rtf) {
        // The RTF's own default format is replaced by base.
        doc.defaultFormat = base;
        redtSink_->SetDocument(doc);
    } else {
        redtSink_->AddLines(text);
    }
}

// ---- find and replace -------------------------------------------------------------------

void TFrmMain::N44Click() {
    // The dialog is made on first use and kept; later calls show and raise the same one.
    if (!DlgFind) {
        DlgFind = new TFindDialog(this);
        DlgFind->OnFind = [this] { DlgFindFind(); };
    }
    DlgFind->show();
    DlgFind->raise();
}

void TFrmMain::N45Click() {
    if (!DlgReplace) {
        DlgReplace = new TReplaceDialog(this);
        DlgReplace->OnFind = [this] { DlgReplaceFind(); };
        DlgReplace->OnReplace = [this](bool all) { DlgReplaceReplace(all); };
    }
    DlgReplace->show();
    DlgReplace->raise();
}

void TFrmMain::DlgFindFind() {
    const FindRequest request = DlgFind->Request();
    if (request.text.isEmpty()) return;
    // The search starts at the selection's end, so a repeated find moves on to the next match.
    if (!FindInPane(*Redt, request, Redt->textCursor().selectionEnd())) prompts_.Notice(kNotFound);
}

void TFrmMain::DlgReplaceFind() {
    FindRequest request = DlgReplace->Request();
    // The replace dialog's find trims the text; whitespace alone becomes empty and finds nothing.
    request.text = request.text.trimmed();
    if (request.text.isEmpty()) return;
    if (!FindInPane(*Redt, request, Redt->textCursor().selectionEnd())) prompts_.Notice(kNotFound);
}

void TFrmMain::DlgReplaceReplace(bool all) {
    // Replace uses the request as typed, not trimmed.
    ReplaceInPane(*Redt, DlgReplace->Request(), DlgReplace->Replacement(), all);
}

// ---- text options -------------------------------------------------------------------------

void TFrmMain::OsetmoClick() {
    // 默认 restores 宋体, 12 points and a white background, then applies them to the chart and script
    // panes.
    settings_.chartFontName = kDefaultFace;
    settings_.chartFontSize = kDefaultSize;
    settings_.chartBackColor = RgbToStoredColor(0xFFFFFF);
    ApplyChartFont();
    ApplyScriptPaneFont();
    prompts_.Notice(kSetDone);
}

void TFrmMain::OmnusetfontClick() {
    Prompts::FontChoice choice;
    choice.family = settings_.chartFontName;
    // The dialog starts at the pane's size, or 12 when the pane's font has no point size, as with
    // a pixel-sized font.
    choice.pointSize = Redt->font().pointSize() > 0 ? Redt->font().pointSize() : kDefaultSize;
    choice.sizeLocked = false;
    choice.withColor = false;
    if (!prompts_.ChooseFont(choice)) return;
    settings_.chartFontName = choice.family;
    if (choice.pointSize > 0) settings_.chartFontSize = choice.pointSize;
    // The pane's current background is stored with the new font, so both stay in settings_.
    settings_.chartBackColor =
        RgbToStoredColor(static_cast<int>(Redt->palette().color(QPalette::Base).rgb() & 0xFFFFFF));
    ApplyChartFont();
    ApplyScriptPaneFont();
    prompts_.Notice(kSetDone);
}

void TFrmMain::OmnusetcolorClick() {
    // The colour dialog starts at the pane's current background.
    int rgb = static_cast<int>(Redt->palette().color(QPalette::Base).rgb() & 0xFFFFFF);
    if (!prompts_.ChooseColor(rgb)) return;
    settings_.chartBackColor = RgbToStoredColor(rgb);
    // The pane's point size is stored too, when it has one, so the font size stays with the new
    // colour.
    if (Redt->font().pointSize() > 0) settings_.chartFontSize = Redt->font().pointSize();
    ApplyChartFont();
    ApplyScriptPaneFont();
    prompts_.Notice(kSetDone);
}

}  // namespace qorvel
