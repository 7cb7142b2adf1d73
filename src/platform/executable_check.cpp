/*
 * Decides whether a path is a startable program by reading at most its first four bytes and
 * comparing them with "#!" and the ELF magic.
 */
#include "platform/executable_check.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace qorvel {

bool IsExecutableFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    // A file shorter than four bytes leaves gcount below 4, so only the script test can pass.
    in.read(head, sizeof head);
    const std::streamsize got = in.gcount();
    if (got >= 2 && head[0] == '#' && head[1] == '!') return true;
    return got == 4 && head[0] == '\x7f' && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
}

}  // namespace qorvel
