#pragma once
#include <functional>
#include <memory>

#include <QPointer>
#include <QTextFormat>

#include "platform/rich_text_sink.h"

class QTextBlock;
class QTextEdit;
class QTextCharFormat;
class QTextCursor;

namespace qorvel {

class MemoryRichText;

// The rich-text pane over a QTextEdit. Text always goes in as plain text with
// a character format; nothing is ever read as markup.
//
// A QTextDocument always holds one block; a pane that was cleared and has had
// nothing added counts as having no lines, as the in-memory pane does.
class QtRichText : public RichTextSink {
public:
    explicit QtRichText(QTextEdit* edit);

    QTextEdit* edit() const { return edit_; }
    ~QtRichText() override;

    // Composing: between BeginCompose and EndCompose every operation works on
    // a detached copy of the pane's content, and EndCompose hands the result
    // to the edit at once, laid out once, with the caret and selection the
    // composition left. The pane shows the same text, formats and caret as if
    // each operation had gone to the edit. Nesting counts; the outermost
    // EndCompose hands over.
    void BeginCompose();
    void EndCompose();
    bool Composing() const { return compose_ != nullptr; }
    // BeginCompose for the life of the object.
    class ComposeScope {
    public:
        explicit ComposeScope(QtRichText& pane) : pane_(pane) { pane_.BeginCompose(); }
        ~ComposeScope() { pane_.EndCompose(); }
        ComposeScope(const ComposeScope&) = delete;
        ComposeScope& operator=(const ComposeScope&) = delete;

    private:
        QtRichText& pane_;
    };

    void Clear() override;

    void SetDefaultFormat(const CharFormat& format) override;
    CharFormat DefaultFormat() const override;
    void SetFirstIndent(int pixels) override;

    void SetSelFormat(const CharFormat& format) override;
    CharFormat SelFormat() const override;

    void AddLines(std::string_view text) override;
    int LineCount() const override;
    std::string Line(int index) const override;
    void ReplaceLine(int index, std::string_view text) override;

    void SetSelStart(int position) override;
    int SelStart() const override;
    void SetSelLength(int length) override;
    int SelLength() const override;

    RichDocument Document() const override;
    // The document without the characters whose format `leaveOut` names: a
    // line break left out joins the lines on either side of it.
    RichDocument Document(bool (*leaveOut)(const QTextCharFormat&)) const;
    void SetDocument(const RichDocument& document) override;
    // SetDocument for a long text: the lines go into the new document a few
    // thousand at a time, and `between` runs after each batch (to let the
    // window answer); the edit shows the new document once it is whole.
    // Nothing may touch the pane from `between`.
    void SetDocumentInSteps(const RichDocument& document, const std::function<void()>& between);

    // A line that continues the one before it (RichLine::continues) is a
    // paragraph whose break before it carries this property in its
    // character format. The mark goes with that break through every edit:
    // deleting the break takes it away, undoing the delete brings it back,
    // and a break the user types is a new one, unmarked.
    static constexpr int kContinuesProperty = QTextFormat::UserProperty + 0x51C0;
    static bool Continues(const QTextBlock& block);

    // The Qt form of a character format, and back. An empty font name leaves
    // the pane's own family.
    static QTextCharFormat ToQt(const CharFormat& format);
    static CharFormat FromQt(const QTextCharFormat& format, double paneSize);

private:
    // `between`, when given, runs after every batch of lines.
    static void InsertLines(QTextCursor& c, const RichDocument& doc, const std::function<void()>* between = nullptr);
    // Puts the lines into the edit as a new document of the same settings,
    // with the given selection.
    void ShowDocument(const RichDocument& doc, int selStart, int selLength,
                      const std::function<void()>* between = nullptr);
    bool isEmpty() const;
    int textLength() const;

    QPointer<QTextEdit> edit_;
    CharFormat default_;
    CharFormat sel_;
    int firstIndent_ = 0;
    bool cleared_ = true;                      // nothing added since the last Clear
    std::unique_ptr<MemoryRichText> compose_;  // the detached content while composing
    int composeDepth_ = 0;
};

}  // namespace qorvel
