#pragma once
#include <string>

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QWidget;

namespace qorvel {

// What the annual spirit-star window asks for its text: the report of the
// current flow moment, with or without the role marks. The main window
// answers it.
class FlowStarReportSource {
public:
    virtual ~FlowStarReportSource() = default;
    // The report; empty when it cannot be made.
    virtual std::string FlowSpiritStarReport(bool withMarks) = 0;
};

// The annual spirit-star window "流年神煞": the report in a memo above a
// bottom panel with the check box "显示喜、忌 ", which rebuilds the report with
// or without the role marks. Its caller sets the first text, shows it modally
// and frees it.
class TFrmLiuShenSha : public QDialog {
public:
    explicit TFrmLiuShenSha(FlowStarReportSource& source, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QWidget* Panel1;
    QCheckBox* CheckBox1;

    // The memo's whole text; lines may end in CR LF.
    void SetText(const std::string& text);
    std::string Text() const;

    void FormShow();
    void CheckBox1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    FlowStarReportSource& source_;
    bool shown_ = false;
};

}  // namespace qorvel
