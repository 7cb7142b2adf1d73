/*
 * Stages comment files as ".part" temporaries beside their final paths, then puts them in place
 * together. Add writes each temporary without syncing and records the pair in files_, while paths_
 * turns a second Add of the same path into a no-op. Commit syncs the filesystem once through the
 * folder's descriptor, renames each temporary, then fsyncs the folder. Discard, which the
 * destructor also runs, deletes the temporaries still pending; Commit and Discard both empty the
 * batch, so it can be filled again.
 */
#include "records/remark_file_batch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "records/exchange_files.h"
#include "records/remark_rtf.h"

namespace qorvel {

namespace {

constexpr const char* kDiskFull = "磁盘空间已满。";

// The failure with the system's text after it; a full disk is named in
// Chinese first.
std::string SystemError(const std::string& what, const std::string& path) {
    // errno is taken first, because building the message could change it.
    const int error = errno;
    if (error == ENOSPC || error == EDQUOT) return what + path + "。" + kDiskFull + "（" + std::strerror(error) + "）";
    return what + path + "：" + std::strerror(error);
}

// Writes the bytes as a new file, without syncing it.
bool WriteUnsynced(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a short fwrite, so the handle is always released; either failure
    // gives false.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace

RemarkFileBatch::RemarkFileBatch(std::string folder) : folder_(std::move(folder)) {}

RemarkFileBatch::~RemarkFileBatch() { Discard(); }

void RemarkFileBatch::Discard() {
    // Errors of remove are ignored; after a Commit files_ is empty, so the destructor removes
    // nothing.
    for (const auto& file : files_) std::remove(file.first.c_str());
    files_.clear();
    paths_.clear();
}

bool RemarkFileBatch::Add(const std::string& path, std::string_view text, std::string* error) {
    // A path already in the batch returns true without writing anything.
    if (!paths_.insert(path).second) return true;
    const std::string temporary = path + ".part";
    // When exchange::Fails reports this step for this index, the failure is produced as a full
    // disk: errno is set to ENOSPC so the message names it.
    if (exchange::Fails("remark-write", static_cast<int>(files_.size()))) {
        errno = ENOSPC;
        if (error) *error = SystemError("无法写入评语文件：", temporary);
        // Erasing the path lets a later Add of the same path try again.
        paths_.erase(path);
        return false;
    }
    if (!WriteUnsynced(temporary, RemarkFileBytes(text))) {
        if (error) *error = SystemError("无法写入评语文件：", temporary);
        std::remove(temporary.c_str());
        paths_.erase(path);
        return false;
    }
    files_.emplace_back(temporary, path);
    return true;
}

bool RemarkFileBatch::Commit(std::string* error) {
    if (files_.empty()) return true;
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    // The descriptor serves both syncfs and the folder's fsync.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail(SystemError("无法打开评语文件夹：", folder_));
    // Every temporary reaches the disk before any of them takes its name.
    if (::syncfs(dir) != 0) {
        std::string message = SystemError("无法写入评语文件夹：", folder_);
        ::close(dir);
        return fail(message);
    }
    bool ok = true;
    std::string first;
    for (const auto& [temporary, path] : files_) {
        // A failed rename does not stop the loop: the rest are still renamed, only the first
        // message is kept and that temporary is removed.
        if (std::rename(temporary.c_str(), path.c_str()) == 0) continue;
        if (ok) first = SystemError("无法写入评语文件：", path);
        ok = false;
        std::remove(temporary.c_str());
    }
    files_.clear();
    paths_.clear();
    // An fsync failure is reported only when no rename failed before it.
    if (::fsync(dir) != 0 && ok) {
        first = SystemError("无法写入评语文件夹：", folder_);
        ok = false;
    }
    ::close(dir);
    return ok || fail(first);
}

}  // namespace qorvel
