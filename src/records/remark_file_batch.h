#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qorvel {

// Writes many comment files of one folder with one sync of the disk. Add puts
// the file into a temporary file beside it ("<path>.part"); Commit syncs them
// all at once, then renames each into place and syncs the folder. A comment
// file under its own name is therefore always whole, after a kill as after a
// power cut; a kill leaves at most ".part" files, which the next start removes
// (the command that ran the batch keeps a journal).
class RemarkFileBatch {
public:
    explicit RemarkFileBatch(std::string folder);
    ~RemarkFileBatch();  // removes the temporary files of a batch not committed
    RemarkFileBatch(const RemarkFileBatch&) = delete;
    RemarkFileBatch& operator=(const RemarkFileBatch&) = delete;

    // Writes the plain text as the temporary of the comment file at path (a
    // path of the folder). A path already in the batch keeps its first text.
    bool Add(const std::string& path, std::string_view text, std::string* error);
    // Puts every file of the batch in place; false (with the first failure in
    // *error) when the disk cannot be synced or a file cannot be renamed.
    bool Commit(std::string* error);
    // Removes the temporary files now.
    void Discard();
    size_t Size() const { return files_.size(); }

private:
    std::string folder_;
    std::vector<std::pair<std::string, std::string>> files_;  // temporary, final path
    std::unordered_set<std::string> paths_;
};

}  // namespace qorvel
