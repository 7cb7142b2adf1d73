#pragma once
// What the file system says of a file without opening it.
#include <cstdint>
#include <string>

namespace qorvel {

// Two equal stamps of one path taken at two times mean the file was not
// rewritten or replaced between them, as far as the file system can tell.
struct FileStamp {
    bool Exists = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;  // last modification, nanoseconds since 1970
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of path; Exists false when there is nothing to stat.
FileStamp StampOf(const std::string& path);

}  // namespace qorvel
