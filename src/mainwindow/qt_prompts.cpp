#include "mainwindow/qt_prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "mainwindow/dialog_frame.h"

namespace qorvel {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QMessageBox::Icon BoxIcon(Prompts::Icon icon) {
    switch (icon) {
        case Prompts::Icon::Information: return QMessageBox::Information;
        case Prompts::Icon::Warning: return QMessageBox::Warning;
        case Prompts::Icon::Error: return QMessageBox::Critical;
        case Prompts::Icon::Question: return QMessageBox::Question;
        case Prompts::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Texts go in as plain text, never as rich text.
int RunBox(QWidget* parent, QMessageBox::Icon icon, const std::string& caption, const std::string& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, q(caption.empty() ? QApplication::applicationDisplayName().toStdString() : caption), q(text),
                    buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    // The buttons speak the interface's language whatever translations are installed.
    static const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } kCaptions[] = {{QMessageBox::Ok, "确定"}, {QMessageBox::Yes, "是(&Y)"}, {QMessageBox::No, "否(&N)"}};
    for (const auto& c : kCaptions)
        if (QAbstractButton* b = box.button(c.button)) b->setText(QString::fromUtf8(c.text));
    FrameDialog(&box);
    return box.exec();
}

}  // namespace

void QtPrompts::Notice(const std::string& text) {
    RunBox(parent_, QMessageBox::NoIcon, {}, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompts::Message(const std::string& text, const std::string& caption, Icon icon) {
    RunBox(parent_, BoxIcon(icon), caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompts::Ask(const std::string& text, const std::string& caption, Icon icon, bool defaultNo) {
    return RunBox(parent_, BoxIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No,
                  defaultNo ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

bool QtPrompts::Input(const std::string& caption, const std::string& prompt, std::string& value) {
    QInputDialog dlg(parent_);
    dlg.setWindowTitle(q(caption));
    dlg.setLabelText(q(prompt));
    dlg.setTextValue(q(value));
    dlg.setOkButtonText(QString::fromUtf8("确定"));
    dlg.setCancelButtonText(QString::fromUtf8("取消"));
    FrameDialog(&dlg);
    if (dlg.exec() != QDialog::Accepted) return false;
    value = dlg.textValue().toStdString();
    return true;
}

namespace {

// Preselects the request's filter and reports the one chosen.
void SelectFilter(QFileDialog& dlg, const Prompts::FileRequest& r) {
    const QStringList filters = dlg.nameFilters();
    if (r.filterIndex > 0 && r.filterIndex < filters.size()) dlg.selectNameFilter(filters[r.filterIndex]);
}

void ReportFilter(const QFileDialog& dlg, const Prompts::FileRequest& r) {
    if (r.chosenFilter == nullptr) return;
    const int index = static_cast<int>(dlg.nameFilters().indexOf(dlg.selectedNameFilter()));
    *r.chosenFilter = index < 0 ? 0 : index;
}

}  // namespace

std::string QtPrompts::OpenFile(const FileRequest& r) {
    QFileDialog dlg(parent_, q(r.caption), q(r.folder), q(r.filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (!r.fileName.empty()) dlg.selectFile(q(r.fileName));
    SelectFilter(dlg, r);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    ReportFilter(dlg, r);
    return dlg.selectedFiles().first().toStdString();
}

std::vector<std::string> QtPrompts::OpenFiles(const FileRequest& r) {
    QFileDialog dlg(parent_, q(r.caption), q(r.folder), q(r.filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFiles);
    SelectFilter(dlg, r);
    if (dlg.exec() != QDialog::Accepted) return {};
    ReportFilter(dlg, r);
    std::vector<std::string> paths;
    for (const QString& f : dlg.selectedFiles()) paths.push_back(f.toStdString());
    return paths;
}

std::string QtPrompts::SaveFile(const FileRequest& r) {
    QFileDialog dlg(parent_, q(r.caption), q(r.folder), q(r.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!r.defaultSuffix.empty()) dlg.setDefaultSuffix(q(r.defaultSuffix));
    if (!r.fileName.empty()) dlg.selectFile(q(r.fileName));
    SelectFilter(dlg, r);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    ReportFilter(dlg, r);
    return dlg.selectedFiles().first().toStdString();
}

bool QtPrompts::ChooseFont(FontChoice& choice) {
    QFont initial(q(choice.family));
    if (choice.pointSize > 0) initial.setPointSize(choice.pointSize);
    initial.setBold(choice.bold);
    initial.setItalic(choice.italic);
    QFontDialog dlg(initial, parent_);
    dlg.setWindowTitle(QString::fromUtf8("字体"));
    // The size stays: a size picked in the dialog is put back at once.
    QObject::connect(&dlg, &QFontDialog::currentFontChanged, &dlg,
                     [&dlg, size = choice.sizeLocked ? initial.pointSize() : 0](const QFont& f) {
                         if (size > 0 && f.pointSize() != size) {
                             QFont kept = f;
                             kept.setPointSize(size);
                             dlg.setCurrentFont(kept);
                         }
                     });
    if (dlg.exec() != QDialog::Accepted) return false;
    const QFont chosen = dlg.selectedFont();
    if (choice.withColor) {
        const QColor color =
            QColorDialog::getColor(QColor::fromRgb(static_cast<QRgb>(choice.rgb)), parent_, QString::fromUtf8("颜色"));
        if (!color.isValid()) return false;
        choice.rgb = static_cast<int>(color.rgb() & 0xFFFFFF);
    }
    choice.family = chosen.family().toStdString();
    choice.bold = chosen.bold();
    choice.italic = chosen.italic();
    if (!choice.sizeLocked && chosen.pointSize() > 0) choice.pointSize = chosen.pointSize();
    return true;
}

bool QtPrompts::ChooseColor(int& rgb) {
    const QColor color =
        QColorDialog::getColor(QColor::fromRgb(static_cast<QRgb>(rgb)), parent_, QString::fromUtf8("颜色"));
    if (!color.isValid()) return false;
    rgb = static_cast<int>(color.rgb() & 0xFFFFFF);
    return true;
}

std::string QtPrompts::ChooseFolder(const std::string& caption, const std::string& folder) {
    return QFileDialog::getExistingDirectory(parent_, q(caption), q(folder)).toStdString();
}

}  // namespace qorvel
