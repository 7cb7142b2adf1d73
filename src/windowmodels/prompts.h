#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qorvel {

// Every message box, question, input box and file dialog of the program goes
// through this interface, so that commands run headless in tests. Texts are
// UTF-8 and always shown as plain text.
class Prompts {
public:
    enum class Icon { None, Information, Warning, Error, Question };

    struct FileRequest {
        std::string caption;
        std::string folder;           // initial folder, empty for the current one
        std::string fileName;         // proposed file name
        std::string filter;           // e.g. "文本文件 (*.txt);;所有文件 (*)"
        std::string defaultSuffix;    // appended when the typed name has none (save)
        int filterIndex = 0;          // the filter to preselect, counted from 0
        int* chosenFilter = nullptr;  // receives the filter chosen (counted from 0) when not null
    };

    // A font and its colour as a font command asks for them.
    struct FontChoice {
        std::string family;
        bool bold = false;
        bool italic = false;
        int pointSize = 0;       // the size the dialog starts with
        int rgb = 0;             // colour as 0xRRGGBB
        bool sizeLocked = true;  // the user cannot change the size
        bool withColor = true;   // the colour dialog follows the font dialog
    };

    virtual ~Prompts() = default;

    // The plain message box: the text and one OK button ("已保存！").
    virtual void Notice(const std::string& text) = 0;
    // A message box with a caption naming the matter, an icon and one OK button.
    virtual void Message(const std::string& text, const std::string& caption, Icon icon) = 0;
    // A Yes/No question; true for Yes. defaultNo makes No the default button.
    virtual bool Ask(const std::string& text, const std::string& caption, Icon icon, bool defaultNo = false) = 0;
    // An input box; true when confirmed, with the typed text in `value`
    // (which holds the initial text on entry).
    virtual bool Input(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // How an input box asked for by a running task ends.
    enum class InputEnd { kConfirmed, kCancelled, kStop };
    // An input box for a task that runs while the window goes on answering (a
    // script): besides 确定 and 取消 it offers 停止运行 (kStop), it leaves the
    // window behind it free, so that the window's own stop and close reach the
    // task, and it closes with kStop as soon as `stopped` turns true.
    // An implementation without that box asks with Input.
    virtual InputEnd InputOrStop(const std::string& caption, const std::string& prompt, std::string& value,
                                 const std::function<bool()>& stopped) {
        if (stopped && stopped()) return InputEnd::kStop;
        return Input(caption, prompt, value) ? InputEnd::kConfirmed : InputEnd::kCancelled;
    }
    // File dialogs: the chosen path, or empty when cancelled.
    virtual std::string OpenFile(const FileRequest& request) = 0;
    virtual std::string SaveFile(const FileRequest& request) = 0;
    // An open dialog that lets several files be chosen; none when cancelled.
    // An implementation with single choices gives the one OpenFile gives.
    virtual std::vector<std::string> OpenFiles(const FileRequest& request) {
        std::string path = OpenFile(request);
        if (path.empty()) return {};
        return {path};
    }
    // A font dialog on `font` (face and style chosen, the size locked unless
    // `sizeLocked` is cleared) and then, when `withColor`, a colour dialog on
    // its colour; true when every dialog shown was confirmed, with the choice
    // in `font`. An implementation without dialogs cancels.
    virtual bool ChooseFont(FontChoice& font) {
        (void)font;
        return false;
    }
    // A colour dialog on `rgb` (0xRRGGBB); true when confirmed, with the
    // colour in `rgb`. An implementation without dialogs cancels.
    virtual bool ChooseColor(int& rgb) {
        (void)rgb;
        return false;
    }
    // A folder dialog starting in `folder`: the chosen folder, or empty when
    // cancelled.
    virtual std::string ChooseFolder(const std::string& caption, const std::string& folder) {
        (void)caption;
        (void)folder;
        return {};
    }
};

}  // namespace qorvel
