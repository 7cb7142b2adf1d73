/*
 * A thread-local pointer names the innermost open log; Note and NoteComposed append to it, and
 * empty texts are never recorded.
 */
#include "texts/served_texts.h"

namespace qorvel {

namespace {

thread_local ServedTextLog* open_log = nullptr;

}  // namespace

// Each log remembers the one it displaces and restores it on destruction, so logs nest as a stack.
ServedTextLog::ServedTextLog() : outer_(open_log) { open_log = this; }

ServedTextLog::~ServedTextLog() { open_log = outer_; }

bool ServedTextLog::Open() { return open_log != nullptr; }

void ServedTextLog::Note(std::string_view source, std::string_view text) {
    if (open_log && !text.empty()) open_log->texts_.push_back({std::string(source), std::string(text), false});
}

void ServedTextLog::NoteComposed(std::string_view source, std::string_view text) {
    if (open_log && !text.empty()) open_log->texts_.push_back({std::string(source), std::string(text), true});
}

}  // namespace qorvel
