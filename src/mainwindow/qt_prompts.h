#pragma once
#include <QPointer>
#include <QWidget>

#include "windowmodels/prompts.h"

namespace qorvel {

// The window that owns a prompt asked now: `asking` while it is shown, else
// the program's modal dialog, else its active window, else `fallback`. A box
// owned by another window than the one the user works in opens behind it when
// that window stays on top, and the window then seems frozen.
QWidget* AskingWindow(QWidget* asking, QWidget* fallback);

// The Prompts of the running program: Qt message boxes, input box and file
// dialogs, modal over the window that asks (see AskingWindow; the parent given
// here is the last resort).
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    // The window asking now (WindowPrompts sets it for the length of a call).
    QWidget* asking() const { return asking_; }
    void setAsking(QWidget* window) { asking_ = window; }

    void Notice(const std::string& text) override;
    void Message(const std::string& text, const std::string& caption, Icon icon) override;
    bool Ask(const std::string& text, const std::string& caption, Icon icon, bool defaultNo = false) override;
    bool Input(const std::string& caption, const std::string& prompt, std::string& value) override;
    InputEnd InputOrStop(const std::string& caption, const std::string& prompt, std::string& value,
                         const std::function<bool()>& stopped) override;
    std::string OpenFile(const FileRequest& request) override;
    std::string SaveFile(const FileRequest& request) override;
    std::vector<std::string> OpenFiles(const FileRequest& request) override;
    bool ChooseFont(FontChoice& font) override;
    bool ChooseColor(int& rgb) override;
    std::string ChooseFolder(const std::string& caption, const std::string& folder) override;

private:
    QWidget* Owner() const { return AskingWindow(asking_, parent_); }

    QPointer<QWidget> parent_;
    QPointer<QWidget> asking_;
};

// The prompts of one window: they forward to the program's prompts, and while
// they run the boxes and file dialogs they show are owned by this window.
class WindowPrompts final : public Prompts {
public:
    WindowPrompts(Prompts& inner, QWidget* window) : inner_(inner), window_(window) {}

    void Notice(const std::string& text) override;
    void Message(const std::string& text, const std::string& caption, Icon icon) override;
    bool Ask(const std::string& text, const std::string& caption, Icon icon, bool defaultNo = false) override;
    bool Input(const std::string& caption, const std::string& prompt, std::string& value) override;
    InputEnd InputOrStop(const std::string& caption, const std::string& prompt, std::string& value,
                         const std::function<bool()>& stopped) override;
    std::string OpenFile(const FileRequest& request) override;
    std::string SaveFile(const FileRequest& request) override;
    std::vector<std::string> OpenFiles(const FileRequest& request) override;
    bool ChooseFont(FontChoice& font) override;
    bool ChooseColor(int& rgb) override;
    std::string ChooseFolder(const std::string& caption, const std::string& folder) override;

private:
    class Scope;

    Prompts& inner_;
    QWidget* window_;
};

}  // namespace qorvel
