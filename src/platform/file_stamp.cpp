/*
 * Fills a FileStamp from one stat call, which follows symbolic links; a failed stat leaves every
 * field at its default.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace qorvel {

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    FileStamp s;
    if (::stat(path.c_str(), &st) != 0) return s;
    s.Exists = true;
    s.Device = static_cast<uint64_t>(st.st_dev);
    s.Inode = static_cast<uint64_t>(st.st_ino);
    s.Size = static_cast<int64_t>(st.st_size);
    // Seconds and nanoseconds joined into one count: 2 s and 5 ns give 2000000005.
    s.ModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

}  // namespace qorvel
