#pragma once
#include <string>

#include <QDialog>

class QTextBrowser;

namespace qorvel {

class QtRichText;

// The knowledge window "命理知识": one document in a browser pane that fills
// the window. HTML and HTM pages, text files (UTF-8 when valid, else GBK) and
// RTF documents (through our RTF reader) are shown here; other kinds open in
// the desktop's default application, which the caller decides.
class TFrmHtml : public QDialog {
public:
    explicit TFrmHtml(QWidget* parent = nullptr);
    ~TFrmHtml() override;

    // The kinds of document this window shows itself, by extension (lower case, with the dot).
    static bool ShowsKind(const std::string& extension);

    // Loads a document into the pane. False, with a message in error, when the
    // file cannot be read or is of a kind the window does not show.
    bool Navigate(const std::string& path, std::string* error = nullptr);
    // A text already in memory, shown as plain text under its own caption.
    void ShowPlainText(const std::string& caption, const std::string& text);

    void FormShow();
    void FormClose() {}

    QTextBrowser* WebPan;  // the browser pane

protected:
    void showEvent(QShowEvent* event) override;

private:
    QtRichText* rtfSink_ = nullptr;
    bool shown_ = false;
};

}  // namespace qorvel
