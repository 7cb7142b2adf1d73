#pragma once
// Where the texts of a reading came from. While a ServedTextLog is open on a
// thread, every bank line or section and every short text by id that the
// texts layer hands out on that thread is noted with its source ("SANMING:12",
// "CAREER_SAYINGS_2:[44]", "string 9203"), so that a sentence of a composed
// reading can be told apart as a line of ours or a fixed wording by where it
// came from. Nothing is noted while no log is open.
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

struct ServedText {
    std::string source;
    std::string text;  // the lines of a section joined by "\n"
    // A sentence a rule composed (of served texts and words of its own), not
    // a text of a bank as it stands.
    bool composed = false;
};

class ServedTextLog {
public:
    ServedTextLog();  // opens the log of this thread (one at a time; a nested one takes over until closed)
    ~ServedTextLog();
    ServedTextLog(const ServedTextLog&) = delete;
    ServedTextLog& operator=(const ServedTextLog&) = delete;

    const std::vector<ServedText>& Texts() const { return texts_; }
    void Clear() { texts_.clear(); }

    // Whether a log is open on this thread.
    static bool Open();
    // Notes a text handed out, in the log open on this thread if any.
    static void Note(std::string_view source, std::string_view text);
    // Notes a sentence a rule composed, under the rule's source.
    static void NoteComposed(std::string_view source, std::string_view text);

private:
    std::vector<ServedText> texts_;
    ServedTextLog* outer_ = nullptr;
};

}  // namespace qorvel
