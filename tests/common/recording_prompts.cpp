/*
 * RecordingPrompts answers each dialog by appending a Call to `calls` and taking the next value
 * from that dialog's scripted queue. An empty queue or a nullopt entry gives the cancelling
 * answer: false, or an empty string. OpenFile and SaveFile share one `files` queue and one
 * `fileFilters` queue through AnswerFile. InputOrStop checks the stop callback before and after
 * `whileInput`, then hands over to Input, which records the call itself.
 */
#include "common/recording_prompts.h"

namespace qorvel {

void RecordingPrompts::Notice(const std::string& text) { calls.push_back({Kind::Notice, text, {}, Icon::None}); }

void RecordingPrompts::Message(const std::string& text, const std::string& caption, Icon icon) {
    calls.push_back({Kind::Message, text, caption, icon});
}

bool RecordingPrompts::Ask(const std::string& text, const std::string& caption, Icon icon, bool defaultNo) {
    calls.push_back({Kind::Ask, text, caption, icon, defaultNo});
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
}

bool RecordingPrompts::Input(const std::string& caption, const std::string& prompt, std::string& value) {
    // The prompt, not the caption, goes into `text`, so LastText returns the prompt.
    calls.push_back({Kind::Input, prompt, caption, Icon::None});
    if (inputs.empty()) return false;
    std::optional<std::string> a = inputs.front();
    inputs.pop_front();
    if (!a) return false;
    value = *a;
    return true;
}

Prompts::InputEnd RecordingPrompts::InputOrStop(const std::string& caption, const std::string& prompt,
                                                std::string& value, const std::function<bool()>& stopped) {
    // A task already stopped ends before any box appears, so no call is recorded.
    if (stopped && stopped()) return InputEnd::kStop;
    if (whileInput) whileInput();
    // A `stops` entry is used up even when `stopped()` is already true, which keeps the queue in
    // step with the calls.
    bool stop = stopped && stopped();
    if (!stops.empty()) {
        stop = stop || stops.front();
        stops.pop_front();
    }
    if (stop) {
        // Input is not reached on this path, so the call is recorded here; the confirmed and
        // cancelled paths record through Input.
        calls.push_back({Kind::Input, prompt, caption, Icon::None});
        return InputEnd::kStop;
    }
    return Input(caption, prompt, value) ? InputEnd::kConfirmed : InputEnd::kCancelled;
}

namespace {

// With `files` empty, the filter queue and `chosenFilter` stay untouched. Otherwise, with
// `fileFilters` empty and `filterIndex` 2, 2 is written back as the chosen filter.
std::string AnswerFile(std::deque<std::string>& files, std::deque<int>& filters, const Prompts::FileRequest& request) {
    if (files.empty()) return {};
    std::string f = files.front();
    files.pop_front();
    int filter = request.filterIndex;
    if (!filters.empty()) {
        filter = filters.front();
        filters.pop_front();
    }
    if (request.chosenFilter != nullptr) *request.chosenFilter = filter;
    return f;
}

}  // namespace

std::string RecordingPrompts::OpenFile(const FileRequest& request) {
    calls.push_back({Kind::OpenFile, request.fileName, request.caption, Icon::None});
    fileRequests.push_back(request);
    return AnswerFile(files, fileFilters, request);
}

std::string RecordingPrompts::SaveFile(const FileRequest& request) {
    calls.push_back({Kind::SaveFile, request.fileName, request.caption, Icon::None});
    fileRequests.push_back(request);
    return AnswerFile(files, fileFilters, request);
}

bool RecordingPrompts::ChooseColor(int& rgb) {
    calls.push_back({Kind::ChooseColor, {}, {}, Icon::None});
    if (colors.empty()) return false;
    std::optional<int> a = colors.front();
    colors.pop_front();
    if (!a) return false;
    rgb = *a;
    return true;
}

std::string RecordingPrompts::ChooseFolder(const std::string& caption, const std::string& folder) {
    calls.push_back({Kind::ChooseFolder, folder, caption, Icon::None});
    if (folders.empty()) return {};
    std::string f = folders.front();
    folders.pop_front();
    return f;
}

bool RecordingPrompts::ChooseFont(FontChoice& font) {
    calls.push_back({Kind::ChooseFont, font.family, {}, Icon::None});
    fontRequests.push_back(font);
    if (fonts.empty()) return false;
    std::optional<FontChoice> a = fonts.front();
    fonts.pop_front();
    if (!a) return false;
    // The request is copied before `font` is overwritten, since the kept fields come from it. For
    // example, a locked size of 12 stays 12 whatever the scripted font holds.
    const FontChoice asked = font;
    font = *a;
    font.sizeLocked = asked.sizeLocked;
    font.withColor = asked.withColor;
    if (asked.sizeLocked) font.pointSize = asked.pointSize;
    if (!asked.withColor) font.rgb = asked.rgb;
    return true;
}

}  // namespace qorvel
