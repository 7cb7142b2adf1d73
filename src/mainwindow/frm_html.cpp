/*
 * Shows one document in a browser pane, with the reading path picked by the file's lower-cased
 * extension. Text files go through ReadImportedTextFile as plain text. RTF bytes are parsed by
 * ReadRtf and written into the pane through the QtRichText sink. HTML bytes are decoded as UTF-8,
 * or as GBK when that fails, and shown with the file's folder as base. Every failure returns
 * false, with a message in error when a pointer is given.
 */
#include "mainwindow/frm_html.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "mainwindow/qt_rich_text.h"
#include "mainwindow/ui_font.h"
#include "platform/encoding.h"
#include "platform/rtf_reader.h"
#include "platform/text_file.h"

namespace qorvel {

namespace {

// The extension keeps its dot and is lower-cased byte by byte: "A.HTM" gives ".htm", and a name
// without an extension gives "".
std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// Reads the whole file in binary mode so no line-end translation alters the bytes.
bool ReadBytes(const std::string& path, std::string& bytes, std::string* error) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) {
        if (error) *error = "无法读取文件：" + path;
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

TFrmHtml::TFrmHtml(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmHtml");
    setWindowTitle(QStringLiteral("命理知识"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    WebPan = new QTextBrowser(this);
    WebPan->setObjectName("WebPan");
    WebPan->setOpenExternalLinks(true);
    QFont reading = WebPan->font();
    reading.setPointSize(11);
    WebPan->setFont(reading);
    // The documents bring their own colours, black among them: they are read
    // on a white page under every skin.
    WebPan->setStyleSheet(QStringLiteral("QTextBrowser#WebPan { background-color: #ffffff; color: #000000; }"));
    box->addWidget(WebPan);
    // The sink writes into WebPan; the window owns it and deletes it in its destructor.
    rtfSink_ = new QtRichText(WebPan);
    resize(820, 640);
}

TFrmHtml::~TFrmHtml() { delete rtfSink_; }

bool TFrmHtml::ShowsKind(const std::string& extension) {
    return extension == ".html" || extension == ".htm" || extension == ".txt" || extension == ".rtf";
}

bool TFrmHtml::Navigate(const std::string& path, std::string* error) {
    const std::string ext = LowerExtension(path);
    if (!ShowsKind(ext)) {
        if (error) *error = "这种文件不能在本窗口显示：" + path;
        return false;
    }
    // The pane is cleared before reading, so a load that fails leaves it empty.
    WebPan->clear();
    WebPan->document()->setDocumentMargin(12);
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    // Relative resource names are looked up in the document's own folder.
    WebPan->setSearchPaths({folder});
    if (ext == ".txt") {
        std::string text;
        if (!ReadImportedTextFile(path, text, error)) return false;
        WebPan->setPlainText(QString::fromStdString(text));
        return true;
    }
    std::string bytes;
    if (!ReadBytes(path, bytes, error)) return false;
    if (ext == ".rtf") {
        RichDocument doc;
        std::string why;
        if (!ReadRtf(bytes, doc, &why)) {
            if (error) *error = "无法读取RTF文档：" + path + "（" + why + "）";
            return false;
        }
        rtfSink_->SetDocument(doc);
        // Moves the view back to the top of the inserted document.
        WebPan->moveCursor(QTextCursor::Start);
        return true;
    }
    // A page in UTF-8, or in GBK as older pages are written.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString html = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    // A decoding error means the bytes are not valid UTF-8; the whole file is then converted from
    // GBK instead.
    if (utf8.hasError()) html = QString::fromStdString(GbkToUtf8(bytes));
    // The trailing slash makes the folder itself the base, so "pics/a.png" resolves to
    // folder/pics/a.png; without it the folder's last name would be dropped as if it were a file.
    WebPan->document()->setBaseUrl(QUrl::fromLocalFile(folder + "/"));
    WebPan->setHtml(html);
    return true;
}

// Unlike Navigate, this also replaces the window title.
void TFrmHtml::ShowPlainText(const std::string& caption, const std::string& text) {
    setWindowTitle(QString::fromStdString(caption));
    WebPan->setPlainText(QString::fromStdString(text));
}

void TFrmHtml::showEvent(QShowEvent* event) {
    // FormShow runs once, before the base show event, so the window is placed before it appears.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFrmHtml::FormShow() {
    if (gUiFont) gUiFont->ApplyFormFont(this);
    // Centred on the parent, or on the screen without one.
    const QRect area = parentWidget()
                           ? parentWidget()->frameGeometry()
                           : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                               : QRect(0, 0, 1024, 768));
    // Places the dialog's centre on the area's centre: a parent frame at (100, 100) sized 1000 x
    // 800 has centre (599, 499), an 820 x 640 dialog has centre (409, 319), so the dialog moves to
    // (190, 180).
    move(area.center() - rect().center());
}

}  // namespace qorvel
