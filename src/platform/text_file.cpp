/*
 * Moves whole text files between disk and UTF-8: imports decode their bytes to UTF-8, and exports
 * encode UTF-8 to GBK before writing.
 */
#include "platform/text_file.h"

#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

bool ReadImportedTextFile(const std::string& path, std::string& utf8, std::string* error) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        if (error) *error = "无法读取文件 " + path;
        return false;
    }
    utf8 = ImportedTextToUtf8(bytes);
    return true;
}

bool WriteGbkTextFile(const std::string& path, std::string_view utf8, std::string* error) {
    std::string gbk;
    // Conversion runs first, so a refused character returns before the file is touched.
    if (!Utf8ToGbkStrict(utf8, gbk, error)) return false;
    return WriteFileAtomic(path, gbk, error);
}

}  // namespace qorvel
