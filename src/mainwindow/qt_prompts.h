#pragma once
#include <QPointer>
#include <QWidget>

#include "windowmodels/prompts.h"

namespace qorvel {

// The Prompts of the running program: Qt message boxes, input box and file
// dialogs, modal over the given parent window.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void Notice(const std::string& text) override;
    void Message(const std::string& text, const std::string& caption, Icon icon) override;
    bool Ask(const std::string& text, const std::string& caption, Icon icon, bool defaultNo = false) override;
    bool Input(const std::string& caption, const std::string& prompt, std::string& value) override;
    std::string OpenFile(const FileRequest& request) override;
    std::string SaveFile(const FileRequest& request) override;
    std::vector<std::string> OpenFiles(const FileRequest& request) override;
    bool ChooseFont(FontChoice& font) override;
    bool ChooseColor(int& rgb) override;
    std::string ChooseFolder(const std::string& caption, const std::string& folder) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace qorvel
