#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "windowmodels/prompts.h"

namespace qorvel {

// A Prompts for tests: records every call and answers from scripted queues.
// An empty queue answers No, cancels the input box and cancels file dialogs.
class RecordingPrompts : public Prompts {
public:
    enum class Kind { Notice, Message, Ask, Input, OpenFile, SaveFile, ChooseFont, ChooseColor, ChooseFolder };
    struct Call {
        Kind kind;
        std::string text;     // message, question or prompt
        std::string caption;  // caption (empty for a notice)
        Icon icon = Icon::None;
        bool defaultNo = false;
    };

    // Scripted answers, used in order.
    std::deque<bool> answers;                       // Ask
    std::deque<std::optional<std::string>> inputs;  // Input: nullopt cancels
    std::deque<std::string> files;                  // OpenFile and SaveFile
    std::deque<std::optional<FontChoice>> fonts;    // ChooseFont: nullopt cancels
    std::deque<int> fileFilters;                    // the filter chosen in OpenFile/SaveFile (else the preselected one)
    std::deque<std::optional<int>> colors;          // ChooseColor: nullopt cancels
    std::deque<std::string> folders;                // ChooseFolder: empty cancels
    std::deque<bool> stops;                         // InputOrStop: true presses 停止运行 (else as Input)
    std::function<void()> whileInput;               // InputOrStop: what happens while the box is up

    std::vector<Call> calls;
    std::vector<FileRequest> fileRequests;
    std::vector<FontChoice> fontRequests;  // the fonts ChooseFont was opened on

    void Notice(const std::string& text) override;
    void Message(const std::string& text, const std::string& caption, Icon icon) override;
    bool Ask(const std::string& text, const std::string& caption, Icon icon, bool defaultNo = false) override;
    bool Input(const std::string& caption, const std::string& prompt, std::string& value) override;
    // Records an Input call and answers from `stops`, then as Input does;
    // kStop without a call when the task was stopped before the box, and
    // kStop when it is stopped by `whileInput`.
    InputEnd InputOrStop(const std::string& caption, const std::string& prompt, std::string& value,
                         const std::function<bool()>& stopped) override;
    std::string OpenFile(const FileRequest& request) override;
    std::string SaveFile(const FileRequest& request) override;
    // Answers with the next font of `fonts`; a locked size, and the colour when
    // no colour dialog follows, are kept as asked.
    bool ChooseFont(FontChoice& font) override;
    bool ChooseColor(int& rgb) override;
    std::string ChooseFolder(const std::string& caption, const std::string& folder) override;

    // The text of the last call, empty when there was none.
    std::string LastText() const { return calls.empty() ? std::string() : calls.back().text; }
    void clear() {
        calls.clear();
        fileRequests.clear();
    }
};

}  // namespace qorvel
